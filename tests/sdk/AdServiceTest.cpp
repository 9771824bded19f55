// The advert service against the stand-in's ad manager (headless: adverts play by themselves).
#include "SdkFixture.h"
#include "game/sdk/AdLoader.h"
#include "game/sdk/AdService.h"

using namespace sdktest;

namespace {
// Builds the parameters shared by these tests. The scene name and the numbers of the view size
// turn up again in the recorded Java calls that the tests compare.
AdParamBuilder Placement(const char* id, const char* type) {
  return AdParamBuilder().SetAdId(id).SetAdType(type).SetAdScenesName("scene").SetViewSize({10, 20, 300, 100});
}
}  // namespace

// Collects callback results as text in events, so that one comparison checks which callbacks ran,
// how often and in what order.
class Ads : public SdkTest {
 protected:
  // The loader and the service are shared by the whole process, so placements, the current advert
  // and the tracking switch are put back before each test.
  void SetUp() override {
    SdkTest::SetUp();
    AdLoader::Instance()->ClearForTest();
    AdService::Instance()->current = nullptr;
    AdService::Instance()->enableTrack = false;
  }
  void TearDown() override { AdLoader::Instance()->ClearForTest(); }
  std::vector<std::string> events;
  // Makes a result callback that notes true or false. It writes into the fixture, so it must not
  // run after the test has ended.
  std::function<void(bool)> Result() {
    return [this](bool b) { events.push_back(b ? "result:true" : "result:false"); };
  }
  // Makes a callback that notes a fixed word. Only the pointer is kept, so the text has to outlive
  // the callback, as a literal does.
  std::function<void()> Note(const char* what) {
    return [this, what] { events.push_back(what); };
  }
};

// The result comes before the close, and the click callback stays silent because nobody taps here.
TEST_F(Ads, RewardedVideoReportsSuccessOnlyWhenTheRewardIsVerified) {
  AdService::Instance()->LoadAndShow(EAdType::Reward, Placement("p00000000000a1", "1"), Result(), Note("click"),
                                     Note("close"));
  ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
  // Waiting for two events would not notice a third, so late ones get time to arrive before the
  // exact comparison.
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"result:true", "close"}));
  // A find result of 0 means that the call starts with this text; the remaining parameters are
  // left unchecked.
  EXPECT_EQ(LastCall("RewardAdLoad").find("p00000000000a1|{\"ad_type\":\"1\""), 0u);
  EXPECT_EQ(LastCall("RewardAdShow"), "p00000000000a1");
  auto info = AdService::Instance()->GetAdInfo("p00000000000a1");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->status, EAdStatus::Close);
  EXPECT_TRUE(info->isRewarded);
  EXPECT_EQ(info->showCount, 1);
  // Once the advert has closed, the service no longer holds a current one.
  EXPECT_FALSE(AdService::Instance()->GetCurrentAdInfo());
  EXPECT_EQ(CallCount("SSTrack"), 0) << "the service tracks nothing unless switched on";
}

TEST_F(Ads, ClosingARewardedVideoEarlyOnlyCloses) {
  // The video is skipped before its reward. The result callback does not run at all, not even with
  // false, so callers have to treat the close as the end.
  Set("ad.auto_skip", "true");
  AdService::Instance()->LoadAndShow(EAdType::Reward, Placement("p00000000000a2", "1"), Result(), nullptr,
                                     Note("close"));
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"close"}));
}

TEST_F(Ads, FailedInterstitialReportsFalseOnceAndNeverCloses) {
  Set("ad.fill", "fail");
  AdService::Instance()->LoadAndShow(EAdType::Interstitial, Placement("p00000000000b1", "3"), Result(), nullptr,
                                     Note("close"));
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"result:false"}));
  // The last argument of Load asks for a preload, which does retry, as a later test shows;
  // LoadAndShow makes a single attempt.
  EXPECT_EQ(CallCount("InterstitialAdLoad"), 1) << "plain loads are never retried";
}

TEST_F(Ads, InterstitialSucceedsWhenShown) {
  AdService::Instance()->LoadAndShow(EAdType::Interstitial, Placement("p00000000000b2", "3"), Result(), nullptr,
                                     Note("close"));
  ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"result:true", "close"}));
}

