/*
 * Finds Java classes and their member ids and caches them for later calls. ByName and OfObject
 * share one map keyed by dotted class name, while Method and Field go through Lookup, which fills
 * a map of ids per class. Each cache is searched under its lock, JNI is asked with the lock
 * released, and the lock is taken again to insert. A class or member that is not found is logged,
 * thrown as JavaError and not cached, so the next call asks again.
 */
#include "engine/java/JavaClassInfo.h"

#include "engine/java/BridgeLog.h"
#include "engine/java/JavaError.h"
#include "engine/java/Jvm.h"

namespace eng {
namespace {
std::mutex gClassMu;
std::unordered_map<std::string, std::shared_ptr<JavaClassInfo>>& Classes() {
  // Never destroyed: global refs must outlive every static that might still call Java.
  static auto* m = new std::unordered_map<std::string, std::shared_ptr<JavaClassInfo>>();
  return *m;
}
std::string Dotted(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '/') c = '.';
  return s;
}
}  // namespace

std::shared_ptr<JavaClassInfo> JavaClassInfo::ByName(std::string_view name) {
  // Both spellings become one key: "com/example/Center" is stored as "com.example.Center".
  std::string dotted = Dotted(name);
  {
    std::lock_guard lock(gClassMu);
    auto it = Classes().find(dotted);
    if (it != Classes().end()) return it->second;
  }
  JNIEnv* env = Jvm::Env();
  // The lock is not held here, because loading a class can run Java code and take long.
  LocalRef<jclass> local(env, jni::FindClass(env, jni::SlashName(dotted)));
  if (!local || env->ExceptionCheck()) {
    std::string why = jni::TakePending(env);
    std::string msg = "Java class not found: " + dotted + (why.empty() ? "" : " (" + why + ")");
    javalog::Error(msg);
    throw JavaError(msg);
  }
  auto info = std::make_shared<JavaClassInfo>(dotted, static_cast<jclass>(env->NewGlobalRef(local.get())));
  std::lock_guard lock(gClassMu);
  auto [it, inserted] = Classes().emplace(dotted, info);
  // Another thread cached the class between the two locks. Its entry stays, and the extra global
  // ref is released by hand because JavaClassInfo has no destructor to do it.
  if (!inserted) env->DeleteGlobalRef(info->cls_);
  return it->second;
}

std::shared_ptr<JavaClassInfo> JavaClassInfo::OfObject(JNIEnv* env, jobject obj) {
  // Looked up once and kept: java.lang.Class is never unloaded, so the method id stays valid.
  static jmethodID getName = [env] {
    LocalRef<jclass> classCls(env, env->FindClass("java/lang/Class"));
    return env->GetMethodID(classCls.get(), "getName", "()Ljava/lang/String;");
  }();
  LocalRef<jclass> cls(env, env->GetObjectClass(obj));
  LocalRef<jstring> name(env, static_cast<jstring>(env->CallObjectMethod(cls.get(), getName)));
  jni::ThrowIfPending(env, "Class.getName");
  std::string dotted = jni::ToUtf8(env, name.get());
  {
    std::lock_guard lock(gClassMu);
    auto it = Classes().find(dotted);
    if (it != Classes().end()) return it->second;
  }
  // Hidden and proxy classes cannot be found by name; key them by their object's class.
  auto info = std::make_shared<JavaClassInfo>(dotted, static_cast<jclass>(env->NewGlobalRef(cls.get())));
  std::lock_guard lock(gClassMu);
  auto [it, inserted] = Classes().emplace(dotted, info);
  if (!inserted) env->DeleteGlobalRef(info->cls_);
  return it->second;
}

void* JavaClassInfo::Lookup(JNIEnv* env, char kind, std::string_view name, std::string_view sig) {
  thread_local std::string key;
  key.clear();
  // The kind keeps static and instance members apart: an instance method size with signature "()I"
  // gets the key "msize ()I".
  key.push_back(kind);
  key.append(name);
  key.push_back(' ');
  key.append(sig);
  {
    std::lock_guard lock(mu_);
    auto it = ids_.find(std::string_view(key));
    if (it != ids_.end()) return it->second;
  }
  // JNI needs null-terminated strings, which a string_view does not promise.
  std::string n(name), s(sig);
  void* id = nullptr;
  switch (kind) {
    case 'm':
      id = env->GetMethodID(cls_, n.c_str(), s.c_str());
      break;
    case 's':
      id = env->GetStaticMethodID(cls_, n.c_str(), s.c_str());
      break;
    case 'f':
      id = env->GetFieldID(cls_, n.c_str(), s.c_str());
      break;
    default:
      id = env->GetStaticFieldID(cls_, n.c_str(), s.c_str());
      break;
  }
  // JNI reports a missing member with a null id and a pending Java error, which is turned into a
  // JavaError here.
  if (!id || env->ExceptionCheck()) {
    jni::TakePending(env);
    const char* what = kind == 'm' ? "method" : kind == 's' ? "static method" : kind == 'f' ? "field" : "static field";
    std::string msg = std::string("no Java ") + what + " " + dotted_ + "." + n + " with signature " + s;
    javalog::Error(msg);
    throw JavaError(msg);
  }
  std::lock_guard lock(mu_);
  // If another thread was faster, its entry stays; ids are not references, so nothing has to be
  // released.
  ids_.emplace(key, id);
  return id;
}

jmethodID JavaClassInfo::Method(JNIEnv* env, std::string_view name, std::string_view sig, bool isStatic) {
  return static_cast<jmethodID>(Lookup(env, isStatic ? 's' : 'm', name, sig));
}
jfieldID JavaClassInfo::Field(JNIEnv* env, std::string_view name, std::string_view sig, bool isStatic) {
  // 'F' has no case of its own in Lookup and reaches the default branch, the static field lookup.
  return static_cast<jfieldID>(Lookup(env, isStatic ? 'F' : 'f', name, sig));
}

}  // namespace eng
