// The JNI bridge against a real in-process JVM and the stand-in's probe class.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "../support/LeaveAfterTests.h"
#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/SanitizerNotes.h"

using namespace eng;

namespace {

// Checks the C++ to Java bridge in both directions: calls, fields and exceptions going out through
// JavaClass and JavaObject, callbacks coming in through a JavaProxy, and the signatures of native
// methods. A global test environment starts one VM before the first test and all tests share it,
// so several tests that provoke an error end with an ordinary call to show the bridge still works.
// What the VM prints is gathered here under a mutex and searched by the reference-growth test.
std::mutex gVmOutMu;
std::string gVmOut;

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    auto dir = std::filesystem::temp_directory_path() / ("hs-java-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    DesktopJvmSettings s;
    s.dataDir = dir.string();
    // Makes the VM check JNI use and print warnings, which NoLocalReferenceGrowthOverManyCalls
    // looks for in gVmOut.
    s.extraOptions = {"-Xcheck:jni"};
    s.gameOwnsSignals = false;
    s.vmOutput = [](std::string_view t) {
      std::lock_guard lock(gVmOutMu);
      gVmOut.append(t);
    };
    std::string err;
    ASSERT_TRUE(StartDesktopJvm(s, &err)) << err;
  }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);
// The VM's threads outlive static destruction (the VM's own statics go with it): leave once done.
const auto* const kLeave = ::testing::AddGlobalTestEnvironment(new hstest::LeaveAfterTests(nullptr));

// Built on each call rather than held in a global: the constructor looks the class up, and that
// needs the VM which SetUp starts after static initialisation.
JavaClass Probe() { return JavaClass("com.homestead.standin.Probe"); }

std::string VmOutput() {
  std::lock_guard lock(gVmOutMu);
  return gVmOut;
}

// Records every interface call it gets, with the thread it came on.
class RecordingProxy : public JavaProxy {
 public:
  RecordingProxy() : JavaProxy("com.homestead.standin.ProbeCallBack") {
    // Callbacks come on Java threads, so each handler takes mu before it writes; tests take it
    // before they read.
    On("onValues", [this](const JavaArgs& a) {
      std::lock_guard lock(mu);
      text = a.Text(0);
      flag = a.Flag(1);
      number = a.Int(2);
      big = a.Long(3);
      ratio = a.Float(4);
      object = a.Object(5);
      thread = std::this_thread::get_id();
      return JavaValue{};
    });
    On("onAnswer", [this](const JavaArgs& a) {
      std::lock_guard lock(mu);
      answers.emplace_back(a.Int(0), a.Int(1));
      return JavaValue{};
    });
  }
  std::mutex mu;
  std::string text;
  bool flag = false;
  int32_t number = 0;
  int64_t big = 0;
  float ratio = 0;
  JavaObject object;
  std::thread::id thread;
  std::vector<std::pair<int, int>> answers;
};

// Native methods of every argument kind, for the signatures derived from their types.
jboolean JNICALL NativePresent(JNIEnv*, jclass, jstring, jstring, jint, jint, jint, jint, jint) { return JNI_FALSE; }
void JNICALL NativeRemove(JNIEnv*, jclass, jstring) {}
// Gives (FDZLjava/lang/Object;)J: the JNIEnv and jclass parameters are left out and the return
// type comes last.
jlong JNICALL NativeMixed(JNIEnv*, jclass, jfloat, jdouble, jboolean, jobject) { return 0; }
jstring JNICALL NativeNone(JNIEnv*, jclass) { return nullptr; }

}  // namespace

// In the last check each bad byte becomes one character: a, two replacements and b make 4. Its
// literal is split because \xfe followed directly by b would read as one longer hex escape.
TEST(JavaBridge, StaticCallsConvertEveryArgumentKind) {
  JavaClass p = Probe();
  EXPECT_EQ(p.CallStatic<std::string>("concat", "a", std::string("b")), "ab");
  // The emoji lies outside the basic plane, where JNI's modified UTF-8 differs from standard
  // UTF-8, so passing the bytes straight through would garble it.
  EXPECT_EQ(p.CallStatic<std::string>("concat", "农场", "🙂x"), "农场🙂x");
  // The signature follows the C++ types, int then int64_t; 1 << 40 does not fit 32 bits, so a
  // narrowed argument or result would show.
  EXPECT_EQ(p.CallStatic<int64_t>("add", 2, int64_t{1} << 40), (int64_t{1} << 40) + 2);
  EXPECT_FLOAT_EQ(p.CallStatic<float>("half", 3.0f), 1.5f);
  EXPECT_TRUE(p.CallStatic<bool>("not", false));
  // A typed null, because the parameter type is part of the signature a method is found by.
  EXPECT_EQ(p.CallStatic<int32_t>("length", JavaNull{"java/lang/String"}), -1);
  EXPECT_EQ(p.CallStatic<std::string>("describe", nullptr), "null");
  // Bytes that are not UTF-8 reach Java as replacement characters instead of breaking the call.
  EXPECT_EQ(p.CallStatic<int32_t>("length", std::string("a\xff\xfe"
                                                        "b")),
            4);
}

