// The whole start-up chain, headless: the real client against the real game server and the Java
// stand-in, from the first scene to the Game state, and its failure paths with their panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "BuildPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/java/JavaClass.h"
#include "engine/java/SanitizerNotes.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/config/ConfigTables.h"
#include "game/config/loader/DataManager.h"
#include "game/config/loader/NetConfigTask.h"
#include "game/core/EventManager.h"
#include "game/core/StateMachine.h"
#include "game/core/Timer.h"
#include "game/core/launch/GameBoot.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/launch/NetErrorPanel.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/login/NetCheckManager.h"
#include "game/net/login/NetDataManager.h"
#include "game/sdk/SdkMain.h"
#include "game/sdk/TaskQueue.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LeaveAfterTests.h"
#include "support/LocalServerFixture.h"

namespace fs = std::filesystem;

// A table the server does not have: it refuses it.
HS_CONFIG_TABLE(CNoSuchTableConfig, NoSuchTableConfig, AdvertInfo, ad_name)

namespace {

using hstest::StandInSet;

// One server, one stand-in VM and one data folder for the whole suite (a process has one VM).
struct World {
  hstest::LocalServerFixture server;
  bool ok = false;
  std::string error;
  World() {
    ok = server.Start(hstest::LocalServerOptions("hs_e2e_startup", false), &error) && server.ConnectGame(&error);
  }
  const std::filesystem::path& dir() const { return server.Dir(); }
  std::string Events() const { return server.StandInEvents(); }
};

World* gWorld = nullptr;
World& TheWorld() {
  if (!gWorld) gWorld = new World();
  return *gWorld;
}

// The VM's threads outlive static destruction (the VM's own statics go with it): once the tests are
// done, stop the server, then leave.
::testing::Environment* const kLeaveAfterTests = ::testing::AddGlobalTestEnvironment(new hstest::LeaveAfterTests([] {
  if (gWorld) gWorld->server.Stop();
}));

void StandIn(const std::string& key, const std::string& value) { StandInSet(key, value); }

int StateId() {
  IState* s = StateMachine::Instance()->CurrentState();
  return s ? s->GetStateId() : -1;
}

// Index of `what` in `text` after position `from`, or npos.
size_t After(const std::string& text, const std::string& what, size_t from) {
  return from == std::string::npos ? std::string::npos : text.find(what, from);
}

// Points the game at a server whose host name does not resolve, for one test.
struct UnresolvableServer {
  AppConfig saved = AppConfig::Get();
  UnresolvableServer() {
    AppConfig c = saved;
    c.uri = "no-such-host.invalid:8443";
    AppConfig::Use(c);
  }
  ~UnresolvableServer() { AppConfig::Use(saved); }
};

class StartupChain : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = TheWorld();
    ASSERT_TRUE(w.ok) << w.error;
    ResetGame();
    StartView(hstest::kPhoneWidth, hstest::kPhoneHeight);
  }
  // Offscreen, so that every failure panel can be kept as a screenshot; only the shots are drawn.
  void StartView(int width, int height) {
    std::string error;
    ASSERT_TRUE(hstest::StartHeadlessView(driver, eng::RenderBackend::Offscreen, &error, width, height)) << error;
    eng::View::SetDrawEveryFrame(false);
  }
  void TearDown() override {
    NetCheckManager::urlOverride.clear();
    eng::View::Stop();
    ResetGame();
  }

  // Every run of the chain starts from nothing: the plain singletons and tables of the last run go.
  static void ResetGame() {
    hstest::ResetGameForTests();
    hstest::StandInReset();
  }

  CommonTipsPanel* Box() { return UIManager::Instance()->GetUI<CommonTipsPanel>(); }
  bool BoxSays(const std::string& content) { return Box() && Box()->content == content; }

  // Loads finished and the opening animation over, so a screenshot shows what the player reads.
  void Settle() {
    for (int round = 0; round < 50 && !eng::View::LoadsIdle(); ++round) {
      eng::View::WaitForDecodes();
      driver.Step(1);
    }
    hstest::RunFrames(driver, 30);
  }

  // The screen as PNG under the build folder, for review: screenshots/startup/<name>.png.
  void Shot(const std::string& name) {
    const fs::path dir = fs::path(HS_BINARY_DIR) / "screenshots" / "startup";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(eng::View::SaveScreenshot((dir / (name + ".png")).string(), &error)) << error;
  }

  // The message box as the player sees it: the texts its widgets show and both buttons on screen;
  // then a screenshot.
  void ExpectBoxOnScreen(const std::string& shot, const std::string& content, const std::string& title,
                         const std::string& button) {
    Settle();
    ASSERT_NE(Box(), nullptr) << shot;
    CommonTipsPanelCtrl* c = Box()->mCtrl;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->content_txt->GetText(), content);
    EXPECT_EQ(c->title_txt->GetText(), title);
    EXPECT_EQ(c->btn_txt->GetText(), button);
    EXPECT_TRUE(c->makeNow_btn->Owner()->ActiveInHierarchy());
    EXPECT_TRUE(c->close_btn->Owner()->ActiveInHierarchy());
    Shot(shot);
  }

  // The view again on another phone shape, after the game of the last run is gone.
  void RestartOn(int width, int height) {
    for (auto* root : std::vector<eng::SceneObject*>(eng::Scene::Current().Roots())) eng::SceneObject::Destroy(root);
    driver.Step(1);
    eng::View::Stop();
    ResetGame();
    StartView(width, height);
  }

  NetErrorPanel* NetError() { return UIManager::Instance()->GetUI<NetErrorPanel>(); }

  // The server's host name cannot be resolved: the probe's panel comes within 5 seconds, over
  // whatever the start-up shows; both its buttons close it and it comes back while the name fails.
  // The start-up's own failure (its tables cannot be fetched) opens the reload box; the probe checks
  // a name that resolves until that box is up, so that its panel opens above the box. Otherwise
  // which of the two came last (and takes the taps) would depend on which lookup failed first.
  void ExpectNetErrorPanelComesBack(const std::string& shot) {
    UnresolvableServer unresolvable;
    NetCheckManager::urlOverride = TheWorld().server.Host();
    std::string error;
    ASSERT_NE(StartGame(&error), nullptr) << error;
    ASSERT_TRUE(RunUntil([&] { return BoxSays("游戏错误,请联系客服"); })) << "no reload box";
    EXPECT_EQ(NetError(), nullptr);
    NetCheckManager::urlOverride.clear();  // the probe checks the unresolvable server again
    ASSERT_TRUE(RunUntil([&] { return NetError() != nullptr; })) << "no network error panel";
    Settle();
    ASSERT_NE(NetError()->mCtrl, nullptr);
    Shot(shot);
    for (bool confirm : {true, false}) {
      SCOPED_TRACE(confirm ? "confirm" : "close");
      NetErrorPanelCtrl* c = NetError()->mCtrl;
      ASSERT_TRUE(hstest::TapWidget(driver, (confirm ? c->confirm_btn : c->close_btn)->Owner(), 2));
      EXPECT_EQ(NetError(), nullptr);
      ASSERT_TRUE(RunUntil([&] { return NetError() != nullptr; })) << "the panel did not come back";
      Settle();
    }
    EXPECT_FALSE(eng::Platform::QuitRequested());
  }

  // The guest login fails with a network error: the box offers a retry.
  void ExpectGuestNetworkErrorBox(const std::string& shot) {
    StandIn("guest", "fail");
    StandIn("guest.status", "410001");
    std::string error;
    ASSERT_NE(StartGame(&error), nullptr) << error;
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; })) << "no retry box";
    ExpectBoxOnScreen(shot, "网络错误,请重试", "登录失败", "重试");
  }

  // Presses a box button where the player's finger would: through the screen, not the handler,
  // once the box has opened (its opening animation shields it from taps).
  void TapBox(bool action) {
    Settle();
    ASSERT_NE(Box(), nullptr);
    eng::Button* b = action ? Box()->mCtrl->makeNow_btn.Get() : Box()->mCtrl->close_btn.Get();
    ASSERT_TRUE(hstest::TapWidget(driver, b->Owner()));
  }

  // Frames with a little real time each, so that the server and the stand-in can answer.
  bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
    return hstest::RunFramesUntil(driver, done, seconds);
  }

  eng::TestDriver driver{1.0 / 60};
};

