// The SDK test console on its own template against the stand-in: the automatic run with outcomes
// set per function, every button with its logged lines, and the on-screen log.
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "../engine_view/TestView.h"
#include "../sdk/SdkFixture.h"
#include "../support/LeaveAfterTests.h"
#include "BuildPaths.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"
#include "game/sdk/AdLoader.h"
#include "game/sdk/AdService.h"
#include "game/sdk/TaskQueue.h"
#include "game/sdkconsole/FunctionTest.h"
#include "game/sdkconsole/LoggerView.h"
#include "game/sdkconsole/SampleTest.h"
#include "game/sdkconsole/SdkConsoleModule.h"
#include "game/sdkconsole/TestPlacements.h"

using namespace sdktest;

static const auto* const kLeave = ::testing::AddGlobalTestEnvironment(new hstest::LeaveAfterTests(nullptr));
// Environments are set up in the order they are registered and torn down in reverse, so the JVM
// environment finishes before the one above is torn down.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

namespace {

// Holds one console per test. The pointers belong to the scene under root and are dead once
// TearDown destroys it.
class Console : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    AdLoader::Instance()->ClearForTest();  // no placement loaded by an earlier test
    Set("account.delete", "local");        // no game server here
    Set("withdraw", "success");
    std::string error;
    root = hstest::StartTestView(driver, eng::RenderBackend::Offscreen, 750, 1624, &error);
    ASSERT_NE(root, nullptr) << error;
    root->GetComponent<eng::Canvas>()->referenceResolution = {750, 1624};
    // One dispatch per frame means one queued answer per frame, so five waiting answers need five
    // frames.
    hook = driver.GetEngine().AddPhaseHook(eng::Phase::Update, [] { DispatchSdkTasks(); });
    // Registration precedes instantiation, since the template carries the console's components,
    // looked up by node name below.
    RegisterSdkConsole();
    console = eng::AssetLoader::InstantiateNow("SdkConsole", root, &error);
    ASSERT_NE(console, nullptr) << error;
    run = eng::Binder::FindNode(console, "FunctionTest")->GetComponent<FunctionTest>();
    sample = eng::Binder::FindNode(console, "SampleTest")->GetComponent<SampleTest>();
    ASSERT_TRUE(run && sample);
    Frames(3);  // Start() of every component
    ASSERT_NE(LoggerView::Instance(), nullptr);
  }
  void TearDown() override {
    // A run still waiting (an advert nobody closes) goes with its queue.
    OnceTaskQueue::DestroyInstance();
    eng::SceneObject::Destroy(root);
    // Steps one more frame after Destroy while hook and view still exist; only then are they taken
    // down.
    driver.Step(1);
    driver.GetEngine().RemovePhaseHook(hook);
    eng::View::Stop();
  }
  // Steps n frames of 1/60 s test time. The sleep after each gives the Java threads real time to
  // answer, so 60 frames are a second for the console but may take only some 20 ms.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      driver.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  // Frames of test time (answers arrive in real time) until `done`, for up to ten real seconds.
  bool RunUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the clock and before a frame, so one that already holds costs
    // no test time. While waiting, test time can run far ahead: with 300 µs per frame, ten real
    // seconds allow up to about 33,000 frames, or nine minutes.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
    }
    return true;
  }
  // Gives null for an unknown name. The tests dereference the result directly, so the names they
  // use must match the console's rows exactly.
  NorvRToggleEx* Row(const std::string& name) {
    for (auto& [n, row] : run->Rows())
      if (n == name) return row;
    return nullptr;
  }
  // Matches the whole text, including spaces at either end. A new line becomes a row only during a
  // frame, which is why callers mostly wrap this in RunUntil.
  bool Logged(const std::string& text) {
    for (const auto& r : LoggerView::Instance()->Rows())
      if (r.text == text) return true;
    return false;
  }
  // Each Step(1) is 1/60 s, so a wait of s seconds in test time is written as Step(60 * s).
  eng::TestDriver driver{1.0 / 60};
  eng::Engine::HookId hook = 0;
  eng::SceneObject* root = nullptr;
  eng::SceneObject* console = nullptr;
  FunctionTest* run = nullptr;
  SampleTest* sample = nullptr;
};

