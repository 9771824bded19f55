// The advert gate against the real ad service and the stand-in's advert manager: what each kind of
// advert reports, in which order, and when a scene cools down.
#include "AdFixture.h"
#include "support/LeaveAfterTests.h"

using namespace adtest;
using Names = std::vector<std::string>;

// Torn down in reverse: the VM's folder goes first, then the process leaves.
static const auto* const kLeave = ::testing::AddGlobalTestEnvironment(new hstest::LeaveAfterTests(nullptr));
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new sdktest::JvmEnvironment);

namespace {

// Ad ids as the game uses them (the server table's row order).
constexpr int kPlantDoneInterstitial = 1;
constexpr int kHarvestInterstitial = 2;
constexpr int kPlantPanelInterstitial = 3;
constexpr int kKitchenCloseInterstitial = 4;
constexpr int kCookerInterstitial = 5;
constexpr int kSpeedUpVideo = 11;
constexpr int kOrderFeed = 20;
constexpr int kPanelFeed = 21;

const Names kAdCalls = {"SplashAdLoad", "RewardAdLoad", "InterstitialAdLoad", "FeedAdLoad",
                        "SplashAdShow", "RewardAdShow", "InterstitialAdShow", "FeedAdShow"};

// Sums the recorded counts over kAdCalls. Zero proves that the ad service was asked neither to
// load nor to show an advert of either stage.
int AdCalls() {
  int n = 0;
  for (const auto& m : kAdCalls) n += sdktest::CallCount(m);
  return n;
}

}  // namespace

// Runs each entry point of the gate with the plain edition on and checks four traces: handlers,
// SDK calls with events, placement records and cool-downs. The flag is then switched off within
// the same test, which shows that it is read at the time of the call and not fixed at start-up.
TEST_F(AdGate, PlainEditionShowsNoAdvertAndFliesCoinsOnly) {
  Launcher::scenePlainEdition = true;
  ASSERT_TRUE(Launcher::IsWhitePack());
  struct Case {
    const char* name;
    std::function<void(int& answers)> call;
  };
  // Each case gets the counter by reference and adds one to it from whichever handler the gate
  // calls, so a refusal that still answered, even with false, would be noticed.
  const std::vector<Case> cases = {
      {"rewarded video",
       [](int& n) {
         Global::LoadAndShowAdv(
             kSpeedUpVideo, [&n](bool) { ++n; }, false, EAdType::Reward, [&n] { ++n; });
       }},
      {"cool-down interstitial",
       [](int& n) {
         Global::LoadAndShowAdv(
             kPlantPanelInterstitial, [&n](bool) { ++n; }, true, EAdType::Interstitial, [&n] { ++n; });
       }},
      {"splash",
       [](int& n) {
         Global::LoadAndShowAdv(
             0, [&n](bool) { ++n; }, false, EAdType::Splash);
       }},
      {"interstitial preload", [](int&) { Global::LoadInterstitialAd(kHarvestInterstitial); }},
      {"interstitial show", [](int&) { Global::ShowInterstitialAdv(kHarvestInterstitial); }},
      {"feed show", [](int&) { Global::LoadAndShowFeedAd(kPanelFeed, "CommonTips"); }},
      {"feed close", [](int&) { Global::CloseFeedAd(kPanelFeed); }},
  };
  for (const auto& c : cases) {
    int answers = 0;
    c.call(answers);
    // Late work has to run before the count is read. The handlers also hold a reference to
    // answers, which ends with this iteration.
    Settle();
    EXPECT_EQ(answers, 0) << c.name;
  }
  EXPECT_EQ(AdCalls(), 0);
  EXPECT_EQ(EventNames(), Names{});
  // An empty result means that the ad service holds no record of the placement, so the refusal
  // came before any request was registered there.
  for (int id : {0, kHarvestInterstitial, kPlantPanelInterstitial, kSpeedUpVideo, kPanelFeed})
    EXPECT_FALSE(AdService::Instance()->GetAdInfo(Placement(id).mPlacementId)) << id;
  EXPECT_TRUE(GameManager::Instance()->advCountDown.empty());

  // The currency effect keeps the coins and drops red packets and yuanbao.
  auto* tips = UIManager::Instance()->GetUI<CommonTips>();
  ASSERT_NE(tips, nullptr);
  // The arguments are red packets, coins and yuanbao in that order: 5, 10 and 3. In the plain
  // edition the queued entry becomes 0, 10 and 0.
  Global::ShowCommonEffs(5, 10, 3);
  ASSERT_EQ(tips->currencyEffsQueue.size(), 1u);
  EXPECT_EQ(tips->currencyEffsQueue.front().coinNum, 10);
  EXPECT_EQ(tips->currencyEffsQueue.front().hongNum, 0);
  EXPECT_EQ(tips->currencyEffsQueue.front().goldNum, 0);

  Launcher::scenePlainEdition = false;
  // The queue still holds the plain edition's entry. Without clearing it the size would be 2 and
  // front() would return the old amounts.
  tips->currencyEffsQueue.clear();
  Global::ShowCommonEffs(5, 10, 3);
  ASSERT_EQ(tips->currencyEffsQueue.size(), 1u);
  EXPECT_EQ(tips->currencyEffsQueue.front().hongNum, 5);
  EXPECT_EQ(tips->currencyEffsQueue.front().goldNum, 3);
}