TEST_F(StartupChain, ReachesTheGameThroughEveryStepInOrder) {
  eng::LogCapture log;
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  EXPECT_EQ(StateId(), 0);  // Splash, entered inside the first scene's creation
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; })) << "stuck in state " << StateId();

  // Log lines of the chain, in order.
  std::string lines;
  for (const auto& l : log.Lines()) lines += l.text + "\n";
  size_t at = After(lines, "游客登录", 0);
  at = After(lines, "风控游客登陆成功", at);
  at = After(lines, "开屏广告", at);
  at = After(lines, "userId , ", at);
  at = After(lines, "登录成功", at);
  EXPECT_NE(at, std::string::npos) << lines;
  EXPECT_EQ(lines.find("Bearer "), std::string::npos) << "the session token must not be logged";

  // The session token from the server rides on every later request.
  const std::string* auth = HttpHeaders::Get("Authorization");
  ASSERT_NE(auth, nullptr);
  EXPECT_EQ(auth->rfind("Bearer ", 0), 0u);
  EXPECT_EQ(*HttpHeaders::Get("userId"), NetDataManager::Instance()->tLoginJsonData.id);

  // The game entry's requests are answered with the session: the player record arrives.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("刷新货币"); }, 10));
  EXPECT_TRUE(GameManager::Instance()->LoginSuccess);

  // SDK milestones reach the stand-in in order.
  ASSERT_TRUE(RunUntil([] { return TheWorld().Events().find("InternalGameLogin") != std::string::npos; }, 5));
  const std::string events = TheWorld().Events();
  size_t e = After(events, "InternalGameConfig", 0);
  e = After(events, "InternalSdkLogin", e);
  e = After(events, "user_first_visitor_login", e);
  e = After(events, "InternalGameLogin", e);
  EXPECT_NE(e, std::string::npos) << events;
  EXPECT_EQ(eng::Prefs::Shared().GetString("FirstLogin"), "true");
}

