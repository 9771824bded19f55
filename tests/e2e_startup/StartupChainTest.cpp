// The whole start-up chain, headless: the real client against the real game server and the Java
// stand-in, from the first scene to the Game state, and its failure paths with their panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/HeadlessGame.h"
#include "support/LocalServerFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestDriver.h"
#include "engine/java/JavaClass.h"
#include "engine/java/SanitizerNotes.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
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
#include "game/net/HttpHeaders.h"
#include "game/net/login/NetDataManager.h"
#include "game/sdk/SdkMain.h"
#include "game/sdk/TaskQueue.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/UIManager.h"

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
  World() { ok = server.Start(hstest::LocalServerOptions("hs_e2e_startup", false), &error) && server.ConnectGame(&error); }
  const std::filesystem::path& dir() const { return server.Dir(); }
  std::string Events() const { return server.StandInEvents(); }
};

World& TheWorld() {
  static World w;
  return w;
}

void StandIn(const std::string& key, const std::string& value) { StandInSet(key, value); }

int StateId() {
  IState* s = StateMachine::Instance()->CurrentState();
  return s ? s->GetStateId() : -1;
}

// Index of `what` in `text` after position `from`, or npos.
size_t After(const std::string& text, const std::string& what, size_t from) {
  return from == std::string::npos ? std::string::npos : text.find(what, from);
}

class StartupChain : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = TheWorld();
    ASSERT_TRUE(w.ok) << w.error;
    ResetGame();
    std::string error;
    ASSERT_TRUE(hstest::StartHeadlessView(driver, eng::RenderBackend::None, &error)) << error;
  }
  void TearDown() override {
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
  StandIn("guest", "fail");
  StandIn("guest.status", "410001");
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; })) << "no retry box";
  EXPECT_EQ(Box()->content, "网络错误,请重试");
  EXPECT_EQ(Box()->title, "登录失败");
  EXPECT_EQ(Box()->btnstr, "重试");
  EXPECT_EQ(StateId(), 1);
  StandIn("guest", "success");
  Box()->OnAction();
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }));
  EXPECT_EQ(NetDataManager::Instance()->failTimes, 3);  // the server-login count is untouched
  EXPECT_FALSE(eng::Platform::QuitRequested());
}

TEST_F(StartupChain, GuestLoginRefusalsOfferOnlyQuitting) {
  struct Case {
    const char* status;
    const char* content;
  } cases[] = {{"401005", "设备已封禁"}, {"401006", "设备已封禁"}, {"400001", "游戏错误,请联系客服"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ResetGame();
    StandIn("guest", "fail");
    StandIn("guest.status", c.status);
    std::string error;
    ASSERT_NE(StartGame(&error), nullptr) << error;
    ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }));
    EXPECT_EQ(Box()->content, c.content);
    EXPECT_EQ(Box()->btnstr, "退出游戏");
    Box()->OnAction();
    EXPECT_TRUE(eng::Platform::QuitRequested());
    for (auto* root : std::vector<eng::SceneObject*>(eng::Scene::Current().Roots())) eng::SceneObject::Destroy(root);
    driver.Step(1);
  }
}

TEST_F(StartupChain, UnclassifiedGuestLoginFailureStillOffersARetry) {
  StandIn("guest", "fail");
  StandIn("guest.status", "999999");
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  ASSERT_TRUE(RunUntil([&] { return Box() != nullptr; }));
  EXPECT_EQ(Box()->content, "登录失败,请重试");
  EXPECT_EQ(Box()->btnstr, "重试");
  Box()->OnClose();
  EXPECT_TRUE(eng::Platform::QuitRequested());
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
    EXPECT_EQ(Box()->title, "登录失败");
    EXPECT_EQ(Box()->btnstr, "重新连接");
    EXPECT_EQ(NetDataManager::Instance()->failTimes, 3 - attempt);
    EXPECT_EQ(StateId(), 1);
    Box()->OnAction();
    driver.Step(2);
    EXPECT_EQ(eng::Platform::QuitRequested(), attempt == 3);
  }
}

TEST_F(StartupChain, FailedSdkStartKeepsTheSplashAndOffersReconnect) {
  StandIn("init3rd", "fail");
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  ASSERT_TRUE(RunUntil([&] { return BoxSays("网络异常,请重试"); }));
  EXPECT_EQ(Box()->btnstr, "重新连接");
  EXPECT_EQ(StateId(), 0);
  Box()->OnAction();  // still failing: offered again
  driver.Step(2);
  ASSERT_TRUE(RunUntil([&] { return BoxSays("网络异常,请重试"); }));
  EXPECT_EQ(StateId(), 0);
  StandIn("init3rd", "success");
  Box()->OnAction();
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }));
}

TEST_F(StartupChain, SplashAdvertThatNeverAnswersDoesNotHoldTheLogin) {
  eng::LogCapture log;
  StandIn("ad.fill", "timeout");
  StandIn("ad.timeout_ms", "600000");
  std::string error;
  ASSERT_NE(StartGame(&error), nullptr) << error;
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }, 30));
  EXPECT_TRUE(log.Contains("开屏广告拉取超时"));
  EXPECT_FALSE(NetDataManager::Instance()->isShowSplashAdv);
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
  EXPECT_EQ(Box()->title, "重新加载");
  EXPECT_EQ(Box()->btnstr, "退出游戏");
  EXPECT_EQ(DataManager::Instance()->PendingRequests(), 0u);
  Box()->OnAction();  // the same request again: refused again
  driver.Step(2);
  ASSERT_TRUE(RunUntil([&] { return BoxSays("游戏错误,请联系客服"); }, 10));
  EXPECT_EQ(delivered, 0);

  // A queued table refused meanwhile no longer holds the queue: the same box offers its retry too.
  auto task = std::make_shared<NetConfigTask<CNoSuchTableConfig>>("NoSuchTableConfig");
  TaskQueue::Instance()->PushTask(task);
  ASSERT_TRUE(RunUntil([&] { return task->count == 1 && DataManager::Instance()->PendingRequests() == 0; }, 10));
  driver.Step(5);
  Box()->OnAction();  // both retried: the queued one is sent again on its next poll
  ASSERT_TRUE(RunUntil([&] { return task->count == 2; }, 10));
  ASSERT_TRUE(
      RunUntil([&] { return BoxSays("游戏错误,请联系客服") && DataManager::Instance()->PendingRequests() == 0; }, 10));
  Box()->OnClose();
  EXPECT_TRUE(eng::Platform::QuitRequested());
}

}  // namespace