TEST(TestPlacements, FourIdsOfPAndThirteenHexDigits) {
  AdParamList list;
  std::string error;
  ASSERT_TRUE(sdkconsole::LoadTestPlacements(&list, &error)) << error;
  // An assertion, not an expectation, because the loop below indexes four entries.
  ASSERT_EQ(list.list.size(), 4u);
  const char* kinds[] = {"开屏", "激励视频", "原生", "插屏"};
  const char* scenes[] = {"开屏测试", "激励视频测试", "原生测试", "插屏测试"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(sdkconsole::IsTestPlacementId(list.list[i].GetAdId())) << list.list[i].GetAdId();
    EXPECT_EQ(list.list[i].GetAD_Type(), kinds[i]);
    EXPECT_EQ(list.list[i].GetAD_SceneName(), scenes[i]);
  }
  struct Case {
    const char* id;
    bool ok;
  };
  // Each refused id breaks one rule: capital hex digits, a first letter other than p, 12 digits,
  // 14 digits, and a g among 13.
  for (const Case& c : {Case{"p0123456789abc", true}, Case{"p0123456789ABC", false}, Case{"q0123456789abc", false},
                        Case{"p0123456789ab", false}, Case{"p0123456789abcd", false}, Case{"p0123456789abg", false}})
    EXPECT_EQ(sdkconsole::IsTestPlacementId(c.id), c.ok) << c.id;
}

// Outcomes set per function: each row shows its own, and a failed partner-SDK init does not stop
// the run. The feed advert never reports and is closed after 30 s of test time.
TEST_F(Console, TheAutomaticRunGoesThroughEveryFunctionInOrder) {
  Set("init3rd", "fail");
  Set("auth", "cancel");
  Set("anti", "fail");
  Set("page.help", "fail");
  AdParamList list = sdkconsole::TestPlacementList();
  // The setting is keyed by placement id, so only the interstitial finds no advert and the other
  // three kinds still load.
  Set("ad.fill." + list.list[sdkconsole::kInterstitial].GetAdId(), "fail");
  Set("withdraw", "fail");
  // This text is expected word for word as the result of the withdrawal row.
  Set("withdraw.message", "余额不足");
  run->btnStart->Press();
  EXPECT_TRUE(Logged(" FunctionTest ") || RunUntil([&] { return Logged(" FunctionTest "); }));
  // Strictly one after another: a row starts only once the one before has its result.
  ASSERT_TRUE(RunUntil([&] { return Row("feedAd")->IsOn() && Row("feedAd")->Result() == NorvRToggleEx::kPass; }));
  for (const char* later : {"wxLogin", "withdrawal", "cancel"}) {
    EXPECT_FALSE(Row(later)->IsOn()) << later;
    EXPECT_EQ(Row(later)->Result(), NorvRToggleEx::kUnTest) << later;
  }
  // Taken as a baseline so that the check after the run counts only the removal made when the
  // feed's time is up.
  const int removesBefore = CallCount("RemveFeedView");
  // 28 s is 1680 steps, still short of the 30 s limit. The three seconds stepped further down
  // bring the total to 31 s and cross it.
  driver.Step(60 * 28);
  Frames(5);
  EXPECT_FALSE(Row("wxLogin")->IsOn()) << "the feed advert still has its 30 seconds";
  driver.Step(60 * 3);
  ASSERT_TRUE(RunUntil([&] { return !run->Running(); }));
  EXPECT_EQ(CallCount("RemveFeedView"), removesBefore + 1);
  struct Expect {
    const char* row;
    std::string result;
  };
  // The failures mirror the settings at the top: init3rd, anti, help and the interstitial. Two
  // rows show a text instead of a pass or fail mark: authenti for the cancelled check and
  // withdrawal for the configured message.
  const Expect expected[] = {
      {"init3rd", NorvRToggleEx::kUnPass},  {"touristLogin", NorvRToggleEx::kPass},
      {"init", NorvRToggleEx::kPass},       {"authenti", "实名取消"},
      {"antiAddi", NorvRToggleEx::kUnPass}, {"about", NorvRToggleEx::kPass},
      {"help", NorvRToggleEx::kUnPass},     {"splash", NorvRToggleEx::kPass},
      {"reward", NorvRToggleEx::kPass},     {"insertAd", NorvRToggleEx::kUnPass},
      {"feedAd", NorvRToggleEx::kPass},     {"wxLogin", NorvRToggleEx::kPass},
      {"withdrawal", "余额不足"},           {"cancel", NorvRToggleEx::kPass},
  };
  for (const Expect& e : expected) {
    EXPECT_TRUE(Row(e.row)->IsOn()) << e.row;
    EXPECT_EQ(Row(e.row)->Result(), e.result) << e.row;
  }
  EXPECT_TRUE(Logged(" Init3rdTask "));
  EXPECT_TRUE(Logged(" Init3rdTask fail "));
  EXPECT_TRUE(Logged(" Init touristLogin "));
  EXPECT_TRUE(Logged(" Init ok "));

  // The picture of the console after a full run.
  const auto out = std::filesystem::path(HS_BINARY_DIR) / "screenshots" / "sdkconsole";
  std::filesystem::create_directories(out);
  std::string error;
  EXPECT_TRUE(eng::View::SaveScreenshot((out / "sdk_console_750x1624.png").string(), &error)) << error;
}