TEST(JavaBridge, InstancesFieldsAndObjectResults) {
  JavaClass p = Probe();
  JavaObject o = p.New("p:");
  ASSERT_FALSE(o.IsNull());
  EXPECT_EQ(o.ClassName(), "com.homestead.standin.Probe");
  EXPECT_EQ(o.Call<std::string>("join", "a", "b"), "p:ab");
  // An object result needs its class named, since JavaObject alone does not tell which type
  // belongs in the signature.
  JavaObject made = p.CallStaticObject("make", "com.homestead.standin.Probe", "m-");
  EXPECT_EQ(made.TypeName(), "com/homestead/standin/Probe");
  EXPECT_EQ(made.Call<std::string>("join", "x", "y"), "m-xy");
  // JNI matches declared parameter types exactly, so the Probe is passed as an Object to find
  // describe.
  EXPECT_EQ(p.CallStatic<std::string>("describe", made.As("java/lang/Object")).rfind("com.homestead.standin.Probe:", 0),
            0u);

  p.SetStatic<int32_t>("counter", 41);
  o.Call("touch", "a", "b");
  EXPECT_EQ(p.GetStatic<int32_t>("counter"), 42);
  EXPECT_EQ(p.GetStatic<std::string>("label"), "probe");
  EXPECT_EQ(p.GetStatic<int64_t>("big"), int64_t{1} << 40);
  JavaObject activity =
      JavaClass("com.homestead.engine.GamePlayer").GetStaticObject("currentActivity", "android.app.Activity");
  EXPECT_FALSE(activity.IsNull());
  EXPECT_EQ(activity.TypeName(), "android/app/Activity");
}

TEST(JavaBridge, MissingMembersFailAtFirstUseNamingClassMethodAndSignature) {
  JavaClass p = Probe();
  try {
    // An int and a string give (ILjava/lang/String;), and the absent result type gives V.
    p.CallStatic("noSuchMethod", 1, "x");
    FAIL() << "no error";
  } catch (const JavaError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("com.homestead.standin.Probe"), std::string::npos) << m;
    EXPECT_NE(m.find("noSuchMethod"), std::string::npos) << m;
    EXPECT_NE(m.find("(ILjava/lang/String;)V"), std::string::npos) << m;
  }
  // Right name, wrong signature.
  EXPECT_THROW(p.CallStatic<int32_t>("concat", "a", "b"), JavaError);
  EXPECT_THROW(p.GetStatic<bool>("counter"), JavaError);
  EXPECT_THROW(JavaClass("com.example.DoesNotExist"), JavaError);
  EXPECT_THROW(JavaObject().Call("toString"), JavaError);
  // The bridge is still usable afterwards.
  EXPECT_EQ(p.CallStatic<std::string>("concat", "o", "k"), "ok");
}

TEST(JavaBridge, JavaExceptionBecomesAnErrorAndLeavesTheBridgeUsable) {
  JavaClass p = Probe();
  for (int i = 0; i < 3; ++i) {
    try {
      p.CallStatic("fail", "炸了");
      FAIL() << "no error";
    } catch (const JavaError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("IllegalStateException"), std::string::npos) << m;
      EXPECT_NE(m.find("炸了"), std::string::npos) << m;
      EXPECT_NE(m.find("Probe.fail"), std::string::npos) << m;
    }
    // Most JNI calls are not allowed while an exception is pending, so it must be cleared before
    // JavaError reaches the caller.
    EXPECT_FALSE(Jvm::Env()->ExceptionCheck());
    EXPECT_EQ(p.CallStatic<std::string>("concat", "still", "ok"), "stillok");
  }
}

TEST(JavaBridge, ProxyReceivesConvertedArgumentsOnAJavaThread) {
  auto proxy = std::make_shared<RecordingProxy>();
  Probe().CallStatic("values", proxy);
  // There is no wait here, so the test relies on values returning only after the other thread has
  // delivered its call.
  std::lock_guard lock(proxy->mu);
  EXPECT_EQ(proxy->text, "文字🙂");
  EXPECT_TRUE(proxy->flag);
  EXPECT_EQ(proxy->number, -7);
  EXPECT_EQ(proxy->big, int64_t{1} << 35);
  EXPECT_FLOAT_EQ(proxy->ratio, 0.25f);
  EXPECT_EQ(proxy->object.ToString(), "sb");
  EXPECT_NE(proxy->thread, std::this_thread::get_id());
  EXPECT_NE(proxy->GetJavaObject().ToString().find("ProbeCallBack"), std::string::npos);
}

