// Toasts of one harvest ("小麦+2", the red packets, a failed advert) over the order-completion box:
// they start a quarter second apart in the order queued, never cover one another while they rise,
// and are drawn above every panel.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/Services.h"
#include "engine/render/RectTransform.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/core/Timer.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/ui/CommonTips.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/GameWidgets.h"

namespace {

class Toasts : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::InstallServices(driver.GetEngine());
    eng::ViewOptions vo;
    vo.backend = eng::RenderBackend::None;
    vo.readDisplaySettings = false;
    vo.insets = eng::SafeInsets{};
    std::string error;
    ASSERT_TRUE(eng::View::Start(driver.GetEngine(), vo, &error)) << error;
    eng::RegisterUIComponents();
    RegisterGameWidgets();
    RegisterLaunch();
    UIManager::ResetForTests();
    eng::View::CreateCameras();
    eng::View::CreateUIRoot();
    eng::SceneObject::Create("Timer")->AddComponent<Timer>();
    ui = UIManager::Instance();
    ui->OpenUI<CommonTips>(nullptr, true);
    Settle();
    tips = ui->GetUI<CommonTips>();
    ASSERT_NE(tips, nullptr);
    layer = tips->uIControl->Owner();
    base = layer->ChildCount();
  }
  void TearDown() override {
    Timer::RemoveUpdate("CommonTips");
    UIManager::ResetForTests();
    eng::View::Stop();
  }
  void Settle() {
    for (int i = 0; i < 60 && !eng::View::LoadsIdle(); ++i) {
      eng::View::WaitForDecodes();
      driver.Step(1);
    }
    driver.Step(2);
  }
  struct Toast {
    std::string text;
    float y, height, alpha;
  };
  // Toasts on screen, oldest first.
  std::vector<Toast> OnScreen() {
    std::vector<Toast> out;
    for (size_t i = base; i < layer->ChildCount(); ++i) {
      eng::SceneObject* o = layer->GetChild(i);
      auto* label = o->GetChild(0) ? o->GetChild(0)->GetComponent<eng::Text>() : nullptr;
      if (!o->ActiveSelf() || !label) continue;  // a flying currency icon, not a toast
      out.push_back({label->GetText(), o->GetTransform().localPosition.y, eng::RectOf(o)->Height(),
                     o->GetComponent<eng::Image>()->GetColor().a});
    }
    return out;
  }

  eng::TestDriver driver{1.0 / 60};
  UIManager* ui = nullptr;
  CommonTips* tips = nullptr;
  eng::SceneObject* layer = nullptr;
  size_t base = 0;
};

TEST_F(Toasts, SuccessiveToastsRiseApartInTheOrderQueued) {
  const std::vector<std::string> queued = {"小麦+2", "获得了3000红包！！！", "加载广告失败"};
  for (const auto& t : queued) tips->ShowCommonTips(t);
  std::map<std::string, double> startedAt;
  std::map<std::string, float> startY;
  double now = 0;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    driver.Step(1);
    now += 1.0 / 60;
    const auto shown = OnScreen();
    for (const auto& t : shown)
      if (!startedAt.count(t.text)) startedAt[t.text] = now, startY[t.text] = t.y;
    for (size_t i = 1; i < shown.size(); ++i) {
      // The older toast stays above the newer one, a full toast apart.
      EXPECT_GE(shown[i - 1].y - shown[i].y, shown[i].height)
          << "frame " << frame << ": \"" << shown[i - 1].text << "\" over \"" << shown[i].text << "\"";
    }
  }
  ASSERT_EQ(startedAt.size(), 3u);
  EXPECT_NEAR(startedAt[queued[1]] - startedAt[queued[0]], 0.25, 1.5 / 60);
  EXPECT_NEAR(startedAt[queued[2]] - startedAt[queued[1]], 0.25, 1.5 / 60);
  EXPECT_NEAR(startY[queued[0]], 0, 5) << "a toast alone starts where the template is (seen a frame later)";
  EXPECT_LT(startY[queued[1]], startY[queued[0]]) << "later toasts start lower";
  EXPECT_TRUE(OnScreen().empty()) << "each toast is gone after 3 s";
}

TEST_F(Toasts, EachRisesThreeHundredAndFadesOutInThreeSeconds) {
  tips->ShowCommonTips("小麦+2");
  tips->ShowCommonTips("种植了小麦");
  driver.Step(1);
  const float first = OnScreen().at(0).y;
  const float opaque = OnScreen().at(0).alpha;
  // Still readable a second in: the fade takes most of its toll near the end.
  driver.RunFor(1.0);
  EXPECT_GT(OnScreen().at(0).alpha, 0.8f * opaque);
  driver.RunFor(0.5);
  auto mid = OnScreen();
  ASSERT_EQ(mid.size(), 2u);
  EXPECT_GT(mid[0].y - first, 100);
  EXPECT_LT(mid[0].y - first, 290);
  EXPECT_GT(mid[0].alpha, 0.1f);
  EXPECT_LT(mid[0].alpha, 0.9f);
  EXPECT_GT(mid[1].alpha, mid[0].alpha) << "the later toast started later";
  driver.RunFor(1.45);
  auto late = OnScreen();
  ASSERT_FALSE(late.empty());
  EXPECT_NEAR(late[0].y - first, 300, 6);
  EXPECT_LT(late[0].alpha, 0.05f);
}

// A long burst stays on screen: later toasts stop at the bottom rather than falling off it.
TEST_F(Toasts, ABurstStaysOnScreen) {
  for (int i = 0; i < 12; ++i) tips->ShowCommonTips("消息" + std::to_string(i));
  const float half = eng::RectOf(layer)->Height() / 2;
  for (int frame = 0; frame < 60 * 3; ++frame) {
    driver.Step(1);
    for (const auto& t : OnScreen()) EXPECT_GE(t.y - t.height / 2, -half) << t.text;
  }
}

TEST_F(Toasts, ToastsAreDrawnAbovePanels) {
  // A message box opened after the tips layer is still drawn under it.
  ui->OpenUI<CommonTipsPanel>(std::make_shared<CommonTipsParameter>("网络错误,请重试", "登录失败", "重试"), false);
  Settle();
  auto* box = ui->GetUI<CommonTipsPanel>();
  ASSERT_NE(box, nullptr);
  eng::SceneObject* root = layer->Parent();
  ASSERT_EQ(root, box->uIControl->Owner()->Parent());
  auto order = [&](eng::SceneObject* o) {
    for (size_t i = 0; i < root->ChildCount(); ++i)
      if (root->GetChild(i) == o) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GT(order(layer), order(box->uIControl->Owner()));
}

}  // namespace
