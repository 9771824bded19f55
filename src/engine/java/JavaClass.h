/*
 * Lets C++ call static methods, access static fields and construct objects of a Java class. The
 * calls share one path: Info() fetches the class data, the arguments are packed into detail::Args,
 * the member id is looked up by name and signature, and detail::CheckCall follows the JNI call
 * before a result is returned. Copies share one JavaClassInfo, so an id looked up through one is
 * reused by the others.
 */
#pragma once
#include "engine/java/JavaObject.h"

namespace eng {

// A Java class found by name: static calls, static fields, constructors.
class JavaClass {
 public:
  JavaClass() = default;
  // "com.example.Center" or "com/example/Center"; throws JavaError when the class does not exist.
  explicit JavaClass(std::string_view name);

  bool IsNull() const { return !info_; }
  const std::string& Name() const;
  jclass Get() const { return info_ ? info_->Get() : nullptr; }

  template <class R = void, class... A>
  R CallStatic(std::string_view method, A&&... args) const;
  template <class... A>
  JavaObject CallStaticObject(std::string_view method, std::string_view returnType, A&&... args) const;
  template <class R = void, class... A>
  R CallStaticSig(std::string_view method, std::string_view sig, A&&... args) const;
  // A new instance; the constructor signature comes from the arguments.
  template <class... A>
  JavaObject New(A&&... args) const;

  template <class R>
  R GetStatic(std::string_view field) const;
  JavaObject GetStaticObject(std::string_view field, std::string_view type) const;
  template <class R>
  void SetStatic(std::string_view field, R value) const;

 private:
  JavaClassInfo& Info() const;
  // Null only in a default-constructed or moved-from reference, since a failed lookup by name
  // throws.
  std::shared_ptr<JavaClassInfo> info_;
};

template <class R, class... A>
R JavaClass::CallStaticSig(std::string_view method, std::string_view sig, A&&... args) const {
  auto& info = Info();
  JNIEnv* env = Jvm::Env();
  detail::Args<sizeof...(A)> a(env);
  // The comma fold runs left to right, so i++ gives each argument its own slot in parameter order.
  size_t i = 0;
  (detail::Put(a, i++, std::forward<A>(args)), ...);
  // The signature is used as given, and JNI reads the packed values by it: "(I)V" needs exactly
  // one int argument. The lookup only proves that such a method exists.
  jmethodID m = info.Method(env, method, sig, true);
  // A void result cannot be stored in a variable, and CheckCall has to run between the call and
  // the return, hence two branches.
  if constexpr (std::is_void_v<R>) {
    detail::Ret<R>::CallStatic(env, info.Get(), m, a.v);
    detail::CheckCall(env, info, method, sig);
  } else {
    R r = detail::Ret<R>::CallStatic(env, info.Get(), m, a.v);
    detail::CheckCall(env, info, method, sig);
    return r;
  }
}

template <class R, class... A>
R JavaClass::CallStatic(std::string_view method, A&&... args) const {
  auto& info = Info();
  JNIEnv* env = Jvm::Env();
  detail::Args<sizeof...(A)> a(env);
  // Has to come before the lookup, which uses the a.sig completed here from the arguments and R.
  detail::PutAll(a, detail::Ret<R>::sig, std::forward<A>(args)...);
  jmethodID m = info.Method(env, method, a.sig, true);
  if constexpr (std::is_void_v<R>) {
    detail::Ret<R>::CallStatic(env, info.Get(), m, a.v);
    detail::CheckCall(env, info, method, a.sig);
  } else {
    R r = detail::Ret<R>::CallStatic(env, info.Get(), m, a.v);
    detail::CheckCall(env, info, method, a.sig);
    return r;
  }
}

template <class... A>
JavaObject JavaClass::CallStaticObject(std::string_view method, std::string_view returnType, A&&... args) const {
  auto& info = Info();
  JNIEnv* env = Jvm::Env();
  detail::Args<sizeof...(A)> a(env);
  // JNI matches the return type exactly: a method declared to return Object is not found when
  // String is asked for.
  detail::PutAll(a, detail::ObjectSig(returnType), std::forward<A>(args)...);
  jmethodID m = info.Method(env, method, a.sig, true);
  JavaObject r = detail::Ret<JavaObject>::CallStatic(env, info.Get(), m, a.v);
  detail::CheckCall(env, info, method, a.sig);
  return r.As(returnType);
}

template <class... A>
JavaObject JavaClass::New(A&&... args) const {
  auto& info = Info();
  JNIEnv* env = Jvm::Env();
  detail::Args<sizeof...(A)> a(env);
  // JNI treats a constructor as a non-static method named "<init>" that returns void, so one
  // taking an int has the signature "(I)V".
  detail::PutAll(a, "V", std::forward<A>(args)...);
  jmethodID m = info.Method(env, "<init>", a.sig, false);
  LocalRef<jobject> obj(env, env->NewObjectA(info.Get(), m, a.v));
  // A constructor that throws leaves obj null, so the check comes before the object is wrapped.
  detail::CheckCall(env, info, "<init>", a.sig);
  return JavaObject::FromRef(env, obj.get(), info.Name());
}

template <class R>
R JavaClass::GetStatic(std::string_view field) const {
  auto& info = Info();
  JNIEnv* env = Jvm::Env();
  // R must match the declared field type exactly; a Java long read as a 32-bit int is not found
  // and throws JavaError.
  jfieldID f = info.Field(env, field, detail::Ret<R>::sig, true);
  R r = detail::Ret<R>::GetStatic(env, info.Get(), f);
  detail::CheckCall(env, info, field, detail::Ret<R>::sig);
  return r;
}

template <class R>
void JavaClass::SetStatic(std::string_view field, R value) const {
  auto& info = Info();
  JNIEnv* env = Jvm::Env();
  // R can be deduced from the value, so a plain int literal does not match a field declared long.
  jfieldID f = info.Field(env, field, detail::Ret<R>::sig, true);
  detail::Ret<R>::SetStatic(env, info.Get(), f, value);
  detail::CheckCall(env, info, field, detail::Ret<R>::sig);
}

}  // namespace eng
