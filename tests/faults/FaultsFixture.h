#pragma once
// The real game against the real server and the Java stand-in, with a proxy between them that
// breaks answers: one server, VM and proxy per test process; each test starts the game afresh.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/java/SanitizerNotes.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/View.h"
#include "fault_proxy/FaultProxy.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/StateMachine.h"
#include "game/core/launch/GameBoot.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/NetErrorPanel.h"
#include "game/guide/GuideModule.h"
#include "game/net/AppConfig.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/login/NetDataManager.h"
#include "game/scene/SceneModule.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LeaveAfterTests.h"
#include "support/LocalServerFixture.h"

namespace hstest {

// One server, one stand-in VM and one proxy in front of the server for the whole suite.
struct World {
  LocalServerFixture server;
  std::unique_ptr<FaultProxy> proxy;
  bool ok = false;
  std::string error;
  World() {
    ok = server.Start(LocalServerOptions("hs_faults", true), &error) && server.ConnectGame(&error);
    if (ok) proxy = std::make_unique<FaultProxy>(server.Host(), server.CaFile());
  }
};

inline World* gWorld = nullptr;
inline World& TheWorld() {
  if (!gWorld) gWorld = new World();
  return *gWorld;
}

// The VM's threads outlive static destruction (the VM's own statics go with it): once the tests are
// done, stop the proxy and the server, then leave.
inline ::testing::Environment* const kLeaveAfterTests = ::testing::AddGlobalTestEnvironment(new LeaveAfterTests([] {
  if (!gWorld) return;
  gWorld->proxy.reset();
  gWorld->server.Stop();
}));

inline int StateId() {
  IState* s = StateMachine::Instance()->CurrentState();
  return s ? s->GetStateId() : -1;
}

// Faults for the requests whose method and path match, all others passed through.
inline FaultProxy::Rule On(std::string method, std::string path, Fault fault, int times = -1) {
  auto left = std::make_shared<std::atomic<int>>(times);
  return [=](const SeenRequest& r) -> std::optional<Fault> {
    if (r.method != method || r.path != path) return std::nullopt;
    if (times >= 0 && left->fetch_sub(1) <= 0) return std::nullopt;
    return fault;
  };
}

// A table request for `table`.
inline FaultProxy::Rule OnTable(std::string table, Fault fault) {
  return [=](const SeenRequest& r) -> std::optional<Fault> {
    if (r.cls != PathClass::Tables || r.body.find("\"" + table + "\"") == std::string::npos) return std::nullopt;
    return fault;
  };
}

class FaultsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = TheWorld();
    ASSERT_TRUE(w.ok) << w.error;
    proxy().ClearRule();
    proxy().ClearSeen();
    ResetGameForTests();
    StandInReset();
    std::string error;
    ASSERT_TRUE(StartHeadlessView(driver, eng::RenderBackend::None, &error)) << error;
  }
  void TearDown() override {
    proxy().ClearRule();
    for (auto* root : std::vector<eng::SceneObject*>(eng::Scene::Current().Roots())) eng::SceneObject::Destroy(root);
    driver.Step(1);
    eng::View::Stop();
    ResetGameForTests();
    StandInReset();
  }

  FaultProxy& proxy() { return *TheWorld().proxy; }

  // The game from its first scene, talking to the proxy.
  void StartGame() {
    eng::Platform::ResetQuitForTest();
    eng::Prefs::Shared().DeleteAll();
    AppConfig c = AppConfig::Get();
    c.uri = proxy().Host();
    c.caFile = proxy().CaFile();
    AppConfig::Use(c);
    RegisterHomestead();
    RegisterGuide();
    std::string error;
    ASSERT_NE(::StartGame(&error), nullptr) << error;
  }
  void StartInHomestead() {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(RunUntil(InHomestead, 40)) << "state " << StateId();
    ASSERT_TRUE(RunUntil([] { return !UIManager::Instance()->FindGroup("SplashPanel"); }, 20));
  }

  bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
    return RunFramesUntil(driver, done, seconds);
  }
  // `seconds` of game time in frames of 1/60 s, with the real pauses the server needs.
  void RunGameSeconds(double seconds) { RunFrames(driver, static_cast<int>(seconds * 60)); }
  // The same in frames of a tenth of a second, for long waits.
  void RunCoarseSeconds(double seconds) { RunFrames(driver, static_cast<int>(seconds * 10), 0.1); }

  CommonTipsPanel* Box() { return UIManager::Instance()->GetUI<CommonTipsPanel>(); }
  bool BoxSays(const std::string& content) { return Box() && Box()->content == content; }
  bool NetErrorShown() { return UIManager::Instance()->FindGroup(NetErrorPanel::kPanelName) != nullptr; }

  // Presses a box button through the screen once its opening animation is over.
  void TapBox(bool action) {
    RunFrames(driver, 40);
    ASSERT_NE(Box(), nullptr);
    eng::Button* b = action ? Box()->mCtrl->makeNow_btn.Get() : Box()->mCtrl->close_btn.Get();
    ASSERT_TRUE(TapWidget(driver, b->Owner()));
  }

  void CloseNetError() {
    hstest::RunFrames(driver, 40);
    auto* panel = UIManager::Instance()->GetUI<NetErrorPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(hstest::TapWidget(driver, panel->mCtrl->close_btn->Owner(), 2));
  }

  // The balances on screen are the stored ones once the player record has been asked for again.
  void ExpectScreenAgreesWithServer() {
    const std::string uid = NetDataManager::Instance()->tLoginJsonData.id;
    const nlohmann::json stored = TheWorld().server.Player(uid);
    ASSERT_TRUE(stored.is_object()) << "no stored player " << uid;
    GameManager::Instance()->UpdateUserdata(nullptr);
    EXPECT_TRUE(RunUntil(
        [&] {
          const UserDataResponse& u = *GameManager::Instance()->UserData;
          return u.reward == stored["reward"] && u.copper_coin == stored["copper_coin"] && u.golden == stored["golden"];
        },
        10))
        << stored.dump();
  }

  eng::TestDriver driver{1.0 / 60};
};

}  // namespace hstest