TEST_F(Console, ARewardedVideoThatShowedHoldsTheRunUntilItIsDismissed) {
  // An hour in milliseconds, far longer than the test runs, so no advert is watched or closed by
  // itself.
  Set("ad.auto_watch_ms", "3600000");  // the player's own pace: events come from the overlay
  AdParamList list = sdkconsole::TestPlacementList();
  // Sends an advert event for a placement, given by its index in the list, as if the player had
  // acted on the overlay.
  auto overlay = [&](int placement, const char* event) {
    eng::JavaClass("com.homestead.player.AdManager")
        .CallStatic("hostEvent", list.list[static_cast<size_t>(placement)].GetAdId(), std::string(event));
  };
  run->btnStart->Press();
  ASSERT_TRUE(RunUntil([&] { return Row("splash")->Result() == NorvRToggleEx::kPass; }));
  // The splash row already has its pass, but the advert remains open until this event, and the
  // reward step is awaited only after it.
  overlay(sdkconsole::kSplash, "dismiss");
  ASSERT_TRUE(RunUntil([&] { return CallCount("RewardAdShow") > 0; }));
  EXPECT_EQ(Row("reward")->Result(), NorvRToggleEx::kUnTest);
  overlay(sdkconsole::kReward, "reward");  // watched to the end: the result is true
  ASSERT_TRUE(RunUntil([&] { return Row("reward")->Result() == NorvRToggleEx::kPass; }));
  // 3600 steps, twice the 30 s after which a feed advert is closed, so a similar time limit on the
  // video would show here. The 20 slower frames after it let late answers arrive.
  driver.Step(60 * 60);  // a minute of test time
  Frames(20);
  EXPECT_FALSE(Row("insertAd")->IsOn()) << "the run went on while the video was on screen";
  overlay(sdkconsole::kReward, "dismiss");
  ASSERT_TRUE(RunUntil([&] { return Row("insertAd")->IsOn(); }));
}

