#pragma once
// The real game, headless, against the real game server (development mode, own port and files)
// and the Java stand-in: one world per test process (a process has one VM), brought into the
// homestead once and then driven by the tests through its panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "BuildPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/core/GameHooks.h"
#include "game/core/launch/GameManager.h"
#include "game/net/HttpHeaders.h"
#include "game/scene/MainPanel.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LeaveAfterTests.h"
#include "support/LocalServerFixture.h"

namespace hstest {

namespace fs = std::filesystem;

class GameWorld {
 public:
  // The phone screen of this process's world; set before the first Get().
  static inline int screenWidth = kPhoneWidth, screenHeight = kPhoneHeight;

  static GameWorld& Get() {
    static GameWorld w;
    Built() = true;
    return w;
  }

  bool ok = false;
  std::string error;
  fs::path dir;
  eng::TestDriver driver{1.0 / 60};

  // Frames with a little real time each, so that the server and the stand-in can answer.
  bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
    return RunFramesUntil(driver, done, seconds);
  }
  void RunFrames(int frames) { hstest::RunFrames(driver, frames); }

  template <class T>
  T* WaitPanel(double seconds = 10) {
    T* p = nullptr;
    RunUntil([&] { return (p = UIManager::Instance()->GetUI<T>()) != nullptr; }, seconds);
    return p;
  }
  bool WaitClosed(const std::string& name, double seconds = 10) {
    return RunUntil([&] { return UIManager::Instance()->GetUI(name) == nullptr; }, seconds);
  }
  // Closes every panel but the main panel and the tips layer.
  void CloseExtraPanels() {
    UIManager::Instance()->CloseAbove(UIControl::EUItype::UI);
    RunFrames(3);
  }

  void StandIn(const std::string& key, const std::string& value) { StandInSet(key, value); }
  int CallCount(const std::string& method) { return StandInCallCount(method); }
  std::string Events() const { return server.StandInEvents(); }
  size_t EventCount(const std::string& name) const { return server.StandInEventCount(name); }
  // Analytics lines of the stand-in that carry every one of `parts`.
  size_t EventLines(std::initializer_list<std::string> parts) const {
    size_t n = 0;
    std::istringstream in(Events());
    for (std::string line; std::getline(in, line);) {
      bool all = true;
      for (const auto& p : parts) all = all && line.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }

  // A tap at a screen point: press, a frame, release, a frame.
  void TapScreen(eng::Point2 screen) { TapAt(driver, screen); }
  // A tap on the centre of a UI node, where the player would put a finger.
  bool Tap(eng::SceneObject* node) {
    if (!node || !eng::RectOf(node)) return false;
    TapAt(driver, ScreenPointOf(node));
    return true;
  }
  template <class T>
  bool Tap(const eng::Ref<T>& c) {
    return c && Tap(c->Owner());
  }

  // Toasts waiting or on screen.
  std::vector<std::string> Tips() { return ToastTexts(); }
  bool TipShown(const std::string& text) {
    for (const auto& t : Tips())
      if (t == text) return true;
    return false;
  }

  std::string Uid() const {
    const std::string* id = HttpHeaders::Get("userId");
    return id ? *id : "";
  }
  // A development endpoint of the server; the answer's data (an empty object on failure).
  nlohmann::json Dev(const char* method, const std::string& path, const nlohmann::json& body = nullptr) {
    std::string error;
    nlohmann::json out = server.Call(path, body, &error);
    if (!out.is_null()) return out;
    ADD_FAILURE() << method << " " << path << ": " << error;
    return nlohmann::json::object();
  }
  nlohmann::json Player() { return Dev("GET", "/dev/player?uid=" + Uid()); }
  void AdvanceServerClock(int seconds) { Dev("POST", "/dev/clock", {{"advance_seconds", seconds}}); }

  // A PNG of the screen as it is now, under the build folder.
  void Screenshot(const std::string& name, const std::string& folder = "production") {
    const fs::path out = fs::path(HS_BINARY_DIR) / "screenshots" / folder;
    fs::create_directories(out);
    std::string e;
    eng::View::WaitForDecodes();
    driver.Step(2);
    if (!eng::View::SaveScreenshot((out / (name + ".png")).string(), &e))
      ADD_FAILURE() << "screenshot " << name << ": " << e;
  }

  ~GameWorld() { Shutdown(); }

  // Stops the server and removes the data folder; safe to call twice.
  void Shutdown() { server.Stop(); }

  // True once Get() has built the world in this process.
  static bool& Built() {
    static bool built = false;
    return built;
  }

 private:
  GameWorld() {
    LocalServerOptions options("hs_production");
    options.standIn = "delay_ms=1\nad.fill=success\nad.load_ms=1\nad.timeout_ms=1\nad.auto_watch_ms=1\n";
    if (!server.Start(options, &error) || !server.ConnectGame(&error)) return;
    dir = server.Dir();
    // A real-time bound only: on a busy shared machine the VM, the server and the start-up tables
    // can take well over a minute; a start that hangs is still caught.
    if (!StartHeadlessGame(driver, eng::RenderBackend::Offscreen, &error, 180, screenWidth, screenHeight)) return;
    // Thousands of frames per test: draw only the screenshots.
    eng::View::SetDrawEveryFrame(false);
    // The first plot list and the player record are in.
    RunUntil([] { return GameManager::Instance()->UserData->uid != 0; }, 10);
    // A new player starts the tutorial; these tests play without it, as a player who skips it.
    if (!HS_WHITE_PACK && !SkipTutorial(driver)) {
      error = "the new player's tutorial did not start or could not be skipped";
      return;
    }
    RunFrames(30);
    ok = true;
  }

  LocalServerFixture server;
};

// A test on the shared world: it starts and ends on the homestead with no other panel open, with
// adverts that fill.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.ok) << w.error;
    w.CloseExtraPanels();
    w.StandIn("ad.fill", "success");
  }
  void TearDown() override { w.CloseExtraPanels(); }

  GameWorld& w = GameWorld::Get();
};

// Clicks a button as a tap would: only when it is on screen and can be pressed.
inline bool Click(eng::Button* b) {
  if (!b || !b->Owner()->ActiveInHierarchy() || !b->IsInteractable()) return false;
  b->onClick.Invoke();
  return true;
}

// Once the tests are done, stop the server, then leave (see LeaveAfterTests).
inline ::testing::Environment* const kLeaveAfterTests = ::testing::AddGlobalTestEnvironment(new LeaveAfterTests([] {
  if (GameWorld::Built()) GameWorld::Get().Shutdown();
}));

// A phone screen's size in pixels.
struct ScreenShape {
  int w, h;
};

// A test run once per screen shape in the world of that shape (ctest runs each shape in its own
// process), with adverts that fill and no panel left open from the test before.
class ShapedWorldTest : public ::testing::TestWithParam<ScreenShape> {
 protected:
  void SetUp() override {
    if (GameWorld::Built() && (GameWorld::screenWidth != GetParam().w || GameWorld::screenHeight != GetParam().h))
      GTEST_SKIP() << "this process already runs the game on another screen; ctest runs each shape alone";
    GameWorld::screenWidth = GetParam().w;
    GameWorld::screenHeight = GetParam().h;
    w = &GameWorld::Get();
    ASSERT_TRUE(w->ok) << w->error;
    w->CloseExtraPanels();
    w->StandIn("ad.fill", "success");
  }
  void TearDown() override {
    if (w) w->CloseExtraPanels();
  }
  std::string Size() const { return std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h); }

  GameWorld* w = nullptr;
};

}  // namespace hstest