TEST_F(StartupChain, GuestLoginNetworkErrorOffersARetryThatStartsOver) {
  ASSERT_NO_FATAL_FAILURE(ExpectGuestNetworkErrorBox("guest_net_error"));
  EXPECT_EQ(StateId(), 1);
  StandIn("guest", "success");
  TapBox(true);
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }));
  EXPECT_EQ(NetDataManager::Instance()->failTimes, 3);  // the server-login count is untouched
  EXPECT_FALSE(eng::Platform::QuitRequested());
}

TEST_F(StartupChain, GuestLoginRefusalsOfferOnlyQuitting) {
  struct Case {
    const char* shot;
    const char* status;
    const char* content;
  } cases[] = {{"guest_user_banned", "401005", "设备已封禁"},
               {"guest_device_banned", "401006", "设备已封禁"},
               {"guest_config_error", "400001", "游戏错误,请联系客服"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ResetGame();
    StandIn("guest", "fail");
    StandIn("guest.status", c.status);
    std::string error;
    ASSERT_NE(StartGame(&error), nullptr) << error;
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }));
    ExpectBoxOnScreen(c.shot, c.content, "登录失败", "退出游戏");
    TapBox(true);
    EXPECT_TRUE(eng::Platform::QuitRequested());
    for (auto* root : std::vector<eng::SceneObject*>(eng::Scene::Current().Roots())) eng::SceneObject::Destroy(root);
    driver.Step(1);
  }
}

// An unknown status, or none at all, still ends in the retry box.
TEST_F(StartupChain, UnclassifiedGuestLoginFailureStillOffersARetry) {
  for (const char* status : {"999999", "none"}) {
    SCOPED_TRACE(status);
    ResetGame();
    StandIn("guest", "fail");
    StandIn("guest.status", status);
    std::string error;
    ASSERT_NE(StartGame(&error), nullptr) << error;
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }));
    ExpectBoxOnScreen(std::string("guest_unclassified") + (std::string(status) == "none" ? "_no_status" : ""),
                      "登录失败,请重试", "登录失败", "重试");
    TapBox(false);
    EXPECT_TRUE(eng::Platform::QuitRequested());
    for (auto* root : std::vector<eng::SceneObject*>(eng::Scene::Current().Roots())) eng::SceneObject::Destroy(root);
    driver.Step(1);
  }
}

TEST_F(StartupChain, RefusedServerLoginRetriesTwiceThenQuits) {
  // A token the server cannot verify: the server refuses every login.
  const fs::path wrong = TheWorld().dir() / "wrong-token.key";
  std::ofstream(wrong) << "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n";
  StandIn("token.secret_file", wrong.string());
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(RunUntil([&] { return BoxSays("登陆失败,请重试"); })) << "no retry box";
    ExpectBoxOnScreen("server_login_refused_" + std::to_string(attempt), "登陆失败,请重试", "登录失败", "重新连接");
    EXPECT_EQ(NetDataManager::Instance()->failTimes, 3 - attempt);
    EXPECT_EQ(StateId(), 1);
    TapBox(true);
    driver.Step(2);
    EXPECT_EQ(eng::Platform::QuitRequested(), attempt == 3);
  }
  const std::vector<std::string> toasts = hstest::ToastTexts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "登录失败3次,退出游戏"), toasts.end());
  hstest::RunFrames(driver, 20);  // the toast has risen into view
  Shot("server_login_quit");
}

TEST_F(StartupChain, FailedSdkStartKeepsTheSplashAndOffersReconnect) {
  StandIn("init3rd", "fail");
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  ASSERT_TRUE(RunUntil([&] { return BoxSays("网络异常,请重试"); }));
  ExpectBoxOnScreen("sdk_start_failed", "网络异常,请重试", "登录失败", "重新连接");
  EXPECT_EQ(StateId(), 0);
  TapBox(true);  // still failing: offered again
  driver.Step(2);
  ASSERT_TRUE(RunUntil([&] { return BoxSays("网络异常,请重试"); }));
  EXPECT_EQ(StateId(), 0);
  StandIn("init3rd", "success");
  TapBox(true);
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }));
}

