/*
 * Keeps Java objects alive from native code through shared global references and turns failed Java
 * calls into JavaError. FromRef fills a Holder that copies share, and the last copy to go frees
 * the reference on whichever thread that happens. The detail helpers serve the call templates of
 * the header: they spell object signatures, raise pending Java exceptions and reject null targets.
 */
#include "engine/java/JavaObject.h"

#include "engine/java/BridgeLog.h"

namespace eng {

JavaObject::Holder::~Holder() {
  if (!ref) return;
  JavaVM* vm = Jvm::Vm();
  if (!vm) return;
  try {
    Jvm::Env()->DeleteGlobalRef(ref);
  } catch (const JavaError&) {
    // The thread cannot attach any more (process exit); the VM reclaims the reference.
  }
}

JavaObject JavaObject::FromRef(JNIEnv* env, jobject ref, std::string_view declaredType) {
  JavaObject o;
  o.type_ = jni::SlashName(declaredType);
  // A null keeps its declared type but gets no Holder, so it can still be passed with a typed
  // signature.
  if (!ref) return o;
  o.h_ = std::make_shared<Holder>();
  o.h_->ref = env->NewGlobalRef(ref);
  return o;
}

JavaObject JavaObject::As(std::string_view declaredType) const {
  JavaObject o = *this;
  o.type_ = jni::SlashName(declaredType);
  return o;
}

const std::shared_ptr<JavaClassInfo>& JavaObject::Class() const {
  // Copies share the Holder, so one lookup serves them all. If it throws, the flag stays unset and
  // the next call tries again. h_ must not be null here.
  std::call_once(h_->once, [this] { h_->cls = JavaClassInfo::OfObject(Jvm::Env(), h_->ref); });
  return h_->cls;
}

std::string JavaObject::ClassName() const { return IsNull() ? "null" : Class()->Name(); }

std::string JavaObject::ToString() const {
  if (IsNull()) return "null";
  return CallSig<std::string>("toString", "()Ljava/lang/String;");
}

bool JavaObject::SameAs(const JavaObject& other) const {
  if (IsNull() || other.IsNull()) return IsNull() == other.IsNull();
  // Two references to one object can have different handle values, so the VM has to compare them.
  return Jvm::Env()->IsSameObject(Get(), other.Get());
}

namespace detail {

std::string ObjectSig(std::string_view type) {
  std::string s = "L";
  s += jni::SlashName(type);
  s += ';';
  return s;
}

void CheckCall(JNIEnv* env, const JavaClassInfo& cls, std::string_view method, std::string_view sig) {
  if (!env->ExceptionCheck()) return;
  jni::ThrowIfPending(env, cls.Name() + "." + std::string(method) + std::string(sig));
}

void NullTarget(std::string_view method) {
  std::string msg = "Java call " + std::string(method) + " on a null object";
  javalog::Error(msg);
  throw JavaError(msg);
}

}  // namespace detail
}  // namespace eng
