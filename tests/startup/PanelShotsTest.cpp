// Each panel of the start-up chain rendered offscreen at the design size and on a tall phone, saved
// as PNG under the build folder (screenshots/) for review; each must show more than a flat fill.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "BuildPaths.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Scene.h"
#include "engine/platform/Services.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/core/Timer.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/core/launch/NetErrorPanel.h"
#include "game/core/launch/SplashPanel.h"
#include "game/core/launch/ToolUI.h"
#include "game/ui/CommonTips.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/GameWidgets.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

struct Shape {
  int w, h;
};

// Distinct colours in a coarse sample of the picture.
size_t Colours(const std::string& png) {
  SDL_Surface* s = IMG_Load(png.c_str());
  if (!s) return 0;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  std::set<uint32_t> seen;
  for (int y = 0; y < rgba->h; y += 16)
    for (int x = 0; x < rgba->w; x += 16) seen.insert(static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x]);
  SDL_FreeSurface(rgba);
  return seen.size();
}

class PanelShots : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    std::string error;
    hstest::HeadlessUiOptions o;
    o.backend = eng::RenderBackend::Offscreen;
    o.width = GetParam().w;
    o.height = GetParam().h;
    ASSERT_NE(hstest::StartHeadlessUi(driver, &error, o), nullptr) << error;
    ui = UIManager::Instance();
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The tips layer never closes in a run; its per-frame step must not outlive this one.
    Timer::RemoveUpdate("CommonTips");
    UIManager::ResetForTests();
    eng::View::Stop();
  }
  void Settle(int frames) {
    for (int round = 0; round < 50 && !eng::View::LoadsIdle(); ++round) {
      eng::View::WaitForDecodes();
      driver.Step(1);
    }
    driver.Step(frames);
  }
  std::string Shot(const std::string& name) {
    const std::string path =
        (dir / (name + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png")).string();
    std::string error;
    EXPECT_TRUE(eng::View::SaveScreenshot(path, &error)) << error;
    return path;
  }

  eng::TestDriver driver{1.0 / 60};
  UIManager* ui = nullptr;
  fs::path dir = fs::path(HS_BINARY_DIR) / "screenshots" / "startup";
};

TEST_P(PanelShots, SplashFadeThenLoadingScreen) {
  ui->OpenUI<SplashPanel>(nullptr, true);
  Settle(2);
  EXPECT_GT(Colours(Shot("SplashPanel_fade")), 2u);
  ui->SetTips(4);
  ui->SetProgress(0.3f);
  driver.RunFor(2.2);  // the fade ends and the bar fills on its own
  Settle(2);
  EXPECT_GT(Colours(Shot("SplashPanel_loading")), 8u);
}

TEST_P(PanelShots, MessageBoxAndNetworkError) {
  ui->OpenUI<CommonTipsPanel>(std::make_shared<CommonTipsParameter>("网络错误,请重试", "登录失败", "重试"), false);
  Settle(40);  // past the opening animation
  EXPECT_GT(Colours(Shot("CommonTipsPanel_retry")), 8u);
  ui->CloseUI(CommonTipsPanel::kPanelName);
  ui->OpenUI<NetErrorPanel>(nullptr, false);
  Settle(40);
  EXPECT_GT(Colours(Shot("NetErrorPanel")), 8u);
}

TEST_P(PanelShots, ToastsAndToolPanel) {
  ui->OpenUI<CommonTips>(nullptr, true);
  ui->OpenUI<ToolUI>(nullptr, true);
  Settle(2);
  ui->GetUI<CommonTips>()->ShowCommonTips("登录失败,正在重试");
  ui->GetUI<CommonTips>()->ShowCommonTips("加载广告失败");
  driver.RunFor(0.6);
  EXPECT_GT(Colours(Shot("CommonTips_toasts")), 4u);
}

// Toasts start one per 0.25 s in the order queued, each living 3 s.
TEST_P(PanelShots, ToastsStartAQuarterSecondApartInOrder) {
  ui->OpenUI<CommonTips>(nullptr, true);
  Settle(2);
  auto* tips = ui->GetUI<CommonTips>();
  ASSERT_NE(tips, nullptr);
  eng::SceneObject* layer = tips->uIControl->Owner();
  const size_t base = layer->ChildCount();
  for (int i = 0; i < 10; ++i) tips->ShowCommonTips("消息" + std::to_string(i));
  auto labels = [&] {
    std::vector<std::string> out;
    for (size_t i = base; i < layer->ChildCount(); ++i) {
      auto* t = layer->GetChild(i)->GetChild(0)->GetComponent<eng::Text>();
      out.push_back(t ? t->GetText() : "?");
    }
    return out;
  };
  driver.Step(1);
  EXPECT_EQ(labels().size(), 1u);
  driver.RunFor(0.55);  // two more intervals (and a little)
  EXPECT_EQ(labels().size(), 3u);
  driver.RunFor(2.0);
  auto shown = labels();
  ASSERT_EQ(shown.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(shown[i], "消息" + std::to_string(i));
  EXPECT_TRUE(tips->msgList.empty());
  driver.RunFor(3.1);  // the first ones have risen, faded and gone
  EXPECT_LT(labels().size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelShots, ::testing::Values(Shape{750, 1624}, Shape{1080, 2340}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
