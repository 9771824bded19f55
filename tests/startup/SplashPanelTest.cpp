// The splash panel closes at the later of its full bar and the homestead's load, whichever way the
// bar got full; hints change only for known numbers; values sent before it loaded still arrive.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "support/HeadlessGame.h"
#include "engine/platform/Services.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/core/launch/SplashPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/GameWidgets.h"

namespace {

class SplashPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    hstest::HeadlessUiOptions o;
    o.cameras = o.timer = false;
    ASSERT_NE(hstest::StartHeadlessUi(driver, &error, o), nullptr) << error;
    ui = UIManager::Instance();
  }
  void TearDown() override {
    UIManager::ResetForTests();
    eng::View::Stop();
  }
  SplashPanel* Open() {
    ui->OpenUI<SplashPanel>(nullptr, true);
    driver.StepUntil([&] { return ui->GetUI<SplashPanel>() != nullptr; }, 30);
    return ui->GetUI<SplashPanel>();
  }
  bool Open_() const { return ui->FindGroup(SplashPanel::kPanelName) != nullptr; }

  eng::TestDriver driver{1.0 / 60};
  UIManager* ui = nullptr;
  eng::LogCapture log;
};

TEST_F(SplashPanelTest, LoadReportedEarlyWaitsForTheAutomaticFill) {
  SplashPanel* s = Open();
  ASSERT_NE(s, nullptr);
  s->ClosePanel();
  EXPECT_TRUE(Open_());
  driver.RunFor(2.05);  // the fade ends, the automatic fill starts
  EXPECT_TRUE(s->fadeComplete);
  EXPECT_TRUE(Open_());
  EXPECT_LT(s->Progress(), 1.f);
  driver.RunFor(1.1);
  EXPECT_FALSE(Open_());
  EXPECT_EQ(log.Count(eng::LogLevel::Message, "ShowAutoProgress"), 1);
}

TEST_F(SplashPanelTest, FullBarWaitsForTheHomesteadThenClosesAtOnce) {
  SplashPanel* s = Open();
  ASSERT_NE(s, nullptr);
  ui->SetProgress(1.f);
  EXPECT_FLOAT_EQ(s->Progress(), 1.f);
  driver.RunFor(4);
  EXPECT_TRUE(Open_());
  s->ClosePanel();
  EXPECT_FALSE(Open_());
}

TEST_F(SplashPanelTest, BarMovedBackClosesOnlyWhenFullAgain) {
  SplashPanel* s = Open();
  ASSERT_NE(s, nullptr);
  driver.RunFor(3.2);  // fade and automatic fill
  EXPECT_FLOAT_EQ(s->Progress(), 1.f);
  ui->SetProgress(0.2f);
  EXPECT_FLOAT_EQ(s->Progress(), 0.2f);
  s->ClosePanel();  // not full: it stays
  EXPECT_TRUE(Open_());
  driver.RunFor(1);
  EXPECT_TRUE(Open_());
  ui->SetProgress(1.f);
  EXPECT_FALSE(Open_());
}

TEST_F(SplashPanelTest, OnlyKnownHintNumbersChangeTheHint) {
  SplashPanel* s = Open();
  ASSERT_NE(s, nullptr);
  ui->SetTips(4);
  EXPECT_EQ(s->mCtrl->tips2_txt->GetText(), "4、厨房可烹饪各种美食，更好的完成订单");
  ui->SetTips(6);
  EXPECT_EQ(s->mCtrl->tips2_txt->GetText(), "4、厨房可烹饪各种美食，更好的完成订单");
  ui->SetTips(15);
  EXPECT_EQ(s->mCtrl->tips2_txt->GetText(), "15、全体加速使用后可更快成熟");
}

TEST_F(SplashPanelTest, ProgressSentBeforeTheLoadArrivesAfterIt) {
  ui->OpenUI<SplashPanel>(nullptr, true);
  ui->SetProgress(0.5f);
  ui->SetTips(2);
  EXPECT_EQ(ui->GetUI<SplashPanel>(), nullptr);
  ASSERT_TRUE(driver.StepUntil([&] { return ui->GetUI<SplashPanel>() != nullptr; }, 30));
  driver.Step(3);
  SplashPanel* s = ui->GetUI<SplashPanel>();
  EXPECT_FLOAT_EQ(s->Progress(), 0.5f);
  EXPECT_EQ(s->mCtrl->tips2_txt->GetText(), "2、开垦更多土地可更快完成订单");
}

}  // namespace
