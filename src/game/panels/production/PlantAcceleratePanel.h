#pragma once
// Finishing every growing crop at once by watching a rewarded video, a few times a day.
#include <functional>

#include "engine/core/Ref.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class PlantAccelerateParameter : public UIParameter {
 public:
  explicit PlantAccelerateParameter(int crop) : crop_id(crop) {}
  int crop_id = 0;
};

class PlantAcceleratePanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, confirm_btn;
  eng::Ref<eng::Text> tips_txt, des_txt;
  eng::Ref<eng::Image> main_img;
};

class PlantAcceleratePanel : public BaseUI {
  HS_PANEL(PlantAcceleratePanel)

 public:
  PlantAcceleratePanelCtrl* mCtrl = nullptr;
  int cropid = 0;
  bool isWaiting = false;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;
  void SpeedUp();
  void WatchVideoSucessCallBack();
  // The speed-up itself; also sent when a watched video ends after the panel has gone (then
  // without `done`, which the open panel passes to finish and close itself).
  static void RequestSpeedUp(int cropid, std::function<void()> done);
};
