/*
 * Lets Java call native code through an object that implements a Java interface. GetJavaObject
 * stores the native proxy in a registry under a number and hands that number to a Java invocation
 * handler; a Java call comes back to Invoke0 with it, has its arguments unboxed, runs Invoke and
 * gets the result boxed. The registry holds the native proxy strongly while the native proxy holds
 * its Java object weakly, so the collector can still take the Java object, and Release0 drops the
 * entry. RegisterProxyNatives must have run before the first proxy is created.
 */
#include "engine/java/JavaProxy.h"

#include "engine/java/BridgeLog.h"

namespace eng {
namespace {

// The classes are global references, which keep them loaded and so keep the method ids valid.
// RegisterProxyNatives fills this in; afterwards it is only read, without a lock.
struct Boxes {
  jclass handler = nullptr, string = nullptr, boolean = nullptr, integer = nullptr, longCls = nullptr,
         floatCls = nullptr, doubleCls = nullptr;
  jmethodID create = nullptr, boolValue = nullptr, intValue = nullptr, longValue = nullptr, floatValue = nullptr,
            doubleValue = nullptr, boolOf = nullptr, intOf = nullptr, longOf = nullptr, floatOf = nullptr,
            doubleOf = nullptr;
};
Boxes gBox;

std::mutex gRegMu;
std::unordered_map<jlong, std::shared_ptr<JavaProxy>>& Registry() {
  // Allocated and not destroyed, so Java threads can still look up or release handles while the
  // process shuts down.
  static auto* m = new std::unordered_map<jlong, std::shared_ptr<JavaProxy>>();
  return *m;
}
// Guarded by gRegMu. Handles are not reused, so a late call with an old one finds nothing rather
// than another proxy.
jlong gNextHandle = 1;
std::function<void(std::shared_ptr<JavaProxy>)>* gSink = nullptr;
std::mutex gSinkMu;

jclass GlobalClass(JNIEnv* env, const char* name) {
  LocalRef<jclass> c(env, env->FindClass(name));
  return static_cast<jclass>(env->NewGlobalRef(c.get()));
}

// Unboxing cannot throw on a non-null box, but JNI wants the check before the next call.
template <class T>
T Checked(JNIEnv* env, T v) {
  if (env->ExceptionCheck()) env->ExceptionClear();
  return v;
}

JavaValue FromJava(JNIEnv* env, jobject o) {
  if (!o) return std::monostate{};
  if (env->IsInstanceOf(o, gBox.string)) return jni::ToUtf8(env, static_cast<jstring>(o));
  if (env->IsInstanceOf(o, gBox.boolean)) return Checked(env, env->CallBooleanMethod(o, gBox.boolValue)) == JNI_TRUE;
  if (env->IsInstanceOf(o, gBox.integer))
    return static_cast<int32_t>(Checked(env, env->CallIntMethod(o, gBox.intValue)));
  if (env->IsInstanceOf(o, gBox.longCls))
    return static_cast<int64_t>(Checked(env, env->CallLongMethod(o, gBox.longValue)));
  if (env->IsInstanceOf(o, gBox.floatCls))
    return static_cast<float>(Checked(env, env->CallFloatMethod(o, gBox.floatValue)));
  if (env->IsInstanceOf(o, gBox.doubleCls))
    return static_cast<double>(Checked(env, env->CallDoubleMethod(o, gBox.doubleValue)));
  // Other classes, Short and Character among them, stay Java objects with the declared type
  // java/lang/Object.
  return JavaObject::FromRef(env, o);
}

jobject ToJava(JNIEnv* env, const JavaValue& v) {
  struct Visitor {
    JNIEnv* env;
    jobject operator()(std::monostate) const { return nullptr; }
    jobject operator()(bool b) const {
      return env->CallStaticObjectMethod(gBox.boolean, gBox.boolOf, static_cast<jboolean>(b));
    }
    jobject operator()(int32_t i) const { return env->CallStaticObjectMethod(gBox.integer, gBox.intOf, i); }
    jobject operator()(int64_t j) const {
      return env->CallStaticObjectMethod(gBox.longCls, gBox.longOf, static_cast<jlong>(j));
    }
    jobject operator()(float f) const { return env->CallStaticObjectMethod(gBox.floatCls, gBox.floatOf, f); }
    jobject operator()(double d) const { return env->CallStaticObjectMethod(gBox.doubleCls, gBox.doubleOf, d); }
    jobject operator()(const std::string& s) const { return jni::NewString(env, s); }
    // The global reference may go as soon as the result value dies, so Java gets a local one of
    // its own.
    jobject operator()(const JavaObject& o) const { return o ? env->NewLocalRef(o.Get()) : nullptr; }
  };
  return std::visit(Visitor{env}, v);
}

// The returned copy keeps the proxy alive during a call even if Release0 erases the entry
// meanwhile.
std::shared_ptr<JavaProxy> Lookup(jlong handle) {
  std::lock_guard lock(gRegMu);
  auto it = Registry().find(handle);
  return it == Registry().end() ? nullptr : it->second;
}

// Runs on the calling Java thread. No C++ exception may unwind into the VM, so a failure is logged
// and Java receives null.
jobject JNICALL Invoke0(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
  std::string name;
  try {
    name = jni::ToUtf8(env, method);
    auto proxy = Lookup(handle);
    if (!proxy) {
      javalog::Warning("Java called " + name + " on a released native proxy");
      return nullptr;
    }
    std::vector<JavaValue> values;
    jsize n = args ? env->GetArrayLength(args) : 0;
    values.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
      // Freed on each turn, so a long argument list does not fill the local reference table;
      // FromJava takes a global reference where the object itself is kept.
      LocalRef<jobject> a(env, env->GetObjectArrayElement(args, i));
      values.push_back(FromJava(env, a.get()));
    }
    JavaValue r = proxy->Invoke(name, JavaArgs(std::move(values)));
    return ToJava(env, r);
  } catch (const std::exception& e) {
    // Left pending, a Java exception would be thrown in the Java caller as soon as this returns.
    if (env->ExceptionCheck()) env->ExceptionClear();
    javalog::Error("native proxy method " + name + " failed: " + e.what());
  } catch (...) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    javalog::Error("native proxy method " + name + " failed");
  }
  return nullptr;
}