// The close is timed from the show, so a watch shorter than the answer delay cannot overtake it.
TEST_F(Ads, AnAdvertClosesOnlyAfterItsShowHowEverShortTheWatch) {
  // Answers take 40 ms and the watch takes none, so a close timed from the request would arrive
  // ahead of the show.
  Set("delay_ms", "40");
  Set("ad.auto_watch_ms", "0");
  struct Case {
    EAdType type;
    const char* id;
    const char* adType;
  } cases[] = {{EAdType::Interstitial, "p00000000000b3", "3"}, {EAdType::Reward, "p00000000000a3", "1"}};
  for (const auto& c : cases) {
    events.clear();
    AdService::Instance()->LoadAndShow(c.type, Placement(c.id, c.adType), Result(), nullptr, Note("close"));
    ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; })) << c.id;
    // Also keeps a stray event of the first kind from landing in the second kind's list.
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"result:true", "close"})) << c.id;
  }
}

TEST_F(Ads, PreloadRetriesUntilMaxLoadThenGivesUpOnce) {
  // Each load times out after 1 ms, and the final true makes this a preload. Three loads are
  // expected in all, the first included, and one false at the end rather than one for each
  // attempt.
  Set("ad.fill", "timeout");
  Set("ad.timeout_ms", "1");
  AdService::Instance()->Load(EAdType::Reward, Placement("p00000000000c1", "1"), Result(), true);
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"result:false"}));
  EXPECT_EQ(CallCount("RewardAdLoad"), 3);
  EXPECT_EQ(AdService::Instance()->GetAdInfo("p00000000000c1")->status, EAdStatus::LoadTimeOut);

  // A success in between resets the count.
  events.clear();
  Set("ad.fill", "success");
  // Loads the placement again by its id alone. The parameters and the result callback given to
  // Load above are still in use, which is how the true gets into events.
  AdLoader::Instance()->LoadAd("p00000000000c1");
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"result:true"}));
  EXPECT_EQ(AdLoader::Instance()->GetAdInfo("p00000000000c1")->loadFailCount, 0);
}

TEST_F(Ads, DisabledAdvertsFailEveryLoadWithoutAJavaCall) {
  // With adverts switched off the callback still has to run with false, or a caller waiting for
  // its result would never go on.
  SdkMain::Instance()->sdkConfig.AdEnable = false;
  AdService::Instance()->LoadAndShow(EAdType::Reward, Placement("p00000000000d1", "1"), Result(), nullptr,
                                     Note("close"));
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"result:false"}));
  EXPECT_EQ(CallCount("RewardAdLoad"), 0);
}

TEST_F(Ads, ALoadedPlacementStartsNoLoadAndReportsNothing) {
  bool loaded = false;
  AdService::Instance()->Load(
      EAdType::Interstitial, Placement("p00000000000e1", "3"), [&](bool b) { loaded = b; }, false);
  ASSERT_TRUE(PumpUntil([&] { return loaded; }));
  // The placement is already loaded, so this call does nothing visible: the load count stays at 1,
  // no show follows, and the new result callback does not run. A loaded advert is brought up with
  // Show instead.
  AdService::Instance()->LoadAndShow(EAdType::Interstitial, Placement("p00000000000e1", "3"), Result(), nullptr,
                                     nullptr);
  Settle();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(CallCount("InterstitialAdLoad"), 1);
  EXPECT_EQ(CallCount("InterstitialAdShow"), 0);
}

// Follows one banner through load, a close that comes too early, show and the real close.
TEST_F(Ads, FeedAdvertClosesOnlyWhileShowing) {
  bool loaded = false;
  AdService::Instance()->Load(
      EAdType::Feed, Placement("p00000000000f1", "2"), [&](bool b) { loaded = b; }, false);
  ASSERT_TRUE(PumpUntil([&] { return loaded; }));
  const std::string feed = LastCall("FeedAdLoad");
  // The width and height come from the view size in Placement. The text between the id and this
  // tail is not compared.
  const std::string tail = "|300|100|activity|com.homestead.player.AdCallBackEx";
  // Without this check the subtraction below would wrap around for a shorter text, and substr
  // would throw.
  ASSERT_GE(feed.size(), tail.size());
  EXPECT_EQ(feed.substr(0, 15), "p00000000000f1|");
  EXPECT_EQ(feed.substr(feed.size() - tail.size()), tail);
  // The banner is loaded but not on screen, so no removal may reach Java.
  AdService::Instance()->CloseFeedAd("p00000000000f1");
  EXPECT_EQ(CallCount("RemveFeedView"), 0);
  AdService::Instance()->Show("p00000000000f1", false, nullptr, Note("show"), nullptr, Note("close"));
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  // The show carries the whole rectangle, position 10, 20 and size 300 x 100, while the load
  // carried only the size.
  EXPECT_EQ(LastCall("FeedAdShow"), "p00000000000f1|activity|10|20|300|100");
  AdService::Instance()->CloseFeedAd("p00000000000f1");
  // Nothing is pumped after CloseFeedAd, so the close callback has to run inside that call.
  EXPECT_EQ(events, (std::vector<std::string>{"show", "close"}));
  EXPECT_EQ(LastCall("RemveFeedView"), "p00000000000f1|activity");
  // A banner closed by the game goes back to None, whereas the video in the first test ended as
  // Close.
  EXPECT_EQ(AdService::Instance()->GetAdInfo("p00000000000f1")->status, EAdStatus::None);
}

