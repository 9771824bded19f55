#pragma once
// The reward of a completed order, with the way to cash-out; either button asks for the next order.
#include "engine/core/Ref.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class SceneObject;
class Text;
}  // namespace eng

class OrderCompleteParameter : public UIParameter {
 public:
  explicit OrderCompleteParameter(int r) : reward(r) {}
  int reward = 0;
  int level = 0;
};

class OrderCompletePanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Text> des_txt, reward_txt;
  eng::Ref<eng::Button> cash_btn, close_btn;
  eng::Ref<eng::SceneObject> bg;
  void Init(BaseUI* baseui) override;
};

class OrderCompletePanel : public BaseUI {
  HS_PANEL(OrderCompletePanel)

 public:
  OrderCompletePanelCtrl* mCtrl = nullptr;
  float reward = 0;  // 1/10000 yuan

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;
  void CashClick();
  void CloseClick();
};
