// The main panel's plot controls on the real template: which bubbles show for a plot list, and the
// growth bars' once-a-second count-down.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/assets/AssetLoader.h"
#include "engine/platform/Services.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/core/StringUtil.h"
#include "game/core/Timer.h"
#include "game/core/launch/GameManager.h"
#include "game/net/AppConfig.h"
#include "game/scene/MainPanel.h"
#include "game/scene/SceneModule.h"
#include "game/ui/widgets/GameWidgets.h"

namespace {

// Builds one plot record. A crop of 0 stands for an empty plot, end is the number of seconds left
// to grow, and unlock 0 makes the plot locked.
CropListData Row(int plot, int crop, int end, int unlock = 1) {
  CropListData r;
  r.shouhuo_id = 101 + plot;
  r.crop_id = crop;
  r.end_time = end;
  r.crop_unlock = unlock;
  return r;
}

// Two crops with different schedule shapes. Each entry pairs an order level with a growing time in
// milliseconds, so "1_20000|5_10000" gives 20 s from level 1 and 10 s from level 5. The second
// crop has a single entry without a separator, the case in which GetMaxCd returns 0.
CCropConfig Crops() {
  CCropConfig t;
  CropInfo wheat;
  wheat.crop_id = 20001;
  wheat.crop_name = "小麦";
  wheat.crop_time = "1_20000|5_10000";
  CropInfo single;
  single.crop_id = 20002;
  single.crop_name = "玉米";
  single.crop_time = "1_60000";
  t.CropConfig = {wheat, single};
  t.InitData();
  return t;
}

class PlotControls : public ::testing::Test {
 protected:
  void SetUp() override {
    AppConfig config = AppConfig::Get();
    config.uri = "127.0.0.1:9";  // nothing answers; requests fail quietly
    AppConfig::Use(config);
    eng::InstallServices(driver.GetEngine());
    eng::ViewOptions vo;
    vo.backend = eng::RenderBackend::None;
    vo.readDisplaySettings = false;
    std::string error;
    ASSERT_TRUE(eng::View::Start(driver.GetEngine(), vo, &error)) << error;
    eng::View::CreateCameras();
    eng::RegisterUIComponents();
    RegisterGameWidgets();
    RegisterHomestead();
    eng::SceneObject* uiRoot = eng::View::CreateUIRoot();
    eng::SceneObject* obj = eng::AssetLoader::InstantiateNow("MainPanel", uiRoot, &error);
    ASSERT_NE(obj, nullptr) << error;
    ctrl = obj->GetComponent<MainPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    eng::SceneObject::Create("Timer")->AddComponent<Timer>();
    panel.Init(ctrl, nullptr);
    // Set before any GetLandData call, so that growing times come from the two crops above.
    panel.cropConfig = Crops();
  }
  void TearDown() override {
    // The panel is a member of the fixture and outlives the scene, so it leaves while the controls
    // it points to still exist.
    panel.OnExit();
    eng::View::Stop();
  }

