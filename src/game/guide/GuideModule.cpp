/*
 * Makes the tutorial known to the template loader and to game code that reaches it through
 * GameHooks. RegisterGuide registers the overlay component first, then two panel types with the
 * control fields bound from their template data, and last points the hooks at GuideManager. The
 * hooks look the manager up at each call and hold no pointer to it.
 */
#include "game/guide/GuideModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameHooks.h"
#include "game/guide/GuideBase.h"
#include "game/guide/GuideController.h"
#include "game/guide/GuideInfoPanel.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuidePanel.h"
#include "game/ui/PanelRegistry.h"

namespace {
void RegisterOverlay() {
  // The overlay node: "GuideController" with the margins of its rectangle form.
  eng::RegisterBound<GuideController>(
      "GuideController",
      [](GuideController& g, eng::Binder& b, const nlohmann::json&) {
        if (!g.Setup()) b.Fail("mask", "mask初始化失败");
      },
      [](GuideController& g, const nlohmann::json& data) {
        // The rectangle form goes on the overlay's own object, where Setup looks for it; a margin
        // missing from the data counts as 0.
        auto* rg = g.Owner()->AddComponent<RectGuide>();
        rg->widths = data.value("widths", 0.0f);
        rg->heights = data.value("heights", 0.0f);
      });
}
}  // namespace

void RegisterGuide() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterOverlay();
  RegisterPanelType<GuidePanel, GuidePanelCtrl>("GuidePanelCtrl", [](GuidePanelCtrl& c, eng::Binder& b,
                                                                     const nlohmann::json& d) {
    HS_BIND(c, b, d, point_obj, bg_obj, nextTxt_btn, mask, des_txt, finger_txt, next_btn, skip_btn, finger_img, reset);
  });
  RegisterPanelType<GuideInfoPanel, GuideInfoPanelCtrl>(
      "GuideInfoPanelCtrl", [](GuideInfoPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, jumpTo_btn, title_txt, describe_txt, reward_txt, jumpTo_txt);
      });

  GameHooks::IsGuiding = [] { return GuideManager::HasInstance() && GuideManager::Instance()->isGuiding; };
  GameHooks::GuideAddClick = [] { GuideManager::Instance()->AddClick(); };
  // The tutorial table arrives in the preload, before the login the manager listens for.
  GameHooks::InitGuideConfig = [](const CNew_guide_Config& t) { GuideManager::Instance()->InitGuideConfig(t); };
  // Unlike a tap, which goes through NextGuide, this also advances a step whose guide_need_wait is
  // 1.
  GameHooks::GuideContinue = [] { GuideManager::Instance()->ContinueGuide(); };
  // Goes straight to the step, without the polling for its panel that CheckDelay does first.
  GameHooks::GuideDoGuide = [](int id) { GuideManager::Instance()->DoGuide(id); };
}
