#pragma once
// The piggy bank: the yuanbao saved and about what they are worth, with the way to cash-out.
#include "engine/core/Ref.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class PiggyBankPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, cashout_btn;
  eng::Ref<eng::Text> yuanbaoNum_txt, moneyNum_txt;
};

class PiggyBankPanel : public BaseUI {
  HS_PANEL(PiggyBankPanel)

 public:
  PiggyBankPanelCtrl* mCtrl = nullptr;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void InitPanel();
  void Show(const PiggyBankResponse& response);
};