  // Pictures decode on a worker thread: give them real time as well as frames.
  bool Settle(const std::function<bool()>& done) {
    // Each round steps one frame with a time step of zero, so waiting for pictures uses up none of
    // the count-down that the tests measure. The limit of 2000 rounds, each sleeping at least 1
    // ms, ends the wait when the condition never comes true.
    for (int i = 0; i < 2000 && !done(); ++i) {
      driver.Step(1, 0.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  bool Shown(int p) { return ctrl->plantbtnList[p]->Owner()->ActiveSelf(); }
  bool BarShown(int p) { return ctrl->CdSliderList[p]->Owner()->ActiveSelf(); }
  std::string Caption(int p) { return ctrl->bubbleTextList[p]->GetText(); }

  eng::TestDriver driver{1.0 / 60};
  MainPanel panel;
  MainPanelCtrl* ctrl = nullptr;
};

TEST_F(PlotControls, BubblesFollowThePlotStates) {
  LandListResponse lands;
  // Plots 0 and 1 are empty, 2 and 4 are growing, 3 is locked, and 5 has a crop with no time left,
  // which makes it ripe. Having two empty and two growing plots shows which one of each pair gets
  // the bubble.
  lands.list = {Row(0, 0, 0), Row(1, 0, 0), Row(2, 20001, 10), Row(3, 0, 0, 0), Row(4, 20001, 15), Row(5, 20002, 0)};
  panel.GetLandData(lands);
  // The checks for hidden bubbles mean something only once the list has been applied, so the test
  // first waits for the captions of the last two plots.
  ASSERT_TRUE(Settle([&] { return Caption(5) == "收获" && Caption(4) == "加速"; }));
  EXPECT_TRUE(Shown(0)) << "the first empty plot shows the sow bubble";
  EXPECT_EQ(Caption(0), "播种");
  EXPECT_FALSE(Shown(1)) << "later empty plots show none";
  EXPECT_FALSE(Shown(2)) << "only the last growing plot shows its speed-up bubble";
  EXPECT_TRUE(Shown(4));
  EXPECT_EQ(Caption(4), "加速");
  EXPECT_TRUE(BarShown(2));
  EXPECT_TRUE(BarShown(4));
  EXPECT_FALSE(BarShown(0));
  EXPECT_TRUE(Shown(3)) << "a locked plot shows its signboard";
  EXPECT_EQ(Caption(3), "");
  EXPECT_TRUE(Shown(5));
  EXPECT_EQ(Caption(5), "收获");
  EXPECT_FALSE(BarShown(5));
}

TEST_F(PlotControls, CountDownTicksOncePerSecondAndAsksAgainAtTheEnd) {
  LandListResponse lands;
  // Level 1 selects the 20 s entry of the crop, the full length against which the bar is measured.
  GameManager::Instance()->OrderLevel = 1;
  lands.list = {Row(0, 20001, 10)};  // 10 s left of a 20 s crop
  panel.GetLandData(lands);
  ASSERT_TRUE(Settle([&] { return panel.cdValueList[0].has_value(); }));
  driver.Step(1, 1.0 / 60);  // first tick
  // The bar shows the grown share: with 10 of 20 s left it is (20 - 10) / 20 = 0.5.
  EXPECT_FLOAT_EQ(ctrl->CdSliderList[0]->Value(), 0.5f);
  // Four steps of 0.25 s make one tick, so the loop adds nine ticks to the first. At the tenth, 1
  // s is left and the bar stands at 19 / 20 = 0.95.
  for (int tick = 2; tick <= 10; ++tick) driver.Step(4, 0.25);  // quarter seconds add up exactly
  EXPECT_NEAR(ctrl->CdSliderList[0]->Value(), 0.95f, 1e-4);
  EXPECT_EQ(ctrl->grownCdTextList[0]->GetText(), StringUtil::FormatTime(1));
  driver.Step(4, 0.25);  // eleventh tick
  EXPECT_FALSE(BarShown(0));
  // An empty value means that no count-down runs for the plot any more.
  EXPECT_FALSE(panel.cdValueList[0].has_value());
}

TEST_F(PlotControls, GrowingTimeFollowsTheOrderLevel) {
  struct Case {
    // A level uses the last entry it has reached: level 4 still gets 20 s, while 5 and 9 get 10 s.
    // Level 0 lies below the first entry and crop 29999 is not in the table, so both give 0.
    int crop, level, seconds;
  } cases[] = {{20001, 0, 0},  {20001, 1, 20}, {20001, 4, 20},
               {20001, 5, 10}, {20001, 9, 10}, {20002, 3, 0} /* a schedule without "|" leaves the bar at 0 */,
               {29999, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(panel.GetMaxCd(c.crop, c.level), c.seconds) << c.crop << " @" << c.level;
}

// The music button's endless spin turns it in place: its centre, and the spot a finger must hit,
// stay where the player saw the button.
TEST_F(PlotControls, MusicButtonSpinsInPlace) {
  eng::Button* music = ctrl->music_btn.Get();
  ASSERT_NE(music, nullptr);
  auto& tweens = eng::TweenManager::Instance();
  if (!tweens.IsTweening(music->Owner()->Name())) music->onClick.Invoke();  // muted by an earlier run
  ASSERT_TRUE(tweens.IsTweening(music->Owner()->Name()));
  // The midpoint of two opposite corners does not depend on the rotation, so it moves only if the
  // button turns about some other point than its centre.
  auto centre = [&] {
    eng::Point2 c[4];
    eng::RectOf(music->Owner())->GetWorldCorners(c);
    return eng::Point2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  };
  driver.Step(1);
  const eng::Point2 start = centre();
  const float angle = music->Owner()->GetTransform().localEulerAngles.z;
  // Four rounds of 40 frames take about 2.7 s, less than one full turn, so the angle does not come
  // back to its starting value and the check for a changed angle holds in each round.
  for (int quarter = 1; quarter <= 4; ++quarter) {
    driver.Step(40);  // two thirds of a second: under a quarter of the 3-second turn
    EXPECT_GT(std::abs(music->Owner()->GetTransform().localEulerAngles.z - angle), 1.f) << "quarter " << quarter;
    EXPECT_NEAR(centre().x, start.x, 0.5f) << "quarter " << quarter;
    EXPECT_NEAR(centre().y, start.y, 0.5f) << "quarter " << quarter;
    EXPECT_TRUE(music->Owner()->GetComponent<eng::Image>()->HitTest(start)) << "quarter " << quarter;
  }
}

// Rewards are counted in ten-thousandths of a yuan: 12345 becomes 1.2345, while 10000 becomes "1"
// with no decimal point left over.
TEST(MainPanelTexts, RewardInYuanWithoutTrailingZeros) {
  struct Case {
    int reward;
    const char* text;
  } cases[] = {{5000, "0.5"}, {3000, "0.3"}, {10000, "1"}, {12345, "1.2345"}, {0, "0"}, {120000, "12"}};
  for (const auto& c : cases) EXPECT_EQ(MainPanel::YuanText(c.reward), c.text) << c.reward;
}

}  // namespace