TEST_F(Ads, ShowWithRepeatLoadsAgainAfterDismissal) {
  bool loaded = false;
  AdService::Instance()->Load(
      EAdType::Reward, Placement("p00000000000g1", "1"), [&](bool b) { loaded = b; }, false);
  ASSERT_TRUE(PumpUntil([&] { return loaded; }));
  // The true asks for a new load once the advert is dismissed, which brings the load count to 2.
  // Unlike LoadAndShow, Show reports the show and the reward through separate callbacks.
  AdService::Instance()->Show("p00000000000g1", true, Note("reward"), Note("show"), nullptr, Note("close"));
  ASSERT_TRUE(PumpUntil([&] { return events.size() >= 3; }));
  EXPECT_EQ(events, (std::vector<std::string>{"show", "reward", "close"}));
  EXPECT_EQ(CallCount("RewardAdLoad"), 2);
  // An id that was never loaded is ignored without running a callback.
  AdService::Instance()->Show("unknown-id", false, nullptr, Note("never"), nullptr, nullptr);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(Ads, TrackingWhenSwitchedOn) {
  AdService::Instance()->enableTrack = true;
  AdService::Instance()->LoadAndShow(EAdType::Reward, Placement("p00000000000h1", "1"), Result(), nullptr,
                                     Note("close"));
  ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
  // trigger, show, video complete, close
  EXPECT_EQ(CallCount("SSTrack"), 4);
  // The close is the last of the four tracked events; it carries the scene, the type and the
  // placement id.
  EXPECT_EQ(LastCall("SSTrack"),
            "ad_close|{\"ad_scene\":\"scene\",\"ad_type\":\"1\",\"major_placement_id\":\"p00000000000h1\"}");
}

TEST(AdParams, ListLookupsAndJson) {
  AdParamList l;
  // Add returns the list, so calls can be chained.
  l.Add(AdParamBuilder().SetAdId("a").SetAdPosName("pos_a")).Add(AdParamBuilder().SetAdId("b").SetAdPosName("pos_b"));
  EXPECT_EQ(l.GetAdParamByIndex(1)->GetAdId(), "b");
  // Index 2 is one past the end of a list of two. Both out-of-range sides give null, as does an
  // unknown id.
  EXPECT_EQ(l.GetAdParamByIndex(2), nullptr);
  EXPECT_EQ(l.GetAdParamByIndex(-1), nullptr);
  EXPECT_EQ(l.GetAdParamByName("pos_b")->GetAdId(), "b");
  EXPECT_EQ(l.GetAdParamByAdId("zz"), nullptr);
  // Fields that were not set are written as empty strings instead of being left out, and the order
  // of the keys is fixed.
  EXPECT_EQ(
      AdParamBuilder().SetAdId("x").ToJson(),
      "{\"ad_type\":\"\",\"ad_scenes_name\":\"\",\"adpos_name\":\"\",\"ad_pos_type\":\"\",\"ad_pos_type_name\":\"\","
      "\"ad_type_name\":\"\",\"ad_style\":\"\",\"mPlacementId\":\"x\",\"ad_code_id\":\"\"}");
  l.Remove(*l.GetAdParamByIndex(0));
  EXPECT_EQ(l.list.size(), 1u);
  // An rfind that starts at position 0 can only match there, so this tests how the text begins.
  EXPECT_EQ(l.ToJson().rfind("{\"list\":[{", 0), 0u);
}