// A risk-control start that keeps failing is retried with growing pauses, a bounded number of
// times, then the player is asked; the box's button starts it again.
TEST_F(StartupChain, FailingRiskControlStartIsRetriedPacedThenOffersReconnect) {
  StandIn("risk", "fail");
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  ASSERT_TRUE(RunUntil([&] { return BoxSays("网络异常,请重试"); }, 30));
  EXPECT_EQ(hstest::StandInCallCount("init"), 6);  // the first and five retries
  EXPECT_EQ(StateId(), 1);
  StandIn("risk", "success");
  TapBox(true);
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }));
}

TEST_F(StartupChain, SplashAdvertThatNeverAnswersDoesNotHoldTheLogin) {
  eng::LogCapture log;
  StandIn("ad.fill", "timeout");
  StandIn("ad.timeout_ms", "600000");
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  // While the advert is awaited the player sees the full loading bar, and nothing to press.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("开屏广告"); }));
  hstest::RunFrames(driver, 120);
  EXPECT_EQ(StateId(), 1);
  EXPECT_EQ(Box(), nullptr);
  Shot("splash_advert_wait");
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }, 30));
  EXPECT_TRUE(log.Contains("开屏广告拉取超时"));
  EXPECT_FALSE(NetDataManager::Instance()->isShowSplashAdv);
}

TEST_F(StartupChain, UnresolvableServerNameShowsTheNetworkErrorPanel) {
  ASSERT_NO_FATAL_FAILURE(ExpectNetErrorPanelComesBack("net_error"));
}

// The panels a player meets most, on a tall phone: the guest login's retry box and the probe's panel.
TEST_F(StartupChain, FailurePanelsOnATallPhone) {
  ASSERT_NO_FATAL_FAILURE(RestartOn(1080, 2400));
  ASSERT_NO_FATAL_FAILURE(ExpectGuestNetworkErrorBox("guest_net_error_1080x2400"));
  ASSERT_NO_FATAL_FAILURE(RestartOn(1080, 2400));
  ASSERT_NO_FATAL_FAILURE(ExpectNetErrorPanelComesBack("net_error_1080x2400"));
}

TEST_F(StartupChain, PlainEditionSkipsTheAdvertAndTheToolPanel) {
  eng::LogCapture log;
  Launcher::scenePlainEdition = true;
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  EXPECT_TRUE(Launcher::IsWhitePack());
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }));
  driver.Step(5);
  EXPECT_FALSE(log.Contains("开屏广告"));
  EXPECT_EQ(UIManager::Instance()->FindGroup("ToolUI"), nullptr);
}

TEST_F(StartupChain, RefusedTableOffersTheReloadBoxDirectlyAndFromTheQueue) {
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }));
  driver.Step(5);
  int delivered = 0;
  DataManager::Instance()->GetGameConfig<CNoSuchTableConfig>([&](const CNoSuchTableConfig&) { ++delivered; });
  ASSERT_TRUE(RunUntil([&] { return BoxSays("游戏错误,请联系客服"); }, 10));
  ExpectBoxOnScreen("table_refused", "游戏错误,请联系客服", "重新加载", "退出游戏");
  EXPECT_EQ(DataManager::Instance()->PendingRequests(), 0u);
  TapBox(true);  // the same request again: refused again
  driver.Step(2);
  ASSERT_TRUE(RunUntil([&] { return BoxSays("游戏错误,请联系客服"); }, 10));
  EXPECT_EQ(delivered, 0);

  // A queued table refused meanwhile no longer holds the queue: the same box offers its retry too.
  auto task = std::make_shared<NetConfigTask<CNoSuchTableConfig>>("NoSuchTableConfig");
  TaskQueue::Instance()->PushTask(task);
  ASSERT_TRUE(RunUntil([&] { return task->count == 1 && DataManager::Instance()->PendingRequests() == 0; }, 10));
  driver.Step(5);
  ExpectBoxOnScreen("table_refused_queued", "游戏错误,请联系客服", "重新加载", "退出游戏");
  TapBox(true);  // both retried: the queued one is sent again on its next poll
  ASSERT_TRUE(RunUntil([&] { return task->count == 2; }, 10));
  ASSERT_TRUE(
      RunUntil([&] { return BoxSays("游戏错误,请联系客服") && DataManager::Instance()->PendingRequests() == 0; }, 10));
  TapBox(false);
  EXPECT_TRUE(eng::Platform::QuitRequested());
}

}  // namespace
