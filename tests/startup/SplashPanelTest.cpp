// The splash panel closes at the later of its full bar and the homestead's load, whichever way the
// bar got full; hints change only for known numbers; values sent before it loaded still arrive. The
// developer button opened with the game stays off the loading screen.
#include <gtest/gtest.h>

#include "StartupUiFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/core/EventManager.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/core/launch/SplashPanel.h"
#include "game/core/launch/ToolUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/GameWidgets.h"

namespace {

class SplashPanelTest : public StartupUiFixture {
 protected:
  SplashPanel* Open() {
    ui->OpenUI<SplashPanel>(nullptr, true);
    driver.StepUntil([&] { return ui->GetUI<SplashPanel>() != nullptr; }, 30);
    return ui->GetUI<SplashPanel>();
  }
  bool Open_() const { return ui->FindGroup(SplashPanel::kPanelName) != nullptr; }
  // The developer panel's object once loaded, or null.
  eng::SceneObject* OpenTool() {
    ui->OpenUI<ToolUI>(nullptr, true);
    driver.StepUntil([&] { return ui->GetUI<ToolUI>() != nullptr; }, 30);
    const UIManager::PanelGroup* g = ui->FindGroup(ToolUI::kPanelName);
    return g ? g->uiObj.Get() : nullptr;
  }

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

// The game is entered (and the developer panel opened) while the loading screen is still up.
TEST_F(SplashPanelTest, DeveloperButtonShowsOnlyOnceTheLoadingScreenHasGone) {
  SplashPanel* s = Open();
  ASSERT_NE(s, nullptr);
  const size_t listeners = EventManager::OnUIClose.ListenerCount();
  eng::SceneObject* tool = OpenTool();
  ASSERT_NE(tool, nullptr);
  driver.Step(2);
  EXPECT_FALSE(tool->ActiveInHierarchy()) << "over the loading screen";
  ui->CloseUI("SomeOtherPanel");
  EXPECT_FALSE(tool->ActiveInHierarchy());
  ui->SetProgress(1.f);
  s->ClosePanel();
  ASSERT_FALSE(Open_());
  EXPECT_TRUE(tool->ActiveInHierarchy());
  EXPECT_EQ(EventManager::OnUIClose.ListenerCount(), listeners);
  // Still the one instance, and it keeps its button.
  driver.Step(2);
  EXPECT_EQ(ui->Root()->FindChild("ToolUI(Clone)"), tool);
  EXPECT_TRUE(ui->GetUI<ToolUI>()->mCtrl->clear_btn->Owner()->ActiveInHierarchy());
}

TEST_F(SplashPanelTest, DeveloperButtonWithoutALoadingScreenShowsAtOnce) {
  eng::SceneObject* tool = OpenTool();
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->ActiveInHierarchy());
}

TEST_F(SplashPanelTest, DeveloperPanelClosedUnderTheLoadingScreenStopsWaiting) {
  SplashPanel* s = Open();
  ASSERT_NE(s, nullptr);
  const size_t listeners = EventManager::OnUIClose.ListenerCount();
  ASSERT_NE(OpenTool(), nullptr);
  ui->CloseUI(ToolUI::kPanelName);
  driver.Step(2);
  EXPECT_EQ(EventManager::OnUIClose.ListenerCount(), listeners);
  ui->SetProgress(1.f);
  s->ClosePanel();  // its close reaches no panel that is gone
  EXPECT_FALSE(Open_());
  EXPECT_EQ(ui->FindGroup(ToolUI::kPanelName), nullptr);
}

}  // namespace
