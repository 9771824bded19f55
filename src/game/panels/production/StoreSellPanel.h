#pragma once
// Selling one item kind from the warehouse: the quantity (all of it to begin with, at least one),
// the price, and the sale for coins or, after a rewarded video, at double.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class StoreSellPanelParameter : public UIParameter {
 public:
  int cropId = 0;  // item id
  std::string icon;
  int maxCount = 0;  // how many the player holds
  int type = 0;      // 1 crop, 2 dish
};

class StoreSellPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, sub_btn, add_btn, sell_btn, advSell_btn;
  eng::Ref<eng::Image> icon_img;
  eng::Ref<eng::Text> sellNum_txt, totalNum_txt, name_txt;
};

class StoreSellPanel : public BaseUI {
  HS_PANEL(StoreSellPanel)

 public:
  static constexpr int kDoubleSaleAdvert = 9;

  StoreSellPanelCtrl* mCtrl = nullptr;
  StoreSellPanelParameter parameter;
  std::optional<CItemConfig> itemConfig;
  int sellNum = 0;
  int price = 0;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void InitPanel();
  void Sub();
  void Add();
  // The double-sale button: the video, then the sale at double.
  void AdvSell();
  // 0 plain sale, 1 double sale; closes the panel at once.
  void ClickBtn(int id);
  // The sale itself, from values taken when it was sent: the panel is gone when the answer comes.
  static void Sell(int id, int cropId, int count);

 private:
  void ShowCount();
};