// An ad id at or past the end of the advert table means no placement: nothing is asked of the ad
// service and no handler is called.
TEST_F(AdGate, AdIdPastTheTableIsRefused) {
  const int size = static_cast<int>(NetDataManager::Instance()->adParamList->list.size());
  // With 22 rows the valid ids are 0 to 21. The loop below tries 22, the first id outside the
  // table, and 27, which is well past it.
  ASSERT_EQ(size, 22);
  for (int id : {size, size + 5}) {
    SCOPED_TRACE(id);
    int answers = 0;
    Global::LoadAndShowAdv(
        id, [&](bool) { ++answers; }, false, EAdType::Reward, [&] { ++answers; });
    Global::LoadAndShowAdv(
        id, [&](bool) { ++answers; }, true, EAdType::Interstitial, [&] { ++answers; });
    Global::LoadInterstitialAd(id);
    Global::ShowInterstitialAdv(id);
    Global::LoadAndShowFeedAd(id, "CommonTips");
    Global::CloseFeedAd(id);
    Settle();
    EXPECT_EQ(answers, 0);
  }
  EXPECT_EQ(AdCalls(), 0);
  EXPECT_EQ(EventNames(), Names{});
  EXPECT_TRUE(GameManager::Instance()->advCountDown.empty());
}

// Plays the same video to its end in both modes. They differ in two ways: closeCb is called only
// in cool-down mode, and "result == True" is logged only in plain mode.
TEST_F(AdGate, RewardedVideoWatchedToTheReward) {
  const AdParamBuilder& p = Placement(kSpeedUpVideo);
  const nlohmann::json id = p.mPlacementId, scene = p.ad_scenes_name;
  for (bool needCD : {false, true}) {
    SCOPED_TRACE(needCD ? "cool-down mode" : "plain mode");
    ResetAds();
    // Made anew for each mode, because one of the checks below is that a line is missing from the
    // log; a line left by the plain pass would spoil it for the cool-down pass.
    sdktest::LogCapture log;
    Global::LoadAndShowAdv(
        kSpeedUpVideo, [&](bool ok) { Mark(ok ? "succcb(true)" : "succcb(false)"); }, needCD, EAdType::Reward,
        [&] { Mark("closeCb"); });
    ASSERT_TRUE(Wait([&] { return Count("ad_close") == 1; }));
    Settle();
    // Timeline() holds the SDK events and the Mark() entries in one sequence, which fixes the
    // order of handlers against events: the reward is answered after "ad_show" and before
    // "ad_close". Completion of the video is reported ahead of "ad_show".
    Names expected = {"ad_trigger", "adscenario_start", "ad_video_complete", "ad_show", "succcb(true)", "ad_close"};
    if (needCD) expected.push_back("closeCb");  // plain mode never calls it
    EXPECT_EQ(Timeline(), expected);
    EXPECT_TRUE(log.Has(std::string("M:") + (needCD ? "True" : "False") + " type == Reward"));
    EXPECT_EQ(log.Has("M:result == True"), !needCD);

    const auto events = Events();
    // Five events, since succcb and closeCb are marks made by this test and do not appear in
    // Events().
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].props, nlohmann::json({{"major_placement_id", id}, {"ad_scene", scene}, {"ad_type", 1}}));
    // This event names its fields differently from the rest: the placement goes under
    // adscenario_id and the scene under ad_scenes_name. The other four use major_placement_id, and
    // those with a scene use ad_scene.
    EXPECT_EQ(events[1].props, nlohmann::json({{"adscenario_id", id}, {"ad_scenes_name", scene}, {"ad_type", 1}}));
    EXPECT_EQ(events[2].props, nlohmann::json({{"ad_scene", scene}, {"ad_type", 1}, {"major_placement_id", id}}));
    EXPECT_EQ(events[3].props, nlohmann::json({{"ad_scene", scene},
                                               {"is_ready", true},
                                               {"is_effective", true},
                                               {"ad_type", 1},
                                               {"major_placement_id", id}}));
    EXPECT_EQ(events[4].props, nlohmann::json({{"ad_type", 1}, {"major_placement_id", id}}));
    EXPECT_EQ(sdktest::LastCall("RewardAdShow"), p.mPlacementId);
  }
}

