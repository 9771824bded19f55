// The development build's "清除数据" button floats over the homestead on every screen: nothing the
// player taps may lie under it (a main panel button, a plot bubble, a building or plot in the world),
// on each phone shape the game supports, notch and home bar included.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/TapTrigger.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/View.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/core/launch/Launcher.h"
#include "game/scene/SceneModule.h"
#include "game/ui/widgets/GameWidgets.h"

namespace {

struct Phone {
  int w, h;
  eng::SafeInsets insets;
};

class ToolButtonPlacement : public ::testing::TestWithParam<Phone> {
 protected:
  void SetUp() override {
    eng::InstallServices(driver.GetEngine());
    eng::ViewOptions vo;
    vo.backend = eng::RenderBackend::Offscreen;
    vo.width = GetParam().w;
    vo.height = GetParam().h;
    vo.readDisplaySettings = false;
    vo.insets = GetParam().insets;
    std::string error;
    ASSERT_TRUE(eng::View::Start(driver.GetEngine(), vo, &error)) << error;
    eng::View::CreateCameras();
    Launcher::FitCamera();
    eng::RegisterUIComponents();
    RegisterGameWidgets();
    RegisterLaunch();
    RegisterHomestead();
    eng::SceneObject* uiRoot = eng::View::CreateUIRoot();
    world = eng::AssetLoader::InstantiateNow("MainSceneArt", nullptr, &error);
    ASSERT_NE(world, nullptr) << error;
    panel = eng::AssetLoader::InstantiateNow("MainPanelArt", uiRoot, &error);
    ASSERT_NE(panel, nullptr) << error;
    tool = eng::AssetLoader::InstantiateNow("ToolUI", uiRoot, &error);
    ASSERT_NE(tool, nullptr) << error;
    for (int i = 0; i < 60 && !eng::View::LoadsIdle(); ++i) {
      eng::View::WaitForDecodes();
      driver.Step(1);
    }
    driver.Step(2);
  }
  void TearDown() override { eng::View::Stop(); }

  // Every plot bubble shown where the main panel puts it: 115 units above its plot.
  void ShowBubbles() {
    for (int p = 0; p < 6; ++p) {
      eng::SceneObject* plot = eng::Binder::FindNode(world, "plant_" + std::to_string(p));
      eng::SceneObject* bubble = eng::Binder::FindNode(panel, "plantbtn_" + std::to_string(p + 1));
      ASSERT_TRUE(plot && bubble);
      const eng::Vec3 at = plot->GetTransform().position();
      const eng::Point2 screen = eng::Camera::World()->WorldToScreenPoint({at.x, at.y});
      eng::Point2 local;
      ASSERT_TRUE(
          eng::ScreenPointToLocalPointInRectangle(eng::RectOf(bubble->Parent()), screen, eng::Camera::UI(), &local));
      bubble->GetTransform().localPosition = {local.x, local.y + 115, 0};
      bubble->SetActive(true);
    }
    driver.Step(1);
  }
  // What a tap at `screen` would reach with the tool panel away: a button or a world trigger.
  std::string ControlAt(eng::Point2 screen) {
    for (eng::SceneObject* o = eng::UISystem::Raycast(screen); o; o = o->Parent())
      if (o->GetComponent<eng::Button>()) return "button " + o->Name();
    const eng::Point2 w = eng::Camera::World()->ScreenToWorldPoint(screen);
    std::string hit;
    std::function<void(eng::SceneObject*)> walk = [&](eng::SceneObject* o) {
      if (!o->ActiveInHierarchy() || !hit.empty()) return;
      if (auto* t = o->GetComponent<eng::TapTrigger>(); t && t->HitTest(w)) hit = "world " + o->Name();
      for (eng::SceneObject* c : o->Children()) walk(c);
    };
    walk(world);
    return hit;
  }

  eng::TestDriver driver{1.0 / 60};
  eng::SceneObject* world = nullptr;
  eng::SceneObject* panel = nullptr;
  eng::SceneObject* tool = nullptr;
};

TEST_P(ToolButtonPlacement, NothingToTapUnderTheClearButton) {
  eng::SceneObject* clear = eng::Binder::FindNode(tool, "clear_btn");
  ASSERT_NE(clear, nullptr);
  ShowBubbles();
  const SDL_FRect r = eng::ScreenRectOf(eng::RectOf(clear));
  // On screen and out of the notch and the home bar.
  EXPECT_GE(r.y, GetParam().insets.top);
  EXPECT_LE(r.y + r.h, GetParam().h - GetParam().insets.bottom);
  EXPECT_GE(r.x, 0);
  EXPECT_LE(r.x + r.w, GetParam().w);
  tool->SetActive(false);
  driver.Step(1);
  for (int i = 0; i <= 6; ++i)
    for (int j = 0; j <= 4; ++j) {
      const eng::Point2 p{r.x + r.w * i / 6, r.y + r.h * j / 4};
      EXPECT_EQ(ControlAt(p), "") << "under the clear button at " << p.x << "," << p.y;
    }
  // The check can see controls: the first plot's bubble is one.
  eng::SceneObject* bubble = eng::Binder::FindNode(panel, "plantbtn_1");
  const SDL_FRect b = eng::ScreenRectOf(eng::RectOf(bubble));
  EXPECT_EQ(ControlAt({b.x + b.w / 2, b.y + b.h / 2}), "button plantbtn_1");
}

INSTANTIATE_TEST_SUITE_P(Phones, ToolButtonPlacement,
                         ::testing::Values(Phone{750, 1624, {}}, Phone{1080, 1920, {}}, Phone{1080, 2400, {}},
                                           Phone{1080, 2340, {0, 90, 0, 60}}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
