// The surprise chest: the advert and change reason of each kind, the claim against the server, and a
// video that does not finish.
#include "../production/GameWorld.h"
#include "game/panels/rewards/SurprisePanel.h"

namespace {

using hstest::Click;

// Each test opens the chest through UIManager with its kind as the parameter, then plays it
// against the world that WorldTest keeps in w.
class Surprise : public hstest::WorldTest {
 protected:
  // Waits first for the panel to exist and then for UIManager to report it as shown. The checks
  // only record a failure, so null can come back and callers assert on it before use.
  SurprisePanel* Open(int type) {
    UIManager::Instance()->OpenUI<SurprisePanel>(std::make_shared<SurpriseParameter>(type));
    auto* p = w.WaitPanel<SurprisePanel>();
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<SurprisePanel>(); }));
    return p;
  }
};

TEST_F(Surprise, EachKindUsesItsAdvertAndReasonAndIsClaimedOnce) {
  struct Case {
    int type;
    const char* grant;
    const char* scene;
    const char* reason;
  } cases[] = {{1, "surprise_crop", "surprise_crop_video", "RewardedVideo_surprised_crop"},
               {2, "surprise_food", "surprise_food_video", "RewardedVideo_surprised_food"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    w.Dev("POST", "/dev/grant", {{"uid", std::stoi(w.Uid())}, {c.grant, 1}});
    // The baselines are taken after the grant and before the panel opens. Both kinds run in one
    // world whose counters keep growing, so each case compares with its own start rather than with
    // a fixed number.
    const int64_t before = w.Player()["reward"];
    const size_t opened = w.EventCount("harvest_surprised_crop_click");
    const size_t closed = w.EventCount("harvest_surprised_close_click");
    const size_t adverts = w.EventLines({"ad_trigger", c.scene});
    const size_t drops = w.EventLines({"red_pack_get", c.reason});
    SurprisePanel* panel = Open(c.type);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->jingxiType, c.type);
    // This event has to come from the opening alone, because the button is not tapped until the
    // next step. Its name says crop, yet it is expected for the food kind too.
    EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("harvest_surprised_crop_click") > opened; }, 5));
    ASSERT_TRUE(w.Tap(panel->mCtrl->open_btn));
    ASSERT_TRUE(w.WaitClosed("SurprisePanel", 15));
    EXPECT_TRUE(w.TipShown("领取红包成功"));
    const nlohmann::json after = w.Player();
    EXPECT_GT(after["reward"].get<int64_t>(), before);
    // The one chest granted above is used up: 1 before the claim, 0 after it.
    EXPECT_EQ(after[c.grant], 0);
    EXPECT_TRUE(w.RunUntil([&] { return w.EventLines({"ad_trigger", c.scene}) > adverts; }, 5));
    EXPECT_TRUE(w.RunUntil([&] { return w.EventLines({"red_pack_get", c.reason}) > drops; }, 5));
    // However it closed, the close is reported.
    EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("harvest_surprised_close_click") > closed; }, 5));
  }
}

TEST_F(Surprise, AnUnfinishedVideoKeepsThePanelOpenForAnotherTry) {
  w.Dev("POST", "/dev/grant", {{"uid", std::stoi(w.Uid())}, {"surprise_crop", 1}});
  w.StandIn("ad.fill", "fail");
  SurprisePanel* panel = Open(1);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Click(panel->mCtrl->open_btn.Get()));
  ASSERT_TRUE(w.RunUntil([&] { return w.TipShown("加载广告失败"); }, 10));
  // The flag has to be down again after the failure, since the retry below relies on the button
  // starting a new video.
  EXPECT_FALSE(panel->watching);
  EXPECT_EQ(UIManager::Instance()->GetUI<SurprisePanel>(), panel);
  EXPECT_EQ(w.Player()["surprise_crop"], 1);

  w.StandIn("ad.fill", "success");
  // Counted after the failed try, so that only what the retry adds is measured.
  const size_t adverts = w.EventLines({"ad_trigger", "surprise_crop_video"});
  ASSERT_TRUE(Click(panel->mCtrl->open_btn.Get()));
  EXPECT_TRUE(panel->watching);
  EXPECT_TRUE(Click(panel->mCtrl->open_btn.Get()));  // a second tap while the video runs starts nothing more
  ASSERT_TRUE(w.WaitClosed("SurprisePanel", 15));
  EXPECT_EQ(w.Player()["surprise_crop"], 0);
  // A wrongly started second video would need time to report itself, so frames pass before the
  // exact count.
  w.RunFrames(30);
  EXPECT_EQ(w.EventLines({"ad_trigger", "surprise_crop_video"}), adverts + 1);  // one video for the two taps
}

}  // namespace
