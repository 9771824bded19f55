#pragma once
// Unlocking the next locked plot by watching a rewarded video.
#include "engine/core/Ref.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
}

class UnlockPlantPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, confirm_btn;
  void Init(BaseUI* baseui) override;
};

class UnlockPlantPanel : public BaseUI {
  HS_PANEL(UnlockPlantPanel)

 public:
  UnlockPlantPanelCtrl* mCtrl = nullptr;
  bool isUnlock = false;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void WatchVideo();
  void VideoResult(bool flag);
  void SucessCallBack();
  // The plot unlock itself; also sent when a watched video ends after the panel has gone.
  static void RequestUnlock();
};
