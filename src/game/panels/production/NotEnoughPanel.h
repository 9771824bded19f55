#pragma once
// A dish whose ingredients the warehouse lacks: the first missing one, the way to grow or cook it,
// and cooking the dish anyway after a rewarded video.
#include <vector>

#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class KichenPanelParameter : public UIParameter {
 public:
  FoodData foodData;
  CItemConfig itemConfig;
  std::vector<StoreData> storeList;
};

class NotEnoughPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, goToPlant_btn, makeNow_btn;
  eng::Ref<eng::Text> titleText_txt, requireText_txt, btnText_txt;
};

class NotEnoughPanel : public BaseUI {
  HS_PANEL(NotEnoughPanel)

 public:
  NotEnoughPanelCtrl* mCtrl = nullptr;
  KichenPanelParameter parameter;
  int requireItemId = 0;
  std::string requireItemName;
  int requireItemNum = 0;
  int nowItemNum = 0;
  bool makeNowBtnWait = false;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;
  void GoToBtnClick();
  void MakeNowCallBack();
  void RefreshWhiteState();
  void CloseUI();
  // The cook with the advert's ingredients; also sent when a watched video ends after the panel has
  // gone (then without `done`).
  static void RequestMakeNow(int foodId, std::function<void()> done);
};
