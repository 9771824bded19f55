#pragma once
// What the wish dog's gift turned out to be: copper coins, a red packet or an item, with its amount.
// The gift is already granted when this opens.
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/config/ConfigTables.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class WishGiftsParameter : public UIParameter {
 public:
  WishGiftsParameter(int t = 0, int i = 0, int n = 0) : type(t), id(i), num(n) {}
  int type = 0;  // 1 copper coins, 2 red packet, 3 item
  int id = 0;    // the item, for type 3
  int num = 0;
};

class WishGiftsRewardPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::SceneObject> coin_obj, hong_obj;
  eng::Ref<eng::Image> crop_img;
  eng::Ref<eng::Text> rewardNum_txt;
  eng::Ref<eng::Button> claim_btn;
};

class WishGiftsRewardPanel : public BaseUI {
  HS_PANEL(WishGiftsRewardPanel)

 public:
  static constexpr int kFeedAd = 21;

  WishGiftsRewardPanelCtrl* mCtrl = nullptr;
  WishGiftsParameter param;
  std::optional<CItemConfig> itemConfig;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void InitPanel();
  void OnExit() override;
};
