#pragma once
// Shared set-up of the SDK tests: one JVM with the stand-in, a private preference store, fast answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"
#include "engine/prefs/Prefs.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/sdk/SdkMain.h"
#include "game/sdk/SdkTasks.h"

namespace sdktest {

inline std::filesystem::path DataDir() {
  static auto dir = std::filesystem::temp_directory_path() / ("hs-sdk-" + std::to_string(::getpid()));
  return dir;
}

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::filesystem::create_directories(DataDir());
    eng::DesktopJvmSettings s;
    s.dataDir = DataDir().string();
    std::string err;
    ASSERT_TRUE(eng::StartDesktopJvm(s, &err)) << err;
    eng::Prefs::ConfigureShared({DataDir() / "prefs", {"sdklocal"}});
    SdkMain::CreateInstance();
  }
  void TearDown() override {
    // Answers still on their way may write there; let them finish, and never fail on leftovers.
    eng::JavaClass("com.homestead.standin.StandIn").CallStatic<bool>("waitIdle", int64_t{2000});
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
  }
};

inline eng::JavaClass StandIn() { return eng::JavaClass("com.homestead.standin.StandIn"); }
inline void Set(const std::string& k, const std::string& v) { StandIn().CallStatic("set", k, v); }
inline std::string LastCall(const std::string& method) { return StandIn().CallStatic<std::string>("lastCall", method); }
inline int CallCount(const std::string& method) { return StandIn().CallStatic<int32_t>("callCount", method); }

// Runs frames (one queue dispatch each) until `done` or two seconds pass.
inline bool PumpUntil(const std::function<bool()>& done, int maxMs = 2000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    DispatchSdkTasks();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Lets every scheduled answer arrive and be dispatched.
inline void Settle() {
  StandIn().CallStatic<bool>("waitIdle", int64_t{2000});
  for (int i = 0; i < 200; ++i) DispatchSdkTasks();
}

// Captures log lines while alive; Has("E:text") matches one whole error line.
class LogCapture {
 public:
  bool Has(const std::string& line) const {
    char level = line.empty() ? ' ' : line[0];
    std::string text = line.size() > 2 ? line.substr(2) : "";
    for (const auto& l : cap_.Lines()) {
      char got = l.level == eng::LogLevel::Error ? 'E' : l.level == eng::LogLevel::Warning ? 'W' : 'M';
      if (got == level && l.text == text) return true;
    }
    return false;
  }
  bool Contains(const std::string& part) const { return cap_.Contains(part); }

 private:
  eng::LogCapture cap_{true};
};

// Fresh stand-in settings, a known stored record and known facade facts for every test.
class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StandIn().CallStatic<bool>("waitIdle", int64_t{2000});
    Settle();
    StandIn().CallStatic("reset");
    Set("delay_ms", "1");
    Set("ad.load_ms", "1");
    Set("ad.auto_watch_ms", "5");
    auto& m = *SdkMain::Instance();
    m.sdkConfig.product_id = "10001";
    m.sdkConfig.WxAppId = "wx123";
    m.sdkConfig.AdEnable = true;
    m.sdkConfig.MaxLoad = 3;
    m.version = "1.0.0";
    m.queryID = "q1";
    m.isDebug = true;
    m.isLandscape = false;
    m.isInitOk = true;
    m.loginResult = nullptr;
    SdkDataSet r;
    r.id = "777";
    r.access_token = "tok";
    SdkLocalCacal::Instance()->SetSdkData(r);
  }
};

}  // namespace sdktest
