#pragma once
// A surprise drawn by a harvest in the fields (kind 1) or a collect in the kitchen (kind 2): a
// rewarded video opens it for a red packet.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
}

class SurpriseParameter : public UIParameter {
 public:
  explicit SurpriseParameter(int type = 1) : jingxiType(type) {}
  int jingxiType = 1;  // 1 field harvest, 2 kitchen harvest
};

class SurprisePanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, open_btn;
  eng::Ref<eng::SceneObject> frame;
};

class SurprisePanel : public BaseUI {
  HS_PANEL(SurprisePanel)

 public:
  SurprisePanelCtrl* mCtrl = nullptr;
  int jingxiType = 1;
  bool watching = false;  // a video or the claim is under way: a second tap starts nothing

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;
  void OpenJingXiCallBack();
  void OnRefused(int status, const std::string& message);

  // Advert and change reason of a surprise kind.
  static int AdId(int jingxiType) { return jingxiType == 1 ? 7 : 14; }
  static const char* DropKey(int jingxiType) {
    return jingxiType == 1 ? "RewardedVideo_surprised_crop" : "RewardedVideo_surprised_food";
  }
};