// Splash and interstitial adverts succeed as soon as they are on screen; no video to complete.
TEST_F(AdGate, OtherKindsSucceedOnceOnScreen) {
  struct Case {
    const char* name;
    int id;
    EAdType type;
    const char* showCall;
    std::string showArgs;
  };
  // The show arguments are joined by "|". The splash call carries the activity after the placement
  // id, while the interstitial call carries the id alone.
  const std::vector<Case> cases = {
      {"splash", 0, EAdType::Splash, "SplashAdShow", Placement(0).mPlacementId + "|activity"},
      {"interstitial", kPlantDoneInterstitial, EAdType::Interstitial, "InterstitialAdShow",
       Placement(kPlantDoneInterstitial).mPlacementId},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAds();
    int closes = 0;
    Global::LoadAndShowAdv(
        c.id, [&](bool ok) { Mark(ok ? "succcb(true)" : "succcb(false)"); }, false, c.type, [&] { ++closes; });
    ASSERT_TRUE(Wait([&] { return Count("ad_close") == 1; }));
    Settle();
    EXPECT_EQ(Timeline(), (Names{"ad_trigger", "adscenario_start", "ad_show", "succcb(true)", "ad_close"}));
    // The reported ad_type is the numeric value of the EAdType that was requested, so renumbering
    // the enum would change the analytics data.
    for (const auto& e : Events()) EXPECT_EQ(e.props["ad_type"], static_cast<int>(c.type)) << e.name;
    EXPECT_EQ(sdktest::LastCall(c.showCall), c.showArgs);
    // A close handler was passed in, yet the plain mode leaves it uncalled even though "ad_close"
    // has been reported.
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(Cooling(c.id)) << "the plain mode starts no cool-down";
  }
}

