/*
 * Finds or starts the Java VM, gives each thread its JNIEnv, and converts strings, class names and
 * exceptions between the two sides. StartEmbedded loads libjvm and creates a VM, or takes one that
 * already runs in the process; both ways, like JNI_OnLoad on Android, lead to Adopt, which stores
 * the VM and sets up the bridge classes. After that, Env() attaches further threads when they
 * first need Java. The functions in jni work on a given env and turn a pending Java exception into
 * text or a JavaError.
 */
#include "engine/java/Jvm.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string_view>

#include "JvmPaths.h"
#include "engine/java/BridgeLog.h"
#include "engine/java/JavaError.h"

namespace eng {

void RegisterProxyNatives(JNIEnv* env);  // in JavaProxy.cpp

namespace {

std::atomic<JavaVM*> gVm{nullptr};
// Serialises Adopt, which takes it itself; a caller already holding it would deadlock.
std::mutex gStartMu;
double gStartSeconds = 0;
jobject gAppLoader = nullptr;  // global ref: the loader of the bridge classes
jmethodID gLoadClass = nullptr;
jclass gHandlerCls = nullptr;  // global ref: NativeInvocationHandler
jmethodID gDescribe = nullptr;
std::function<void(std::string_view)> gVmOutput;
// While the VM is created: its output is cut into lines for JvmOptions::startLines.
std::mutex gStartLinesMu;
std::function<bool(std::string_view)> gStartLines;
std::string gStartLine;

// Cached per thread. Detaching the thread elsewhere would leave a dangling pointer here.
thread_local JNIEnv* tEnv = nullptr;

struct ThreadDetach {
  // Set only for threads that this code attached. A thread started by Java must not be detached
  // from here, while one attached by hand has to be detached before it ends.
  bool attached = false;
  ~ThreadDetach() {
    JavaVM* vm = gVm.load();
    if (attached && vm) vm->DetachCurrentThread();
  }
};
thread_local ThreadDetach tDetach;

void PrintVm(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  if (gVmOutput) gVmOutput(text);
}

jint JNICALL VmPrintf(FILE* stream, const char* fmt, va_list args) {
  char buf[2048];
  int n = std::vsnprintf(buf, sizeof buf, fmt, args);
  if (n < 0) return n;
  // vsnprintf returns the length the full text would need, 3000 for instance, while buf holds at
  // most 2047 characters; the rest is cut.
  std::string_view text(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
  {
    std::lock_guard lock(gStartLinesMu);
    if (gStartLines) {
      // The VM's log prints a line in several pieces.
      gStartLine.append(text);
      // Hands over each complete line without its newline and prints it only if the callback
      // returns false. For "ab\ncd" the callback gets "ab", and "cd" waits for the next piece. The
      // view points into gStartLine and is valid only until the erase.
      for (size_t end; (end = gStartLine.find('\n')) != std::string::npos; gStartLine.erase(0, end + 1)) {
        std::string_view line(gStartLine.data(), end + 1);
        if (!gStartLines(line.substr(0, end))) PrintVm(line);
      }
      return n;
    }
  }
  PrintVm(text);
  return n;
}

void EndStartLines() {
  std::lock_guard lock(gStartLinesMu);
  // A last piece without a newline is still offered to the callback, or printed.
  if (!gStartLine.empty() && (!gStartLines || !gStartLines(gStartLine))) PrintVm(gStartLine);
  gStartLine.clear();
  gStartLines = nullptr;
}

bool InitBridge(JNIEnv* env, std::string* error) {
  LocalRef<jclass> local(env, env->FindClass("com/homestead/bridge/NativeInvocationHandler"));
  if (!local) {
    std::string why = jni::TakePending(env);
    if (error) *error = "bridge class com.homestead.bridge.NativeInvocationHandler not on the class path: " + why;
    return false;
  }
  // Stored ahead of the remaining steps, so that TakePending can use describe for their errors.
  gHandlerCls = static_cast<jclass>(env->NewGlobalRef(local.get()));
  gDescribe = env->GetStaticMethodID(gHandlerCls, "describe", "(Ljava/lang/Throwable;)Ljava/lang/String;");
  LocalRef<jclass> classCls(env, env->FindClass("java/lang/Class"));
  jmethodID getLoader = env->GetMethodID(classCls.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
  // A jclass is itself a java.lang.Class object, so it can be the target of getClassLoader.
  LocalRef<jobject> loader(env, env->CallObjectMethod(gHandlerCls, getLoader));
  if (env->ExceptionCheck()) {
    std::string why = jni::TakePending(env);
    if (error) *error = "bridge set-up failed: " + why;
    return false;
  }
  // A null loader means the bootstrap loader; jni::FindClass then relies on the plain JNI lookup.
  if (loader) {
    gAppLoader = env->NewGlobalRef(loader.get());
    LocalRef<jclass> loaderCls(env, env->FindClass("java/lang/ClassLoader"));
    gLoadClass = env->GetMethodID(loaderCls.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  }
  if (env->ExceptionCheck()) {
    std::string why = jni::TakePending(env);
    if (error) *error = "bridge set-up failed: " + why;
    return false;
  }
  RegisterProxyNatives(env);
  return true;
}

}  // namespace

bool Jvm::Adopt(JavaVM* vm, std::string* error) {
  std::lock_guard lock(gStartMu);
  if (gVm.load()) return true;
  JNIEnv* env = nullptr;
  // The thread that created the VM or runs JNI_OnLoad is attached already. Only a foreign thread
  // is attached here, and only that one is marked for detaching.
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
      if (error) *error = "cannot attach to the Java VM";
      return false;
    }
    tDetach.attached = true;
  }
  tEnv = env;
  gVm.store(vm);
  if (!InitBridge(env, error)) return false;
  return true;
}

bool Jvm::StartEmbedded(const JvmOptions& options, std::string* error) {
  if (gVm.load()) return true;
  using CreateFn = jint (*)(JavaVM**, void**, void*);
  using CreatedFn = jint (*)(JavaVM**, jsize, jsize*);
  void* lib = dlopen(HS_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
  if (!lib) lib = dlopen("libjvm.so", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    if (error) *error = std::string("cannot load libjvm: ") + dlerror();
    return false;
  }
  auto create = reinterpret_cast<CreateFn>(dlsym(lib, "JNI_CreateJavaVM"));
  auto created = reinterpret_cast<CreatedFn>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
  if (!create || !created) {
    if (error) *error = "libjvm lacks the invocation interface";
    return false;
  }
  JavaVM* existing = nullptr;
  jsize count = 0;
  // HotSpot allows one VM per process, so a running one is adopted and the options are not
  // applied.
  if (created(&existing, 1, &count) == JNI_OK && count > 0) return Adopt(existing, error);

  std::vector<std::string> texts;
  std::string cp = "-Djava.class.path=";
  // The entries "a.jar" and "b.jar" become -Djava.class.path=a.jar:b.jar.
  for (size_t i = 0; i < options.classPath.size(); ++i) cp += (i ? ":" : "") + options.classPath[i];
  texts.push_back(cp);
  // A serial collector and the client compiler keep start-up and memory low. The build records the
  // class-data archive under the same flags (HS_JVM_FLAGS, space-separated).
  for (std::string_view f = HS_JVM_FLAGS; !f.empty();) {
    // For "-Xint -Xmx64m" end is 5, then 7 with nothing left over; repeated spaces give 0 and are
    // skipped.
    const size_t end = std::min(f.find(' '), f.size());
    if (end > 0) texts.emplace_back(f.substr(0, end));
    f.remove_prefix(std::min(end + 1, f.size()));
  }
  for (const auto& o : options.options) texts.push_back(o);
  std::vector<JavaVMOption> vmOpts;
  // The options point into texts, so texts must not grow or change from here until create returns.
  for (auto& t : texts) vmOpts.push_back({t.data(), nullptr});
  // Set before create, because PrintVm reads it without a lock on whichever thread the VM prints
  // from.
  gVmOutput = options.vmOutput;
  {
    std::lock_guard lock(gStartLinesMu);
    gStartLines = options.startLines;
  }
  vmOpts.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&VmPrintf)});

