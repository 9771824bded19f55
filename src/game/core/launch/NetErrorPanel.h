#pragma once
// Shown by the connectivity probe while the game server's host name cannot be resolved.
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
}

class NetErrorPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn;
  eng::Ref<eng::Button> confirm_btn;
};

class NetErrorPanel : public BaseUI {
  HS_PANEL(NetErrorPanel)

 public:
  NetErrorPanelCtrl* mCtrl = nullptr;
  void Init(UIControl* ctrl, UIParameterPtr param) override;
};