// Covers the ways a rewarded video can end without a reward. The handler is told false only when
// loading or showing fails; a video closed early gives no answer through succcb at all, so a
// caller cannot count on being answered.
TEST_F(AdGate, RewardedVideoNotEarned) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> standIn;
    bool needCD;
    Names expected;
  };
  // "ad_close" appears only in the rows where the video was on screen. The last row shows that
  // closeCb is tied to that close: after a failed show it stays uncalled even in cool-down mode.
  const std::vector<Case> cases = {
      {"closed before the reward", {{"ad.auto_skip", "true"}}, false, {"ad_trigger", "adscenario_start", "ad_close"}},
      {"closed before the reward, cool-down mode",
       {{"ad.auto_skip", "true"}},
       true,
       {"ad_trigger", "adscenario_start", "ad_close", "closeCb"}},
      {"load fails", {{"ad.fill", "fail"}}, false, {"ad_trigger", "adscenario_start", "succcb(false)"}},
      {"load times out",
       {{"ad.fill", "timeout"}, {"ad.timeout_ms", "1"}},
       false,
       {"ad_trigger", "adscenario_start", "succcb(false)"}},
      {"show fails", {{"ad.show", "fail"}}, false, {"ad_trigger", "adscenario_start", "succcb(false)"}},
      {"show fails, cool-down mode", {{"ad.show", "fail"}}, true, {"ad_trigger", "adscenario_start", "succcb(false)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAds();
    for (const auto& [k, v] : c.standIn) sdktest::Set(k, v);
    Global::LoadAndShowAdv(
        kSpeedUpVideo, [&](bool ok) { Mark(ok ? "succcb(true)" : "succcb(false)"); }, c.needCD, EAdType::Reward,
        [&] { Mark("closeCb"); });
    // The rows end in different entries, so the wait goes by length. Settle() then gives any
    // surplus entry time to arrive, and the exact comparison would fail on it.
    ASSERT_TRUE(Wait([&] { return Timeline().size() >= c.expected.size(); }));
    Settle();
    EXPECT_EQ(Timeline(), c.expected);
    EXPECT_FALSE(Cooling(kSpeedUpVideo)) << "nothing was seen, so nothing cools down";
  }
}

// Ad 3 is the one advert shown in cool-down mode: after it has been seen its scene refuses it for
// the table's cd seconds of game time.
TEST_F(AdGate, CoolDownModeRefusesTheSceneForItsCd) {
  const AdParamBuilder& p = Placement(kPlantPanelInterstitial);
  ASSERT_EQ(p.ad_scenes_name, "plant_panel_insert");
  const int cd = Cd(kPlantPanelInterstitial);
  // Keeps the advance of cd - 1 below meaningful: with a cd of at least 3, two or more seconds
  // pass and one second of cooling is still left.
  ASSERT_GT(cd, 2);
  int shown = 0, closed = 0;
  // Adding a bool counts only the successes: true adds 1 and false adds 0. Both counters stay put
  // when the gate refuses, as no handler is called then.
  auto request = [&] {
    Global::LoadAndShowAdv(
        kPlantPanelInterstitial, [&](bool ok) { shown += ok; }, true, EAdType::Interstitial, [&] { ++closed; });
  };
  request();
  ASSERT_TRUE(Wait([&] { return closed == 1; }));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(EventNames(), (Names{"ad_trigger", "adscenario_start", "ad_show", "ad_close"}));
  EXPECT_EQ(Events()[0].props["ad_type"], 3);
  ASSERT_TRUE(Cooling(kPlantPanelInterstitial));
  // No game time has been advanced since the close, so the whole cd is still left. The text means
  // "remaining CD".
  EXPECT_EQ(GameManager::Instance()->RemainCD(p.ad_scenes_name), "剩余CD == " + std::to_string(cd));

  // Within the cd the request only logs the time left.
  Advance(cd - 1);
  {
    sdktest::LogCapture log;
    request();
    Settle();
    EXPECT_TRUE(log.Has("M:剩余CD == 1"));
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Events().size(), 4u);
  // Still the one load of the first showing: the refusal comes before the ad service is asked to
  // load.
  EXPECT_EQ(sdktest::CallCount("InterstitialAdLoad"), 1);

  // Once the cd has passed it shows again and cools down again.
  Advance(1.5);
  // The two advances add up to cd - 1 + 1.5 = cd + 0.5, half a second past the end of the
  // cool-down.
  ASSERT_FALSE(Cooling(kPlantPanelInterstitial));
  request();
  ASSERT_TRUE(Wait([&] { return closed == 2; }));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Events().size(), 8u);
  EXPECT_EQ(sdktest::CallCount("InterstitialAdLoad"), 2);
  EXPECT_TRUE(Cooling(kPlantPanelInterstitial));
}

// The plain mode and the preload ignore a cooling scene.
TEST_F(AdGate, PlainModeAndPreloadIgnoreCoolDowns) {
  // Cool-downs are kept by scene name and not by ad id. Adding them directly makes both scenes
  // cool without showing an advert first.
  GameManager::Instance()->AddAdvCountDown(Placement(kPlantPanelInterstitial).ad_scenes_name);
  GameManager::Instance()->AddAdvCountDown(Placement(kCookerInterstitial).ad_scenes_name);
  ASSERT_TRUE(Cooling(kPlantPanelInterstitial));
  int shown = 0;
  Global::LoadAndShowAdv(
      kPlantPanelInterstitial, [&](bool ok) { shown += ok; }, false, EAdType::Interstitial);
  Global::LoadInterstitialAd(kCookerInterstitial);
  // One load belongs to the advert shown in plain mode and the other to the preload; had either
  // respected the cool-down, the count would stop at 1.
  ASSERT_TRUE(Wait([&] { return shown == 1 && sdktest::CallCount("InterstitialAdLoad") == 2; }));
  // rfind with position 0 can match only at the start, so this is a prefix test: the arguments
  // must begin with the cooker placement's id and a "|", whatever follows.
  EXPECT_EQ(sdktest::LastCall("InterstitialAdLoad").rfind(Placement(kCookerInterstitial).mPlacementId + "|", 0), 0u);
}

