/*
 * Resolves class names through the shared JavaClassInfo cache and reads static object fields.
 */
#include "engine/java/JavaClass.h"

namespace eng {

JavaClass::JavaClass(std::string_view name) : info_(JavaClassInfo::ByName(name)) {}

const std::string& JavaClass::Name() const {
  // The name is returned by reference, so an empty class reference needs a string that outlives
  // the call.
  static const std::string kNone;
  return info_ ? info_->Name() : kNone;
}

JavaClassInfo& JavaClass::Info() const {
  if (!info_) detail::NullTarget("on an empty class reference");
  return *info_;
}

JavaObject JavaClass::GetStaticObject(std::string_view field, std::string_view type) const {
  auto& info = Info();
  JNIEnv* env = Jvm::Env();
  std::string sig = detail::ObjectSig(type);
  // The declared type is part of the lookup, so a supertype or subtype is not found.
  jfieldID f = const_cast<JavaClassInfo&>(info).Field(env, field, sig, true);
  JavaObject r = detail::Ret<JavaObject>::GetStatic(env, info.Get(), f);
  detail::CheckCall(env, info, field, sig);
  return r.As(type);
}

}  // namespace eng
