#pragma once
// Opening the next locked cooker by watching a rewarded video.
#include <functional>

#include "engine/core/Ref.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
}

class UnlockCookerPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, confirm_btn;
};

class UnlockCookerPanel : public BaseUI {
  HS_PANEL(UnlockCookerPanel)

 public:
  UnlockCookerPanelCtrl* mCtrl = nullptr;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void WatchVideoSucessCallBack();
  // The unlock itself, with or without a panel to close; the plain edition sends it without one.
  static void RequestUnlock(std::function<void()> done);
};