TEST(JavaBridge, ProxyHandlerFailureIsContainedOnTheJavaSide) {
  class Throwing : public JavaProxy {
   public:
    Throwing() : JavaProxy("com.homestead.standin.ProbeCallBack") {
      // A C++ exception must not unwind through the VM's frames, so the bridge has to catch it
      // before returning to Java.
      On("onValues", [](const JavaArgs&) -> JavaValue { throw std::runtime_error("handler broke"); });
    }
  };
  auto proxy = std::make_shared<Throwing>();
  EXPECT_NO_THROW(Probe().CallStatic("values", proxy));
  EXPECT_EQ(Probe().CallStatic<std::string>("concat", "a", "b"), "ab");
}

TEST(JavaBridge, FloodFromEightThreadsArrivesCompleteAndInOrderPerThread) {
  auto proxy = std::make_shared<RecordingProxy>();
  Probe().CallStatic("flood", proxy, 8, 1250);
  std::lock_guard lock(proxy->mu);
  ASSERT_EQ(proxy->answers.size(), 10000u);
  std::vector<int> next(8, 0);
  // Threads may interleave, so order is checked per thread: after 0 and 1 from thread 3, next[3]
  // is 2 and an answer of 3 fails.
  for (auto [t, seq] : proxy->answers) {
    ASSERT_EQ(seq, next[t]) << "thread " << t;
    ++next[t];
  }
}

TEST(JavaBridge, NoLocalReferenceGrowthOverManyCalls) {
  JavaClass p = Probe();
  JavaObject o = p.New("");
  for (int i = 0; i < 100000; ++i) {
    ASSERT_EQ(p.CallStatic<std::string>("concat", "a", "b").size(), 2u);
    o.Call("touch", "x", "y");
    if (i % 10 == 0) ASSERT_FALSE(p.CallStaticObject("make", "com.homestead.standin.Probe", "q").IsNull());
  }
  auto proxy = std::make_shared<RecordingProxy>();
  Probe().CallStatic("flood", proxy, 2, 5000);
  // Holds everything printed since the VM started, so a warning caused by an earlier test fails
  // this one too.
  std::string out = VmOutput();
  EXPECT_EQ(out.find("JNI local refs"), std::string::npos) << out;
  EXPECT_EQ(out.find("WARNING in native method"), std::string::npos) << out;
}

TEST(JavaBridge, ProxiesTheJavaSideDropsAreReleased) {
  std::atomic<int> released{0};
  // The sink refers to the local counter, so it has to be removed before the test returns.
  JavaProxy::SetReleaseSink([&](std::shared_ptr<JavaProxy> p) { released++; });
  size_t before = JavaProxy::LiveCount();
  // Each shared_ptr here is a temporary, so after the call only what the bridge holds for Java
  // keeps the proxy alive.
  for (int i = 0; i < 20; ++i) Probe().CallStatic("values", std::make_shared<RecordingProxy>());
  EXPECT_GE(JavaProxy::LiveCount(), before + 20);
  // Garbage collection gives no promise on timing, so collect is repeated until 20 releases or ten
  // seconds.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (released < 20 && std::chrono::steady_clock::now() < end) Probe().CallStatic("collect");
  JavaProxy::SetReleaseSink(nullptr);
  // Proxies left by earlier tests may be released too, hence at least 20 here and at most the
  // former count below.
  EXPECT_GE(released.load(), 20);
  EXPECT_LE(JavaProxy::LiveCount(), before);
}

TEST(JavaBridge, NativeMethodSignaturesComeFromTheFunctionTypes) {
  struct Case {
    JNINativeMethod method;
    const char* signature;
  };
  const Case cases[] = {
      {NativeMethod("present0", &NativePresent), "(Ljava/lang/String;Ljava/lang/String;IIIII)Z"},
      {NativeMethod("remove0", &NativeRemove), "(Ljava/lang/String;)V"},
      {NativeMethod("mixed", &NativeMixed), "(FDZLjava/lang/Object;)J"},
      {NativeMethod("none", &NativeNone), "()Ljava/lang/String;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method.name);
    EXPECT_STREQ(c.method.signature, c.signature);
  }
  // The stand-in's advert manager declares these natives: the derived signatures are the ones it
  // has, and a function of other types does not register in their place.
  EXPECT_NO_THROW(Jvm::RegisterNatives("com.homestead.player.AdManager", {NativeMethod("present0", &NativePresent),
                                                                          NativeMethod("remove0", &NativeRemove)}));
  // The Java name exists but not with the signature derived from NativeMixed, so registration
  // finds no method and throws.
  EXPECT_THROW(Jvm::RegisterNatives("com.homestead.player.AdManager", {NativeMethod("remove0", &NativeMixed)}),
               JavaError);
}
