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
  RegisterPanelType<SplashPanel, SplashPanelCtrl>("SplashPanelCtrl",
                                                  [](SplashPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
                                                    auto* root = b.Root();
                                                    b.Bind(c.progress_sldr, "progress_sldr", root, d);
                                                    b.BindObject(c.fade_obj, "fade_obj", root, d);
                                                    b.BindObject(c.splash_obj, "splash_obj", root, d);
                                                    b.Bind(c.fade_img, "fade_img", root, d);
                                                    b.Bind(c.icon_img, "icon_img", root, d);
                                                    b.Bind(c.tips_txt, "tips_txt", root, d);
                                                    b.Bind(c.tips2_txt, "tips2_txt", root, d);
                                                  });
  RegisterPanelType<NetErrorPanel, NetErrorPanelCtrl>(
      "NetErrorPanelCtrl", [](NetErrorPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        b.Bind(c.close_btn, "close_btn", b.Root(), d);
        b.Bind(c.confirm_btn, "confirm_btn", b.Root(), d);
      });
  RegisterPanelType<ToolUI, ToolUICtrl>("ToolUICtrl", [](ToolUICtrl& c, eng::Binder& b, const nlohmann::json& d) {
    b.Bind(c.clear_btn, "clear_btn", b.Root(), d);
  });
  RegisterPanelType<CommonTips, CommonTipsCtrl>("CommonTipsCtrl",
                                                [](CommonTipsCtrl& c, eng::Binder& b, const nlohmann::json& d) {
                                                  auto* root = b.Root();
                                                  b.Bind(c.tips_img, "tips_img", root, d);
                                                  b.Bind(c.fly_img, "fly_img", root, d);
                                                  b.Bind(c.coin_img, "coin_img", root, d);
                                                  b.Bind(c.gold_img, "gold_img", root, d);
                                                  b.Bind(c.tips_txt, "tips_txt", root, d);
                                                });
  RegisterPanelType<CommonTipsPanel, CommonTipsPanelCtrl>(
      "CommonTipsPanelCtrl", [](CommonTipsPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        auto* root = b.Root();
        b.Bind(c.close_btn, "close_btn", root, d);
        b.Bind(c.makeNow_btn, "makeNow_btn", root, d);
        b.Bind(c.content_txt, "content_txt", root, d);
        b.Bind(c.title_txt, "title_txt", root, d);
        b.Bind(c.btn_txt, "btn_txt", root, d);
      });
}