  JavaVMInitArgs args{};
  args.version = JNI_VERSION_10;
  args.nOptions = static_cast<jint>(vmOpts.size());
  args.options = vmOpts.data();
  // An option the VM does not know makes create fail instead of being dropped.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  auto t0 = std::chrono::steady_clock::now();
  jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
  // Needed after a failed start too: it flushes the unfinished line and lets later output go
  // straight to PrintVm.
  EndStartLines();
  gStartSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (rc != JNI_OK) {
    if (error) *error = "JNI_CreateJavaVM failed with code " + std::to_string(rc);
    return false;
  }
  return Adopt(vm, error);
}

bool Jvm::IsRunning() { return gVm.load() != nullptr; }
JavaVM* Jvm::Vm() { return gVm.load(); }
double Jvm::StartSeconds() { return gStartSeconds; }

JNIEnv* Jvm::Env() {
  if (tEnv) return tEnv;
  JavaVM* vm = gVm.load();
  if (!vm) throw JavaError("the Java VM is not running");
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
    // A daemon thread does not hold up the VM's shutdown.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
      throw JavaError("cannot attach this thread to the Java VM");
    tDetach.attached = true;
  }
  tEnv = env;
  return env;
}

std::vector<std::string> Jvm::DesktopClassPath() {
  return {std::string(HS_JAVA_DIR) + "/homestead-bridge.jar", std::string(HS_JAVA_DIR) + "/homestead-host.jar"};
}

