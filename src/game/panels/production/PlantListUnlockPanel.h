#pragma once
// Buying a locked crop: its income and growth time, the price, and the purchase with coins or,
// when coins are short, for free after a rewarded video.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class PlantListUnlockParameter : public UIParameter {
 public:
  std::string icon;  // crop icon address
  int id = 0;        // crop id
  std::string name;
  int coin = 0;   // price in copper coins
  int times = 0;  // crops unlocked when the panel was asked for
};

class PlantListUnlockPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, buy_btn;
  eng::Ref<eng::Image> icon_img;
  eng::Ref<eng::Text> profit_txt, buy_txt, des_txt, title_txt;
};

class PlantListUnlockPanel : public BaseUI {
  HS_PANEL(PlantListUnlockPanel)

 public:
  PlantListUnlockPanelCtrl* mCtrl = nullptr;
  PlantListUnlockParameter parameter;
  std::optional<CCropConfig> cropConfig;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  // The buy button.
  void Buy();
  // 0: with coins; 1: free, after a rewarded video. Needs no panel: it may run after the close.
  static void ClickBtn(int type, const PlantListUnlockParameter& parameter);
  void ClickBtn(int type) { ClickBtn(type, parameter); }

 private:
  void InitPanel();
};
