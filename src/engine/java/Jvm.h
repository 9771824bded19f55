#pragma once
#include <jni.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

struct JvmOptions {
  std::vector<std::string> classPath;  // jars and class folders
  std::vector<std::string> options;    // extra VM options ("-Dkey=value", "-Xcheck:jni", ...)
  // Receives every line the VM prints about itself (warnings of -Xcheck:jni, crashes).
  std::function<void(std::string_view)> vmOutput;
  // Each whole line the VM prints while it is being created (its start-up log); returning true
  // keeps that line out of the output above.
  std::function<bool(std::string_view)> startLines;
};

// The process's Java VM. On desktop the game starts one in-process; on Android the app's VM is
// handed over from JNI_OnLoad with Adopt().
class Jvm {
 public:
  // Starts (or joins an already running) embedded VM and registers the bridge's native methods.
  static bool StartEmbedded(const JvmOptions& options, std::string* error = nullptr);
  static bool Adopt(JavaVM* vm, std::string* error = nullptr);
  static bool IsRunning();
  static JavaVM* Vm();
  // The calling thread's environment; attaches the thread (as a daemon) on first use.
  // Throws JavaError when no VM is running.
  static JNIEnv* Env();
  // The jars the desktop build produces (bridge and host stand-in).
  static std::vector<std::string> DesktopClassPath();
  // Seconds the last StartEmbedded spent creating the VM.
  static double StartSeconds();
  // Registers extra native methods on a class (the desktop host's advert overlay, tests).
  static void RegisterNatives(std::string_view className, const std::vector<JNINativeMethod>& methods);
};

// Owns one local reference and deletes it when leaving scope.
template <class T = jobject>
class LocalRef {
 public:
  LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  T get() const { return ref_; }
  T release() {
    T r = ref_;
    ref_ = nullptr;
    return r;
  }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  JNIEnv* env_;
  T ref_;
};

namespace jni {
// The descriptor of a JNI C type in a native method's signature.
template <class T>
constexpr std::string_view NativeSig() {
  if constexpr (std::is_same_v<T, void>)
    return "V";
  else if constexpr (std::is_same_v<T, jboolean>)
    return "Z";
  else if constexpr (std::is_same_v<T, jint>)
    return "I";
  else if constexpr (std::is_same_v<T, jlong>)
    return "J";
  else if constexpr (std::is_same_v<T, jfloat>)
    return "F";
  else if constexpr (std::is_same_v<T, jdouble>)
    return "D";
  else if constexpr (std::is_same_v<T, jstring>)
    return "Ljava/lang/String;";
  else if constexpr (std::is_same_v<T, jobject>)
    return "Ljava/lang/Object;";
  else
    static_assert(sizeof(T) == 0, "this JNI type has no descriptor here");
}
}  // namespace jni

// A static native method for RegisterNatives, its JNI signature derived from the C function's own
// parameter and return types (after the JNIEnv* and the class), so the two cannot drift apart.
template <class R, class... A>
JNINativeMethod NativeMethod(const char* name, R (*fn)(JNIEnv*, jclass, A...)) {
  static const std::string sig = [] {
    std::string s = "(";
    ((s += jni::NativeSig<A>()), ...);
    s += ")";
    s += jni::NativeSig<R>();
    return s;
  }();
  return {const_cast<char*>(name), const_cast<char*>(sig.c_str()), reinterpret_cast<void*>(fn)};
}

namespace jni {
// Text travels as UTF-16 so that every character (emoji included) survives; bad UTF-8 becomes U+FFFD.
jstring NewString(JNIEnv* env, std::string_view utf8);
std::string ToUtf8(JNIEnv* env, jstring s);
// "com.example.A" or "com/example/A" -> "com/example/A".
std::string SlashName(std::string_view name);
// Finds a class through the system loader, falling back to the app's loader (Android worker threads).
jclass FindClass(JNIEnv* env, std::string_view slashName);
// When an exception is pending: clears it, logs it and throws JavaError naming the call.
void ThrowIfPending(JNIEnv* env, std::string_view where);
// Clears a pending exception and returns its description (empty when none was pending).
std::string TakePending(JNIEnv* env);
}  // namespace jni

}  // namespace eng
