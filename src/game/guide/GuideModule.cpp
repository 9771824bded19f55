#include "game/guide/GuideModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/launch/GameHooks.h"
#include "game/guide/GuideBase.h"
#include "game/guide/GuideController.h"
#include "game/guide/GuideInfoPanel.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuidePanel.h"
#include "game/ui/PanelRegistry.h"

namespace {
void RegisterOverlay() {
  // The overlay node: "GuideController" with the margins of its rectangle form.
  eng::ComponentRegistry::Register(
      "GuideController",
      [](eng::SceneObject& obj, const nlohmann::json& data, eng::BuildContext& ctx) -> eng::Component* {
        auto* rg = obj.AddComponent<RectGuide>();
        rg->widths = data.value("widths", 0.0f);
        rg->heights = data.value("heights", 0.0f);
        auto* c = obj.AddComponent<GuideController>();
        eng::Ref<GuideController> ref(c);
        ctx.AfterBuild([ref](eng::Binder& b) {
          if (GuideController* g = ref.Get(); g && !g->Setup()) b.Fail("mask", "mask初始化失败");
        });
        return c;
      });
}
}  // namespace

void RegisterGuide() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterOverlay();
  RegisterPanelType<GuidePanel, GuidePanelCtrl>(
      "GuidePanelCtrl", [](GuidePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        auto* root = b.Root();
        b.BindObject(c.point_obj, "point_obj", root, d);
        b.BindObject(c.bg_obj, "bg_obj", root, d);
        b.BindObject(c.nextTxt_btn, "nextTxt_btn", root, d);
        b.Bind(c.mask, "mask", root, d);
        b.Bind(c.des_txt, "des_txt", root, d);
        b.Bind(c.finger_txt, "finger_txt", root, d);
        b.Bind(c.next_btn, "next_btn", root, d);
        b.Bind(c.skip_btn, "skip_btn", root, d);
        b.Bind(c.finger_img, "finger_img", root, d);
        b.Bind(c.reset, "reset", root, d);
      });
  RegisterPanelType<GuideInfoPanel, GuideInfoPanelCtrl>(
      "GuideInfoPanelCtrl", [](GuideInfoPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        auto* root = b.Root();
        b.Bind(c.close_btn, "close_btn", root, d);
        b.Bind(c.jumpTo_btn, "jumpTo_btn", root, d);
        b.Bind(c.title_txt, "title_txt", root, d);
        b.Bind(c.describe_txt, "describe_txt", root, d);
        b.Bind(c.reward_txt, "reward_txt", root, d);
        b.Bind(c.jumpTo_txt, "jumpTo_txt", root, d);
      });

  GameHooks::IsGuiding = [] { return GuideManager::HasInstance() && GuideManager::Instance()->isGuiding; };
  GameHooks::GuideAddClick = [] { GuideManager::Instance()->AddClick(); };
  // The tutorial table arrives in the preload, before the login the manager listens for.
  GameHooks::InitGuideConfig = [](const CNew_guide_Config& t) { GuideManager::Instance()->InitGuideConfig(t); };
  GameHooks::GuideContinue = [] { GuideManager::Instance()->ContinueGuide(); };
  GameHooks::GuideDoGuide = [](int id) { GuideManager::Instance()->DoGuide(id); };
}
