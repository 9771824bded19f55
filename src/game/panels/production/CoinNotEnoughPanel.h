#pragma once
// Too few copper coins for a purchase: how many are missing, and the purchase for free after a
// rewarded video.
#include <functional>

#include "engine/core/Ref.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class CoinNotEnoughParameter : public UIParameter {
 public:
  int value = 0;                   // the price the player cannot pay
  std::function<void()> callBack;  // runs once the video has been watched
  int advId = 0;                   // the rewarded video to show
};

class CoinNotEnoughPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, confirm_btn;
  eng::Ref<eng::Text> des_txt, gap_txt;
};

class CoinNotEnoughPanel : public BaseUI {
  HS_PANEL(CoinNotEnoughPanel)

 public:
  CoinNotEnoughPanelCtrl* mCtrl = nullptr;
  CoinNotEnoughParameter parameter;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void InitPanel();
  void WatchVideo();
  void OnExit() override {}
};
