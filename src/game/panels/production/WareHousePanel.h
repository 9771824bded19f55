#pragma once
// The warehouse: what the player holds, on a crops tab and a dishes tab, one cell per item kind,
// each with the way to the sell panel. Drawn from GameManager's store list on every OnUpdateItem.
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/net/RecordJson.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class SceneObject;
class Text;
class Toggle;
class UICircularScrollView;
}  // namespace eng

class WareHousePanelCtrl : public UIControl {
 public:
  eng::Ref<eng::UICircularScrollView> item_sv;
  eng::Ref<eng::Toggle> plant_tog, product_tog;
  eng::Ref<eng::Text> plantbtn_txt, productbtn_txt;
  eng::Ref<eng::Button> close_btn;
  eng::Ref<eng::SceneObject> empty_obj;  // shown while the current tab holds nothing
};

class WareHousePanel : public BaseUI {
  HS_PANEL(WareHousePanel)

 public:
  // What a sell button reports. The unit price goes in sell_item_num and the count held in
  // sell_item_copper: the reports have always been read that way.
  struct WarehouseClickDrop {
    HS_FIELDS(WarehouseClickDrop, (int, sell_item_id), (int, sell_item_num), (int, sell_item_copper))
  };

  static constexpr int kCropTab = 1;
  static constexpr int kDishTab = 2;
  // Crops are the ids whose ten-thousands digit is 2 (20000-29999); everything else is a dish.
  static bool IsCrop(int itemId) { return itemId / 10000 == 2; }

  WareHousePanelCtrl* mCtrl = nullptr;
  int itemType = kCropTab;
  std::optional<CItemConfig> itemConfig;
  std::vector<StoreData> plantList, cookList;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;

  // OnUpdateItem: both lists again from GameManager's store list.
  void RefreshPanel();
  void NormalCallBack(eng::SceneObject* cell, int idx);
  // A tab toggle changed (whatever its new value); false when `type` is already shown.
  bool ChangeTab(int type);
  // The sell button of an entry of the current tab.
  void Sell(const StoreData& entry);

  const std::vector<StoreData>& CurrentList() const { return itemType == kCropTab ? plantList : cookList; }

 private:
  void ShowList();
  bool listed = false;  // the first store list has been drawn
};
