/*
 * Calls Java methods and reads fields by name from C++, building the JNI signature from the C++
 * types at the call site. Put turns an argument into a jvalue and appends its type code to the
 * signature, Ret<R> supplies the result's type code and the matching JNI function, and the runtime
 * class of the target resolves the id. CheckCall then turns a pending Java exception into a
 * JavaError, so a result is handed back only when the call succeeded. The argument store lives
 * until the call is over and then frees the references it made.
 */
#pragma once
#include <jni.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/java/JavaClassInfo.h"
#include "engine/java/JavaError.h"
#include "engine/java/Jvm.h"

namespace eng {

// Declared only, because JavaProxy.h includes this header; Put reaches proxies through the two
// detail functions below.
class JavaProxy;
class JavaObject;

// A typed Java null for a call argument: the type goes into the JNI signature.
struct JavaNull {
  // Put writes this text between 'L' and ';' unchanged, so it must be in slash form.
  std::string type = "java/lang/Object";
};

namespace detail {
const std::string& ProxyInterface(const JavaProxy& p);
JavaObject ProxyJavaObject(JavaProxy& p);
}  // namespace detail

// A global reference to a Java object (shared by copies; dropped with the last copy). The declared
// type is what the object stands for in signatures of calls that pass it ("android/app/Activity").
class JavaObject {
 public:
  JavaObject() = default;
  // Takes a new global reference to `ref`; the caller keeps (and frees) its own reference.
  static JavaObject FromRef(JNIEnv* env, jobject ref, std::string_view declaredType = "java/lang/Object");

  jobject Get() const { return h_ ? h_->ref : nullptr; }
  bool IsNull() const { return Get() == nullptr; }
  explicit operator bool() const { return !IsNull(); }
  const std::string& TypeName() const { return type_; }
  // Shares the global reference but changes the type used when the object is passed on. An
  // Activity taken as "android.content.Context" goes into the signature as
  // Landroid/content/Context;.
  JavaObject As(std::string_view declaredType) const;
  std::string ClassName() const;  // the runtime class, dotted; "null" for null
  std::string ToString() const;   // Java's toString(); "null" for null
  bool SameAs(const JavaObject& other) const;
  // The runtime class and its cached ids, resolved once per object.
  const std::shared_ptr<JavaClassInfo>& Class() const;

  // Instance call by name; the signature is built from the argument types and R.
  template <class R = void, class... A>
  R Call(std::string_view method, A&&... args) const;
  // Instance call whose result is an object of `returnType` ("org.json.JSONObject").
  template <class... A>
  JavaObject CallObject(std::string_view method, std::string_view returnType, A&&... args) const;
  // Instance call with an explicit signature.
  template <class R = void, class... A>
  R CallSig(std::string_view method, std::string_view sig, A&&... args) const;
  template <class R>
  R GetField(std::string_view name) const;