// A preloaded interstitial is shown by ShowInterstitialAdv; one that has not finished loading is not,
// and then nothing follows "adscenario_start" and nothing cools down.
TEST_F(AdGate, InterstitialPreloadThenShow) {
  struct Case {
    const char* name;
    int id;
    bool preload;
    const char* loadMs;
    bool waitLoaded;
    Names expected;
  };
  // In the third row the load takes 300 ms and is not waited for, so the show request arrives
  // while it is under way. The result is the same as for an advert that was never requested: two
  // events and no show call.
  const std::vector<Case> cases = {
      {"loaded", kHarvestInterstitial, true, "1", true, {"ad_trigger", "adscenario_start", "ad_show", "ad_close"}},
      {"never loaded", kKitchenCloseInterstitial, false, "1", false, {"ad_trigger", "adscenario_start"}},
      {"still loading", kCookerInterstitial, true, "300", false, {"ad_trigger", "adscenario_start"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAds();
    const std::string id = Placement(c.id).mPlacementId;
    sdktest::Set("ad.load_ms", c.loadMs);
    if (c.preload) {
      Global::LoadInterstitialAd(c.id);
      // Checked without waiting, as the load request must already have gone out when
      // LoadInterstitialAd returns.
      EXPECT_EQ(sdktest::CallCount("InterstitialAdLoad"), 1);
      EXPECT_TRUE(Events().empty()) << "a preload reports nothing";
    }
    if (c.waitLoaded)
      ASSERT_TRUE(Wait([&] { return AdService::Instance()->GetAdInfo(id)->status == EAdStatus::Loaded; }));
    Global::ShowInterstitialAdv(c.id);
    // More than two expected events means the advert reaches the screen, so its close can be
    // waited for. The other rows have no closing event, and Settle() alone gives stray events time
    // to turn up.
    if (c.expected.size() > 2) ASSERT_TRUE(Wait([&] { return Count("ad_close") == 1; }));
    Settle();
    EXPECT_EQ(EventNames(), c.expected);
    for (const auto& e : Events()) EXPECT_EQ(e.props["ad_type"], 3) << e.name;
    EXPECT_EQ(sdktest::CallCount("InterstitialAdShow"), c.waitLoaded ? 1 : 0);
    // The scene cools down only if the advert was really shown; a request that found nothing
    // loaded leaves it free for the next try.
    EXPECT_EQ(Cooling(c.id), c.waitLoaded);
    if (c.waitLoaded)
      EXPECT_EQ(GameManager::Instance()->RemainCD(Placement(c.id).ad_scenes_name),
                "剩余CD == " + std::to_string(Cd(c.id)));
    // The count is read after the show request, so it also proves that ShowInterstitialAdv does
    // not start a load of its own when nothing is ready.
    EXPECT_EQ(sdktest::CallCount("InterstitialAdLoad"), c.preload ? 1 : 0) << "a preload is not retried";
  }
}

// Two clicks on one advert send one "ad_click". The mark goes when the advert closes, except in the
// plain mode of LoadAndShowAdv, where a placement's click is reported once per run.
TEST_F(AdGate, OneClickReportPerShowing) {
  // The route by which the advert is shown, since the route and not the kind of advert decides
  // whether the click mark is dropped on closing. Three of the rows below show interstitials and
  // still differ in this.
  enum class How { Preloaded, CoolDownMode, PlainMode, Feed };
  struct Case {
    const char* name;
    int id;
    How how;
    int adType;
    int secondShowingClicks;
  };
  const std::vector<Case> cases = {
      {"preloaded interstitial", kHarvestInterstitial, How::Preloaded, 3, 1},
      {"cool-down mode", kPlantPanelInterstitial, How::CoolDownMode, 3, 1},
      {"plain mode", kPlantDoneInterstitial, How::PlainMode, 3, 0},
      {"feed, taken off with its panel", kOrderFeed, How::Feed, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAds();
    const std::string id = Placement(c.id).mPlacementId;
    for (int showing = 0; showing < 2; ++showing) {
      SCOPED_TRACE(showing == 0 ? "first showing" : "second showing");
      // Events pile up over both showings, so clicks are counted as a difference. "ad_show" and
      // "ad_close" are compared with showing + 1 for the same reason.
      const int before = Count("ad_click");
      Overlay();
      switch (c.how) {
        case How::Preloaded:
          Global::LoadInterstitialAd(c.id);
          ASSERT_TRUE(Wait([&] { return AdService::Instance()->GetAdInfo(id)->status == EAdStatus::Loaded; }));
          Global::ShowInterstitialAdv(c.id);
          break;
        case How::Feed:
          Global::LoadAndShowFeedAd(c.id, "CommonTips");
          break;
        // Takes both modes of LoadAndShowAdv, told apart by the needCD argument. No success
        // handler is given, so the gate has to cope with a null one.
        default:
          Global::LoadAndShowAdv(c.id, nullptr, c.how == How::CoolDownMode, EAdType::Interstitial);
      }
      ASSERT_TRUE(Wait([&] { return Count("ad_show") == showing + 1; }));
      ASSERT_TRUE(Overlay().IsShowing());
      // The middle of the card: of the screen, or of the banner in the bottom quarter.
      const float y = c.how == How::Feed ? 1218 + 203 : 812;
      // The points fit a 750 x 1624 screen: 375 is half its width and 812 half its height. The
      // feed banner starts at 1218 and is 406 high, so its middle is 1218 + 203 = 1421. The second
      // tap must not add another report.
      Tap(375, y);
      Tap(375, y);
      Settle();
      EXPECT_EQ(Count("ad_click") - before, showing == 0 ? 1 : c.secondShowingClicks);
      // A feed advert is taken off by the game along with its panel, while the others are closed
      // by the player on the card itself.
      if (c.how == How::Feed)
        Global::CloseFeedAd(c.id);
      else
        TapClose();
      ASSERT_TRUE(Wait([&] { return Count("ad_close") == showing + 1 && !Overlay().IsShowing(); }));
      // isClick holds the ids of placements whose click has been reported. An id left behind here
      // is what silences the second showing in plain mode.
      EXPECT_EQ(Global::isClick.count(id), c.secondShowingClicks == 0 ? 1u : 0u);
      // Three of the four routes start a cool-down on closing, and the second showing would be
      // refused without this step. The plain mode starts none, so there it changes nothing.
      Advance(Cd(c.id) + 1);
      ASSERT_FALSE(Cooling(c.id));
    }
    for (const auto& e : Events())
      if (e.name == "ad_click")
        EXPECT_EQ(e.props, nlohmann::json({{"ad_scene", Placement(c.id).ad_scenes_name},
                                           {"ad_type", c.adType},
                                           {"major_placement_id", id}}));
  }
}

// A feed advert sits on the bottom quarter of the screen (integer division), while its panel is
// open. The screen is measured at each showing: the desktop window may have changed size.
TEST_F(AdGate, FeedAdvertTakesTheBottomQuarter) {
  struct Case {
    int w, h, y, quarter;
  };
  // The quarter is rounded down and y is the height less the quarter: 1281 / 4 = 320 and 1281 -
  // 320 = 961. Taking three quarters directly would give 3 * 1281 / 4 = 960 and leave a one-pixel
  // gap at the bottom edge. The same holds for 2343, with 585 and 1758.
  const std::vector<Case> cases = {{750, 1624, 1218, 406}, {720, 1281, 961, 320}, {1080, 2343, 1758, 585}};
  const std::string id = Placement(kOrderFeed).mPlacementId;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ForgetEvents();
    eng::Screen::Set(c.w, c.h);
    Global::LoadAndShowFeedAd(kOrderFeed, "CommonTips");
    ASSERT_TRUE(Wait([&] { return Count("ad_show") == 1; }));
    const std::string w = std::to_string(c.w), q = std::to_string(c.quarter);
    // Only the middle of the load arguments is checked: width, height and activity. The load must
    // ask for the same size that the show call then uses.
    EXPECT_NE(sdktest::LastCall("FeedAdLoad").find("|" + w + "|" + q + "|activity|"), std::string::npos)
        << sdktest::LastCall("FeedAdLoad");
    // The arguments are placement id, activity, x, y, width and height. x is 0 and the width is
    // the full screen's, so the banner spans it from edge to edge.
    EXPECT_EQ(sdktest::LastCall("FeedAdShow"), id + "|activity|0|" + std::to_string(c.y) + "|" + w + "|" + q);
    EXPECT_EQ(AdService::Instance()->GetAdInfo(id)->status, EAdStatus::Showing) << "its panel is open";
    EXPECT_EQ(EventNames(), (Names{"ad_trigger", "adscenario_start", "ad_show"}));
    // For a feed advert the cool-down starts when it is taken off, not when it appears.
    EXPECT_FALSE(Cooling(kOrderFeed));

    // Taken off by the game: closed, removed, and its scene cools down.
    Global::CloseFeedAd(kOrderFeed);
    Settle();
    EXPECT_EQ(EventNames(), (Names{"ad_trigger", "adscenario_start", "ad_show", "ad_close"}));
    EXPECT_EQ(sdktest::LastCall("RemveFeedView"), id + "|activity");
    EXPECT_EQ(AdService::Instance()->GetAdInfo(id)->status, EAdStatus::None);
    EXPECT_TRUE(Cooling(kOrderFeed));
    for (const auto& e : Events()) EXPECT_EQ(e.props["ad_type"], 2) << e.name;
    // The next size uses the same scene, which would still be cooling and refuse the advert.
    Advance(Cd(kOrderFeed) + 1);
  }
}

// Closes the panel between the load request and the loaded advert. The gate must then take the
// advert off by itself, because the panel's own CloseFeedAd came too early to find anything.
TEST_F(AdGate, FeedAdvertWhosePanelClosedWhileLoadingIsTakenOff) {
  UIManager* ui = UIManager::Instance();
  ui->OpenUI<CommonTipsPanel>(std::make_shared<CommonTipsParameter>("内容", "标题", "确定"));
  ASSERT_TRUE(Wait([&] { return ui->IsShowPanel("CommonTipsPanel", false); }));
  // A slow load leaves time for the panel to close first; with a quick one the advert could appear
  // while its panel was still open.
  sdktest::Set("ad.load_ms", "200");
  const std::string id = Placement(kPanelFeed).mPlacementId;
  Global::LoadAndShowFeedAd(kPanelFeed, "CommonTipsPanel");
  ui->CloseUI("CommonTipsPanel");
  ASSERT_TRUE(Wait([&] { return !ui->IsShowPanel("CommonTipsPanel", false); }));
  Global::CloseFeedAd(kPanelFeed);  // what the panel does as it closes: nothing is on screen yet
  EXPECT_EQ(sdktest::CallCount("RemveFeedView"), 0);
  ASSERT_TRUE(Wait([&] { return Count("ad_show") == 1; }));
  Settle();
  EXPECT_EQ(sdktest::CallCount("FeedAdShow"), 1);
  EXPECT_EQ(sdktest::LastCall("RemveFeedView"), id + "|activity");
  EXPECT_EQ(AdService::Instance()->GetAdInfo(id)->status, EAdStatus::None);
  // "ad_close" comes before "ad_show" here, unlike in a normal showing. Code that pairs the two
  // events must not rely on their order.
  EXPECT_EQ(EventNames(), (Names{"ad_trigger", "adscenario_start", "ad_close", "ad_show"}));
  // The advert counts as shown although its panel was gone, so the scene cools down for the full
  // cd.
  ASSERT_TRUE(Cooling(kPanelFeed));
  EXPECT_EQ(GameManager::Instance()->RemainCD(Placement(kPanelFeed).ad_scenes_name),
            "剩余CD == " + std::to_string(Cd(kPanelFeed)));

  // While it cools down the next panel gets none.
  Global::LoadAndShowFeedAd(kPanelFeed, "CommonTipsPanel");
  Settle();
  EXPECT_EQ(sdktest::CallCount("FeedAdLoad"), 1);
}

TEST_F(AdGate, FailedFeedAdvertSaysSo) {
  sdktest::Set("ad.fill", "fail");
  const std::string id = Placement(kOrderFeed).mPlacementId;
  Global::LoadAndShowFeedAd(kOrderFeed, "CommonTips");
  // The failed placement keeps its record with status LoadFail, which serves as the signal to wait
  // for, since no event reports the failure.
  ASSERT_TRUE(Wait([&] { return AdService::Instance()->GetAdInfo(id)->status == EAdStatus::LoadFail; }));
  Settle();
  // The toast tells the player that loading the advert failed.
  EXPECT_TRUE(ToastSaid("加载广告失败"));
  EXPECT_EQ(EventNames(), (Names{"ad_trigger", "adscenario_start"}));
  // A failed load costs no cool-down, so the scene may ask again at once.
  EXPECT_FALSE(Cooling(kOrderFeed));
  EXPECT_EQ(sdktest::CallCount("FeedAdShow"), 0);
}
