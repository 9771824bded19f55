#pragma once
// Finishing every cooking dish at once by watching a rewarded video, a few times a day.
#include <functional>

#include "engine/core/Ref.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class FoodAcceleratePanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, confirm_btn;
  eng::Ref<eng::Text> tips_txt;
};

class FoodAcceleratePanel : public BaseUI {
  HS_PANEL(FoodAcceleratePanel)

 public:
  FoodAcceleratePanelCtrl* mCtrl = nullptr;
  bool isWaiting = false;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;
  void SpeedUp();
  void WatchVideoSucessCallBack();
  // The speed-up itself; also sent when a watched video ends after the panel has gone (then
  // without `done`, which the open panel passes to finish and close itself). The plain edition
  // sends it from the kitchen without a video and without the success report.
  static void RequestSpeedUp(std::function<void()> done, bool reportSuccess = true);
};
