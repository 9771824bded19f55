/*
 * Registers the panels of the start-up chain and the common tips with the panel registry. Each
 * registration ties a panel class and its control class to a name, and adds a function that hands
 * the listed fields of the control to HS_BIND with the binder and the JSON data. These functions
 * capture nothing, so they can be kept for the whole run. RegisterLaunch calls this before it sets
 * the state actions, so SplashPanel is known by the time SplashEnter opens it.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/launch/NetErrorPanel.h"
#include "game/core/launch/SplashPanel.h"
#include "game/core/launch/ToolUI.h"
#include "game/ui/CommonTips.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/PanelRegistry.h"

void RegisterCorePanels() {
  RegisterPanelType<SplashPanel, SplashPanelCtrl>(
      "SplashPanelCtrl", [](SplashPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, progress_sldr, fade_obj, splash_obj, fade_img, icon_img, tips_txt, tips2_txt);
      });
  RegisterPanelType<NetErrorPanel, NetErrorPanelCtrl>(
      "NetErrorPanelCtrl",
      [](NetErrorPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) { HS_BIND(c, b, d, close_btn, confirm_btn); });
  RegisterPanelType<ToolUI, ToolUICtrl>(
      "ToolUICtrl", [](ToolUICtrl& c, eng::Binder& b, const nlohmann::json& d) { HS_BIND(c, b, d, clear_btn); });
  RegisterPanelType<CommonTips, CommonTipsCtrl>("CommonTipsCtrl",
                                                [](CommonTipsCtrl& c, eng::Binder& b, const nlohmann::json& d) {
                                                  HS_BIND(c, b, d, tips_img, fly_img, coin_img, gold_img, tips_txt);
                                                });
  RegisterPanelType<CommonTipsPanel, CommonTipsPanelCtrl>(
      "CommonTipsPanelCtrl", [](CommonTipsPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, makeNow_btn, content_txt, title_txt, btn_txt);
      });
}