TEST_F(Console, EachButtonMakesItsCallAndLogsItsAnswer) {
  const int h = 1624;
  AdParamList list = sdkconsole::TestPlacementList();
  struct Case {
    const char* button;
    // A pointer to member lets the table name a button before any SampleTest is involved; the loop
    // applies it to the fixture's sample.
    eng::Ref<eng::Button> SampleTest::*field;
    std::vector<std::string> lines;  // each logged, in this order or any
    const char* call;                // the stand-in method it reaches
  };
  // The order counts: btnCloseAd needs the feed advert that btnNativeAd opens. Rows without lines
  // check only the call; the login lines that carry ids are checked after the loop.
  const Case cases[] = {
      {"btnNorvRinit",
       &SampleTest::btnNorvRinit,
       {"风控初始化第三方sdk 成功！", "EAdType.Reward result :True"},
       "RewardAdLoad"},
      {"btnOneKey", &SampleTest::btnOneKey, {" 登录流程完成! "}, "touristLogin"},
      {"btnFirst", &SampleTest::btnFirst, {"EngineUserDialog"}, "EngineUserDialog"},
      {"btntouristLogin", &SampleTest::btntouristLogin, {}, "touristLogin"},
      {"btnWxLogin", &SampleTest::btnWxLogin, {}, "vchatLogin"},
      {"btnAntiAddiction", &SampleTest::btnAntiAddiction, {"防沉迷开启成功!"}, "antiAddiction"},
      {"btnAuthentication", &SampleTest::btnAuthentication, {"实名认证成功!"}, "authentication"},
      {"btnHple", &SampleTest::btnHple, {" 游戏帮助打开 "}, "help"},
      {"btnAbout", &SampleTest::btnAbout, {" 游戏关于打开！ "}, "aboutUs"},
      {"btnShushu", &SampleTest::btnShushu, {" OnClickShushu "}, "SSTrack"},
      {"btnInit", &SampleTest::btnInit, {"风控环境初始化成功"}, "init"},
      {"btnNorvRPass", &SampleTest::btnNorvRPass, {}, "pass"},
      {"btnCancelAccount", &SampleTest::btnCancelAccount, {" 账号注销中 。。", " 注销账号成功!  "}, "cancleAccount"},
      {"btnDrivceTest", &SampleTest::btnDrivceTest, {"设备检查 允许登录 "}, "equipmentJudgment"},
      {"btnRewardAd", &SampleTest::btnRewardAd, {" OnClickRewardAd rewardVerify "}, "RewardAdShow"},
      {"btnSplashAd",
       &SampleTest::btnSplashAd,
       {"OnClickSplashAd：" + list.list[sdkconsole::kSplash].GetAdId(), "LoadAndShow Splash :True"},
       "SplashAdShow"},
      {"btnNativeAd", &SampleTest::btnNativeAd, {}, "FeedAdShow"},
      {"btnCloseAd", &SampleTest::btnCloseAd, {}, "RemveFeedView"},
      {"btnInterAd", &SampleTest::btnInterAd, {"onAdLoadSuccess", "onAdShow", "onAdDismiss"}, "InterstitialAdShow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    eng::Button* b = (sample->*c.field).Get();
    ASSERT_NE(b, nullptr);
    // Counted before each press, because several buttons can reach the same method: touristLogin
    // is expected from both btnOneKey and btntouristLogin.
    const int before = CallCount(c.call);
    if (c.field == &SampleTest::btnCloseAd) {  // only a feed advert on screen is closed
      ASSERT_TRUE(RunUntil([&] {
        // The info may be null until the advert is known to the loader, so it is tested before its
        // status is read.
        auto feed = AdLoader::Instance()->GetAdInfo(list.list[sdkconsole::kFeed].GetAdId());
        return feed && feed->status == EAdStatus::Showing;
      }));
    }
    b->Press();
    EXPECT_TRUE(RunUntil([&] { return CallCount(c.call) > before; })) << "no " << c.call;
    for (const std::string& line : c.lines) EXPECT_TRUE(RunUntil([&] { return Logged(line); })) << line;
  }
  // What the guest login gave, and the answers that carry ids.
  EXPECT_FALSE(sample->uid.empty());
  EXPECT_TRUE(Logged("游客登录成功 uid :" + sample->uid));
  bool wx = false;
  // rfind with position 0 succeeds only for a prefix, since the id that follows is not known here.
  for (const auto& r : LoggerView::Instance()->Rows()) wx |= r.text.rfind("微信登录成功! uid :", 0) == 0;
  EXPECT_TRUE(wx);
  EXPECT_NE(LastCall("SSTrack").find("ssdfd"), std::string::npos) << LastCall("SSTrack");
  EXPECT_NE(LastCall("SSTrack").find("test"), std::string::npos);
  // The feed advert sits at x 0, y = H/2, 800 wide and H/2 high.
  EXPECT_NE(LastCall("FeedAdShow").find("|0|" + std::to_string(h / 2) + "|800|" + std::to_string(h / 2)),
            std::string::npos)
      << LastCall("FeedAdShow");
  EXPECT_NE(LastCall("SplashAdLoad").find(list.list[sdkconsole::kSplash].GetAdId()), std::string::npos);
  // The native, close and interstitial buttons were pressed after the splash one, and the builder
  // must still hold the splash id.
  EXPECT_EQ(sample->adParamBuilder.GetAdId(), list.list[sdkconsole::kSplash].GetAdId());
}

// Lines from any thread become rows on the main thread only, coloured by kind or by tag.
TEST_F(Console, TheLogShowsLinesFromEveryThreadColouredAndClears) {
  LoggerView* view = LoggerView::Instance();
  // Drops the lines logged while the console started, so that the emptiness check below sees only
  // the thread's output.
  view->Clear();
  std::thread([] {
    LoggerView::Log(LogTag::Sdk, "from an SDK thread");
    eng::Log::Error("an error elsewhere");
  }).join();
  // The thread has been joined, so both lines are logged by now, but no frame has run to turn them
  // into rows.
  EXPECT_TRUE(view->Rows().empty()) << "a row was made off the main thread's frame";
  Frames(2);
  eng::Log::Warning("a warning");
  LoggerView::Log(LogTag::Track, "an event");
  LoggerView::Log(LogTag::App, "the app");
  Frames(2);
  struct Case {
    const char* text;
    eng::Color color;
  };
  const Case cases[] = {{"from an SDK thread", {0.35f, 0.6f, 1, 1}},
                        {"an error elsewhere", {1, 0.25f, 0.25f, 1}},
                        {"a warning", {1, 0.9f, 0.2f, 1}},
                        {"an event", {0.3f, 0.9f, 0.35f, 1}},
                        {"the app", eng::Color::White()}};
  auto rows = view->Rows();
  for (const Case& c : cases) {
    // Looks rows up by text, so other lines in the log and their order do not matter.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const LoggerView::Row& r) { return r.text == c.text; });
    ASSERT_NE(it, rows.end()) << c.text;
    // Colours are compared as 8-bit channels, which ignores tiny float differences; alpha is not
    // compared.
    EXPECT_EQ(it->color.R8(), c.color.R8()) << c.text;
    EXPECT_EQ(it->color.G8(), c.color.G8()) << c.text;
    EXPECT_EQ(it->color.B8(), c.color.B8()) << c.text;
  }
  view->btnClear->Press();
  Frames(1);
  EXPECT_TRUE(view->Rows().empty());
}

}  // namespace