void Jvm::RegisterNatives(std::string_view className, const std::vector<JNINativeMethod>& methods) {
  JNIEnv* env = Env();
  LocalRef<jclass> cls(env, jni::FindClass(env, jni::SlashName(className)));
  if (!cls) jni::ThrowIfPending(env, "RegisterNatives " + std::string(className));
  if (env->RegisterNatives(cls.get(), methods.data(), static_cast<jint>(methods.size())) != JNI_OK)
    jni::ThrowIfPending(env, "RegisterNatives " + std::string(className));
}

namespace jni {

// NewStringUTF expects Java's modified UTF-8, which writes NUL and characters above U+FFFF
// differently, so standard UTF-8 is decoded to UTF-16 here. An invalid byte becomes U+FFFD and
// decoding goes on with the next byte.
jstring NewString(JNIEnv* env, std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size(), i = 0;
  while (i < n) {
    unsigned c = p[i];
    if (c < 0x80) {
      out.push_back(static_cast<char16_t>(c));
      ++i;
      continue;
    }
    // The lead byte gives the sequence length; 0 marks a stray continuation byte.
    int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    unsigned cp = len == 4 ? c & 0x07 : len == 3 ? c & 0x0F : c & 0x1F;
    bool ok = len > 0 && c < 0xF5 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (ok) {
      // Rejects overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, below the
      // two-byte minimum of 0x80, and ends up as two U+FFFD.
      static constexpr unsigned kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (!ok) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // F0 9F 98 80 is U+1F600; less 0x10000 that leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  jstring r = env->NewString(reinterpret_cast<const jchar*>(out.data()), static_cast<jsize>(out.size()));
  if (!r) ThrowIfPending(env, "NewString");
  return r;
}

// A null string gives an empty text, so a caller that must tell the two apart has to check first.
// GetStringRegion copies, so there is nothing to release.
std::string ToUtf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  jsize n = env->GetStringLength(s);
  std::u16string buf(static_cast<size_t>(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(buf.data()));
  std::string out;
  out.reserve(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) {
    unsigned c = buf[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < buf.size() && buf[i + 1] >= 0xDC00 && buf[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (buf[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+20AC becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string SlashName(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '.') c = '/';
  return s;
}

jclass FindClass(JNIEnv* env, std::string_view slashName) {
  std::string name(slashName);
  jclass c = env->FindClass(name.c_str());
  // JNI's FindClass uses the loader of the calling Java code. On a thread attached from native
  // code that is the system loader, which does not know an Android app's classes, so the bridge's
  // own loader is asked next, with the dotted name that loadClass wants.
  if (c || !gAppLoader) return c;
  env->ExceptionClear();
  std::string dotted = name;
  for (char& ch : dotted)
    if (ch == '/') ch = '.';
  LocalRef<jstring> js(env, NewString(env, dotted));
  LocalRef<jclass> r(env, static_cast<jclass>(env->CallObjectMethod(gAppLoader, gLoadClass, js.get())));
  if (env->ExceptionCheck()) return nullptr;  // the caller reads the pending exception
  return r.release();
}

std::string TakePending(JNIEnv* env) {
  if (!env->ExceptionCheck()) return {};
  LocalRef<jthrowable> ex(env, env->ExceptionOccurred());
  // Cleared before anything else, since most JNI functions must not be called while an exception
  // is pending.
  env->ExceptionClear();
  std::string text;
  if (gHandlerCls && gDescribe) {
    LocalRef<jstring> s(env, static_cast<jstring>(env->CallStaticObjectMethod(gHandlerCls, gDescribe, ex.get())));
    if (env->ExceptionCheck())
      env->ExceptionClear();
    else
      text = ToUtf8(env, s.get());
  }
  // Reached when the bridge is not set up yet, or when describe throws or returns nothing; the
  // class name then has to do.
  if (text.empty()) {
    LocalRef<jclass> cls(env, env->GetObjectClass(ex.get()));
    LocalRef<jclass> classCls(env, env->FindClass("java/lang/Class"));
    jmethodID getName = env->GetMethodID(classCls.get(), "getName", "()Ljava/lang/String;");
    LocalRef<jstring> s(env, static_cast<jstring>(env->CallObjectMethod(cls.get(), getName)));
    if (env->ExceptionCheck()) env->ExceptionClear();
    text = s ? ToUtf8(env, s.get()) : "java exception";
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// After the throw no Java exception is pending any more, so the catching code may go on using JNI.
void ThrowIfPending(JNIEnv* env, std::string_view where) {
  if (!env->ExceptionCheck()) return;
  std::string msg = std::string(where) + " threw " + TakePending(env);
  javalog::Error(msg);
  throw JavaError(msg);
}

}  // namespace jni
}  // namespace eng

#ifdef __ANDROID__
// The app's VM arrives here when the game's library is loaded.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  // Inside JNI_OnLoad, FindClass uses the loader of the class that loaded the library, so
  // InitBridge can see the app's classes here.
  eng::Jvm::Adopt(vm);
  return JNI_VERSION_1_6;
}
#endif