void JNICALL Release0(JNIEnv*, jclass, jlong handle) {
  // Declared outside the lock, because a proxy's destructor may run code that needs gRegMu again,
  // such as LiveCount, and the mutex is not recursive.
  std::shared_ptr<JavaProxy> p;
  {
    std::lock_guard lock(gRegMu);
    auto it = Registry().find(handle);
    if (it == Registry().end()) return;
    p = std::move(it->second);
    Registry().erase(it);
  }
  try {
    std::lock_guard lock(gSinkMu);
    // The sink runs with gSinkMu held, so it must not call SetReleaseSink. Without a sink, p is
    // destroyed when this function returns.
    if (gSink && *gSink) (*gSink)(std::move(p));
  } catch (...) {
    javalog::Error("releasing a native proxy failed");
  }
}

}  // namespace

// gBox is filled before the natives are registered, because Invoke0 relies on it for unboxing and
// boxing.
void RegisterProxyNatives(JNIEnv* env) {
  gBox.handler = GlobalClass(env, "com/homestead/bridge/NativeInvocationHandler");
  gBox.create = env->GetStaticMethodID(gBox.handler, "create", "(JLjava/lang/Class;)Ljava/lang/Object;");
  gBox.string = GlobalClass(env, "java/lang/String");
  gBox.boolean = GlobalClass(env, "java/lang/Boolean");
  gBox.integer = GlobalClass(env, "java/lang/Integer");
  gBox.longCls = GlobalClass(env, "java/lang/Long");
  gBox.floatCls = GlobalClass(env, "java/lang/Float");
  gBox.doubleCls = GlobalClass(env, "java/lang/Double");
  gBox.boolValue = env->GetMethodID(gBox.boolean, "booleanValue", "()Z");
  gBox.intValue = env->GetMethodID(gBox.integer, "intValue", "()I");
  gBox.longValue = env->GetMethodID(gBox.longCls, "longValue", "()J");
  gBox.floatValue = env->GetMethodID(gBox.floatCls, "floatValue", "()F");
  gBox.doubleValue = env->GetMethodID(gBox.doubleCls, "doubleValue", "()D");
  gBox.boolOf = env->GetStaticMethodID(gBox.boolean, "valueOf", "(Z)Ljava/lang/Boolean;");
  gBox.intOf = env->GetStaticMethodID(gBox.integer, "valueOf", "(I)Ljava/lang/Integer;");
  gBox.longOf = env->GetStaticMethodID(gBox.longCls, "valueOf", "(J)Ljava/lang/Long;");
  gBox.floatOf = env->GetStaticMethodID(gBox.floatCls, "valueOf", "(F)Ljava/lang/Float;");
  gBox.doubleOf = env->GetStaticMethodID(gBox.doubleCls, "valueOf", "(D)Ljava/lang/Double;");
  JNINativeMethod natives[] = {
      {const_cast<char*>("invoke0"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
       reinterpret_cast<void*>(&Invoke0)},
      {const_cast<char*>("release0"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&Release0)},
  };
  env->RegisterNatives(gBox.handler, natives, 2);
  jni::ThrowIfPending(env, "registering the proxy natives");
}

// Handlers may read past the end: with two arguments, index 5 gives the shared null value.
const JavaValue& JavaArgs::operator[](size_t i) const {
  static const JavaValue kNull;
  return i < values_.size() ? values_[i] : kNull;
}

// The stored type must be exactly T: a Java Double read through Float gives 0, and so does a Long
// read through Int.
template <class T>
static T Read(const JavaArgs& a, size_t i) {
  const auto* p = std::get_if<T>(&a[i]);
  return p ? *p : T{};
}
std::string JavaArgs::Text(size_t i) const { return Read<std::string>(*this, i); }
bool JavaArgs::Flag(size_t i) const { return Read<bool>(*this, i); }
int32_t JavaArgs::Int(size_t i) const { return Read<int32_t>(*this, i); }
int64_t JavaArgs::Long(size_t i) const {
  // An Integer is widened, so 7 reads as 7 whether Java sent an Integer or a Long.
  if (const auto* p = std::get_if<int32_t>(&(*this)[i])) return *p;
  return Read<int64_t>(*this, i);
}
float JavaArgs::Float(size_t i) const { return Read<float>(*this, i); }
JavaObject JavaArgs::Object(size_t i) const {
  const JavaValue& v = (*this)[i];
  if (const auto* o = std::get_if<JavaObject>(&v)) return *o;
  if (std::holds_alternative<std::monostate>(v)) return {};
  // A string or a box that arrived converted: hand it back as the Java object it was.
  JNIEnv* env = Jvm::Env();
  LocalRef<jobject> local(env, ToJava(env, v));
  return JavaObject::FromRef(env, local.get());
}
bool JavaArgs::IsNull(size_t i) const { return std::holds_alternative<std::monostate>((*this)[i]); }

JavaProxy::JavaProxy(std::string interfaceName) : iface_(jni::SlashName(interfaceName)) {}

JavaProxy::~JavaProxy() {
  // Without a VM, Env() would throw and there is nothing left to free; the catch keeps a failed
  // attach from escaping the destructor.
  if (weak_ && Jvm::Vm()) {
    try {
      Jvm::Env()->DeleteWeakGlobalRef(weak_);
    } catch (const JavaError&) {
    }
  }
}

// A second handler for the same method replaces the first. Invoke reads handlers_ without a lock,
// so binding has to end before Java can reach the proxy.
void JavaProxy::On(std::string method, Handler handler) { handlers_[std::move(method)] = std::move(handler); }

JavaValue JavaProxy::Invoke(std::string_view method, const JavaArgs& args) {
  auto it = handlers_.find(std::string(method));
  if (it == handlers_.end()) {
    javalog::Warning("proxy " + iface_ + " has no handler for " + std::string(method));
    return std::monostate{};
  }
  return it->second ? it->second(args) : JavaValue{};
}

JavaObject JavaProxy::GetJavaObject() {
  JNIEnv* env = Jvm::Env();
  if (!gBox.create) throw JavaError("the Java bridge is not initialised");
  // Held until the end, so two threads asking at once get the same Java object instead of two.
  std::lock_guard lock(mu_);
  if (weak_) {
    // The collector may clear a weak reference at any moment. NewLocalRef either pins the object
    // or returns null when it is gone.
    LocalRef<jobject> live(env, env->NewLocalRef(weak_));
    if (live) return JavaObject::FromRef(env, live.get(), iface_);
    env->DeleteWeakGlobalRef(weak_);
    weak_ = nullptr;
  }
  std::shared_ptr<JavaProxy> self;
  try {
    self = shared_from_this();
  } catch (const std::bad_weak_ptr&) {
    throw JavaError("proxy " + iface_ + " must be owned by a shared_ptr before it is passed to Java");
  }
  auto ifaceCls = JavaClassInfo::ByName(iface_);
  jlong handle;
  {
    std::lock_guard reg(gRegMu);
    // If an earlier Java object was collected but not yet released, two handles lead to this proxy
    // for a while, and the late release erases only the old entry.
    handle = gNextHandle++;
    // Entered before create runs, so that a call arriving right away finds the handle.
    Registry().emplace(handle, std::move(self));
  }
  LocalRef<jobject> obj(env, env->CallStaticObjectMethod(gBox.handler, gBox.create, handle, ifaceCls->Get()));
  if (env->ExceptionCheck() || !obj) {
    {
      // With no Java object to release this handle, the entry would keep the proxy alive for good.
      std::lock_guard reg(gRegMu);
      Registry().erase(handle);
    }
    jni::ThrowIfPending(env, "creating a proxy for " + iface_);
    throw JavaError("creating a proxy for " + iface_ + " failed");
  }
  weak_ = env->NewWeakGlobalRef(obj.get());
  return JavaObject::FromRef(env, obj.get(), iface_);
}

void JavaProxy::SetReleaseSink(std::function<void(std::shared_ptr<JavaProxy>)> sink) {
  std::lock_guard lock(gSinkMu);
  if (!gSink) gSink = new std::function<void(std::shared_ptr<JavaProxy>)>();
  *gSink = std::move(sink);
}

size_t JavaProxy::LiveCount() {
  std::lock_guard lock(gRegMu);
  return Registry().size();
}

namespace detail {
const std::string& ProxyInterface(const JavaProxy& p) { return p.InterfaceName(); }
JavaObject ProxyJavaObject(JavaProxy& p) { return p.GetJavaObject(); }
}  // namespace detail

}  // namespace eng
