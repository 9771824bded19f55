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
  bool isWaiting = false;  // the unlock is out: further taps and video results send nothing

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void WatchVideoSucessCallBack();
  // The unlock itself, with or without a panel to close; the plain edition sends it without one.
  // `failed` runs when the request did not reach the server.
  static void RequestUnlock(std::function<void()> done, std::function<void()> failed = nullptr);
};