 private:
  struct Holder {
    jobject ref = nullptr;
    std::once_flag once;
    std::shared_ptr<JavaClassInfo> cls;
    ~Holder();
  };
  std::shared_ptr<Holder> h_;
  std::string type_ = "java/lang/Object";
};

namespace detail {

template <class R>
struct Ret;

template <>
struct Ret<void> {
  static constexpr std::string_view sig = "V";
  static void Call(JNIEnv* e, jobject o, jmethodID m, const jvalue* v) { e->CallVoidMethodA(o, m, v); }
  static void CallStatic(JNIEnv* e, jclass c, jmethodID m, const jvalue* v) { e->CallStaticVoidMethodA(c, m, v); }
};

// T is the C++ type, SIG its JNI code, NAME the middle of the JNI function names and FIELD the JNI
// type for writes. With NAME Int, Call uses CallIntMethodA and Get uses GetIntField.
#define HS_JNI_PRIMITIVE(T, SIG, NAME, FIELD)                                                                       \
  template <>                                                                                                       \
  struct Ret<T> {                                                                                                   \
    static constexpr std::string_view sig = SIG;                                                                    \
    static T Call(JNIEnv* e, jobject o, jmethodID m, const jvalue* v) {                                             \
      return static_cast<T>(e->Call##NAME##MethodA(o, m, v));                                                       \
    }                                                                                                               \
    static T CallStatic(JNIEnv* e, jclass c, jmethodID m, const jvalue* v) {                                        \
      return static_cast<T>(e->CallStatic##NAME##MethodA(c, m, v));                                                 \
    }                                                                                                               \
    static T Get(JNIEnv* e, jobject o, jfieldID f) { return static_cast<T>(e->Get##NAME##Field(o, f)); }            \
    static T GetStatic(JNIEnv* e, jclass c, jfieldID f) { return static_cast<T>(e->GetStatic##NAME##Field(c, f)); } \
    static void SetStatic(JNIEnv* e, jclass c, jfieldID f, T x) {                                                   \
      e->SetStatic##NAME##Field(c, f, static_cast<FIELD>(x));                                                       \
    }                                                                                                               \
  };
HS_JNI_PRIMITIVE(bool, "Z", Boolean, jboolean)
HS_JNI_PRIMITIVE(int32_t, "I", Int, jint)
HS_JNI_PRIMITIVE(int64_t, "J", Long, jlong)
HS_JNI_PRIMITIVE(float, "F", Float, jfloat)
HS_JNI_PRIMITIVE(double, "D", Double, jdouble)
#undef HS_JNI_PRIMITIVE

template <>
struct Ret<std::string> {
  static constexpr std::string_view sig = "Ljava/lang/String;";
  static std::string Take(JNIEnv* e, jobject r) {
    LocalRef<jstring> s(e, static_cast<jstring>(r));
    // A string must not be read while an exception is pending; the empty text is dropped when the
    // caller checks the call and throws.
    if (e->ExceptionCheck()) return {};
    return jni::ToUtf8(e, s.get());
  }
  static std::string Call(JNIEnv* e, jobject o, jmethodID m, const jvalue* v) {
    jobject r = e->CallObjectMethodA(o, m, v);
    // With an exception pending, only a stray local reference is freed, and Take with its string
    // reads is skipped.
    return e->ExceptionCheck() ? (r ? e->DeleteLocalRef(r) : void(), std::string()) : Take(e, r);
  }
  static std::string CallStatic(JNIEnv* e, jclass c, jmethodID m, const jvalue* v) {
    jobject r = e->CallStaticObjectMethodA(c, m, v);
    return e->ExceptionCheck() ? (r ? e->DeleteLocalRef(r) : void(), std::string()) : Take(e, r);
  }
  static std::string Get(JNIEnv* e, jobject o, jfieldID f) { return Take(e, e->GetObjectField(o, f)); }
  static std::string GetStatic(JNIEnv* e, jclass c, jfieldID f) { return Take(e, e->GetStaticObjectField(c, f)); }
};

// A result object; its declared type is set by the caller.
template <>
struct Ret<JavaObject> {
  // Call and GetField put java.lang.Object into the lookup with this; CallObject and CallSig let
  // the caller name the method's declared return class.
  static constexpr std::string_view sig = "Ljava/lang/Object;";
  static JavaObject Take(JNIEnv* e, jobject r) {
    // The local reference dies here; FromRef has by then taken a global one.
    LocalRef<jobject> l(e, r);
    if (e->ExceptionCheck()) return {};  // the caller turns it into an error
    return JavaObject::FromRef(e, r);
  }
  static JavaObject Call(JNIEnv* e, jobject o, jmethodID m, const jvalue* v) {
    return Take(e, e->CallObjectMethodA(o, m, v));
  }
  static JavaObject CallStatic(JNIEnv* e, jclass c, jmethodID m, const jvalue* v) {
    return Take(e, e->CallStaticObjectMethodA(c, m, v));
  }
  static JavaObject Get(JNIEnv* e, jobject o, jfieldID f) { return Take(e, e->GetObjectField(o, f)); }
  static JavaObject GetStatic(JNIEnv* e, jclass c, jfieldID f) { return Take(e, e->GetStaticObjectField(c, f)); }
};

// Converted arguments of one call; frees the local references it made.
struct ArgsBase {
  JNIEnv* env;
  std::string sig;
  // The pointers lead into the arrays of Args<N>, so Put needs no N and is instantiated per
  // argument type, not per argument count.
  jvalue* v;
  jobject* locals;
  JavaObject* keep;
  int nl = 0;
  int nk = 0;
};

template <size_t N>
struct Args : ArgsBase {
  // The extra entry keeps the arrays legal for a call without arguments, where N is 0.
  jvalue vals[N + 1];
  jobject localStore[N + 1];
  JavaObject keepStore[N + 1];
  // Only the addresses of the arrays are taken here, before keepStore is constructed; nothing may
  // be written through them until the constructor body runs.
  explicit Args(JNIEnv* e) : ArgsBase{e, {}, vals, localStore, keepStore} { sig.reserve(96); }
  ~Args() {
    // Also runs when converting a later argument throws, so strings made for earlier arguments are
    // freed.
    for (int k = 0; k < nl; ++k) env->DeleteLocalRef(localStore[k]);
  }
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

inline void PutObject(ArgsBase& a, size_t i, std::string_view type, jobject o) {
  a.sig += 'L';
  a.sig += type;
  a.sig += ';';
  a.v[i].l = o;
}

template <class T>
void Put(ArgsBase& a, size_t i, T&& x) {
  using D = std::remove_cvref_t<T>;
  // Types are matched exactly, so an unsigned or char argument stops at the static_assert instead
  // of being converted silently.
  if constexpr (std::is_same_v<D, bool>) {
    a.sig += 'Z';
    a.v[i].z = x ? JNI_TRUE : JNI_FALSE;
  } else if constexpr (std::is_same_v<D, int32_t>) {
    a.sig += 'I';
    a.v[i].i = x;
  } else if constexpr (std::is_same_v<D, int64_t> || std::is_same_v<D, long long>) {
    // int64_t is long on 64-bit Linux, where long long is a separate type; both stand for Java's
    // long.
    a.sig += 'J';
    a.v[i].j = static_cast<jlong>(x);
  } else if constexpr (std::is_same_v<D, float>) {
    a.sig += 'F';
    a.v[i].f = x;
  } else if constexpr (std::is_same_v<D, double>) {
    a.sig += 'D';
    a.v[i].d = x;
  } else if constexpr (std::is_same_v<D, JavaObject>) {
    PutObject(a, i, x.TypeName(), x.Get());
  } else if constexpr (std::is_same_v<D, JavaNull>) {
    PutObject(a, i, x.type, nullptr);
  } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
    // An untyped null counts as java.lang.Object in the signature; JavaNull is the way to name
    // another parameter type.
    PutObject(a, i, "java/lang/Object", nullptr);
  } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
    // Literals, std::string and string_view arrive here; each becomes a new Java string whose
    // local reference ~Args frees.
    jstring s = jni::NewString(a.env, std::string_view(x));
    a.locals[a.nl++] = s;
    PutObject(a, i, "java/lang/String", s);
  } else if constexpr (IsSharedPtr<D>::value) {
    // A null pointer has no proxy to ask for its interface name, so no signature can be formed for
    // it.
    if (!x) throw JavaError("a null proxy was passed to Java; pass JavaNull{interface} instead");
    JavaObject o = ProxyJavaObject(*x);
    PutObject(a, i, ProxyInterface(*x), o.Get());
    // The native proxy keeps only a weak reference to its Java object. Holding o until the call is
    // over stops the collector from taking the object before Java has stored it.
    a.keep[a.nk++] = std::move(o);
  } else if constexpr (std::is_base_of_v<JavaProxy, D>) {
    JavaObject o = ProxyJavaObject(x);
    PutObject(a, i, ProxyInterface(x), o.Get());
    a.keep[a.nk++] = std::move(o);
  } else {
    static_assert(sizeof(D) == 0, "this argument type has no Java counterpart");
  }
}

template <class... A>
void PutAll(ArgsBase& a, std::string_view ret, A&&... args) {
  // With a bool result, the arguments ("id", 7) give (Ljava/lang/String;I)Z. The fold runs left to
  // right, so the index and the signature stay in step.
  a.sig += '(';
  size_t i = 0;
  (Put(a, i++, std::forward<A>(args)), ...);
  a.sig += ')';
  a.sig += ret;
}

std::string ObjectSig(std::string_view type);
void CheckCall(JNIEnv* env, const JavaClassInfo& cls, std::string_view method, std::string_view sig);
[[noreturn]] void NullTarget(std::string_view method);

}  // namespace detail

template <class R, class... A>
R JavaObject::CallSig(std::string_view method, std::string_view sig, A&&... args) const {
  if (IsNull()) detail::NullTarget(method);
  JNIEnv* env = Jvm::Env();
  // The lookup uses the caller's signature; the one Put collects in a.sig is not used here. The
  // arguments must therefore fit sig exactly: a 5 passed where sig says J fills only the int part
  // of the jvalue.
  detail::Args<sizeof...(A)> a(env);
  size_t i = 0;
  (detail::Put(a, i++, std::forward<A>(args)), ...);
  const auto& cls = Class();
  jmethodID m = cls->Method(env, method, sig, false);
  if constexpr (std::is_void_v<R>) {
    detail::Ret<R>::Call(env, Get(), m, a.v);
    detail::CheckCall(env, *cls, method, sig);
  } else {
    // The value means nothing if the call threw, so it is held back until CheckCall has passed.
    R r = detail::Ret<R>::Call(env, Get(), m, a.v);
    detail::CheckCall(env, *cls, method, sig);
    return r;
  }
}

template <class R, class... A>
R JavaObject::Call(std::string_view method, A&&... args) const {
  if (IsNull()) detail::NullTarget(method);
  JNIEnv* env = Jvm::Env();
  detail::Args<sizeof...(A)> a(env);
  // Arguments are converted before the lookup because the signature comes out of the conversion.
  detail::PutAll(a, detail::Ret<R>::sig, std::forward<A>(args)...);
  const auto& cls = Class();
  jmethodID m = cls->Method(env, method, a.sig, false);
  if constexpr (std::is_void_v<R>) {
    detail::Ret<R>::Call(env, Get(), m, a.v);
    detail::CheckCall(env, *cls, method, a.sig);
  } else {
    R r = detail::Ret<R>::Call(env, Get(), m, a.v);
    detail::CheckCall(env, *cls, method, a.sig);
    return r;
  }
}

template <class... A>
JavaObject JavaObject::CallObject(std::string_view method, std::string_view returnType, A&&... args) const {
  if (IsNull()) detail::NullTarget(method);
  JNIEnv* env = Jvm::Env();
  detail::Args<sizeof...(A)> a(env);
  detail::PutAll(a, detail::ObjectSig(returnType), std::forward<A>(args)...);
  const auto& cls = Class();
  jmethodID m = cls->Method(env, method, a.sig, false);
  JavaObject r = detail::Ret<JavaObject>::Call(env, Get(), m, a.v);
  detail::CheckCall(env, *cls, method, a.sig);
  // Take left java/lang/Object as the declared type; the requested one replaces it so that the
  // result can be passed on with the right signature.
  return r.As(returnType);
}

template <class R>
R JavaObject::GetField(std::string_view name) const {
  if (IsNull()) detail::NullTarget(name);
  JNIEnv* env = Jvm::Env();
  const auto& cls = Class();
  // A field has no argument list, so the type code alone is the signature, such as Z for bool.
  jfieldID f = cls->Field(env, name, detail::Ret<R>::sig, false);
  R r = detail::Ret<R>::Get(env, Get(), f);
  detail::CheckCall(env, *cls, name, detail::Ret<R>::sig);
  return r;
}

}  // namespace eng
