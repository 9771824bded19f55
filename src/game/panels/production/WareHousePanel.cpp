/*
 * Sorts the player's stored items into two tabs and opens the sell panel for a chosen one. Init
 * requests the store list; its arrival raises OnUpdateItem, RefreshPanel rebuilds both vectors,
 * and ShowList hands the current tab's count to the scroll view. The view then asks NormalCallBack
 * for single cells, which reads the same vector by index. ShowList must therefore follow each
 * change of the vectors or of itemType.
 */
#include "game/panels/production/WareHousePanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/launch/GameManager.h"
#include "game/core/resource/MusicManager.h"
#include "game/core/resource/ResourceManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/panels/production/StoreSellPanel.h"
#include "game/panels/production/SubWarehouseObj.h"
#include "game/ui/UIManager.h"

void WareHousePanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<WareHousePanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->plant_tog->onValueChanged.AddListener(Guard([this](bool) { ChangeTab(kCropTab); }));
  mCtrl->product_tog->onValueChanged.AddListener(Guard([this](bool) { ChangeTab(kDishTab); }));
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  // Until the table is in, cells and reports fall back on the values carried by the store entry.
  DataManager::Instance()->GetGameConfig<CItemConfig>(Guard([this](const CItemConfig& table) { itemConfig = table; }));
  // The answer reaches GameManager through the bus, which raises OnUpdateItem.
  net::Get<StoreListResponse>(NetConst::STORES_BAG);
  mCtrl->item_sv->Init(Guard([this](eng::SceneObject* cell, int idx) { NormalCallBack(cell, idx); }));
  EventManager::OnUpdateItem.AddEventListener(this, &WareHousePanel::RefreshPanel);
}

void WareHousePanel::OnExit() { EventManager::OnUpdateItem.RemoveListener(this, &WareHousePanel::RefreshPanel); }

void WareHousePanel::RefreshPanel() {
  // Each event carries on from the whole store list, so leftovers would show up twice.
  plantList.clear();
  cookList.clear();
  for (const StoreData& entry : GameManager::Instance()->StoreList->list)
    (IsCrop(entry.item_id) ? plantList : cookList).push_back(entry);
  // Set before ShowList reads it: until a first list has come, zero entries do not show the empty
  // sign.
  listed = true;
  ShowList();
}

void WareHousePanel::ShowList() {
  if (!mCtrl) return;
  const int count = static_cast<int>(CurrentList().size());
  mCtrl->item_sv->ShowList(count);
  if (eng::SceneObject* empty = mCtrl->empty_obj.Get()) empty->SetActive(listed && count == 0);
}

bool WareHousePanel::ChangeTab(int type) {
  // The handlers drop the toggle's new value, so the toggle going off calls this as well. Coming
  // first, it names the tab still shown and ends here without sound or redraw.
  if (type == itemType) return false;
  MusicManager::Instance()->PlaySound("Audio/Buttons.ogg");
  itemType = type;
  ShowList();
  return true;
}

void WareHousePanel::NormalCallBack(eng::SceneObject* cell, int idx) {
  auto* sub = cell ? cell->GetComponent<SubWarehouseObj>() : nullptr;
  const auto& list = CurrentList();
  // Indices from the view start at 1: with 5 entries, 1 to 5 are valid and 3 reads list[2].
  if (!sub || idx < 1 || idx > static_cast<int>(list.size())) return;
  // A copy, because the sell handler keeps it after RefreshPanel has cleared the vectors.
  const StoreData entry = list[static_cast<size_t>(idx - 1)];
  const ItemInfo* info = itemConfig ? (*itemConfig)[entry.item_id] : nullptr;
  if (sub->count_txt) sub->count_txt->SetText((info ? info->item_name : "") + "x" + std::to_string(entry.iten_count));
  const std::string& icon = info ? info->item_icon : entry.item_icon;
  if (sub->icon_img && !icon.empty()) ResourceManager::Instance()->GetImageAndSet(icon, sub->icon_img.Get(), nullptr);
  if (sub->sell_btn) {
    // A cell can be filled again for another item; an old handler left in place would also sell
    // the former one.
    sub->sell_btn->onClick.RemoveAllListeners();
    sub->sell_btn->onClick.AddListener(Guard([this, entry] { Sell(entry); }));
  }
}

void WareHousePanel::Sell(const StoreData& entry) {
  const ItemInfo* info = itemConfig ? (*itemConfig)[entry.item_id] : nullptr;
  WarehouseClickDrop drop;
  drop.sell_item_id = entry.item_id;
  drop.sell_item_num = info ? info->item_sell : entry.item_sell;
  drop.sell_item_copper = entry.iten_count;
  const std::string text = rec::ToJsonText(drop);
  if (itemType == kCropTab) {
    CWarehouseUiCropButtonClick click;
    click.warehouse_crop_click = text;
    TaAPIHelper::Track("warehouse_ui_crop_button_click", click);
  } else {
    CWarehouseUiFoodButtonClick click;
    click.warehouse_food_click = text;
    TaAPIHelper::Track("warehouse_ui_food_button_click", click);
  }
  auto param = std::make_shared<StoreSellPanelParameter>();
  param->cropId = entry.item_id;
  param->icon = info ? info->item_icon : entry.item_icon;
  param->maxCount = entry.iten_count;
  // The type follows the tab open at the press, as does the choice of report above.
  param->type = itemType == kCropTab ? 1 : 2;
  UIManager::Instance()->OpenUI<StoreSellPanel>(param);
}
