/*
 * Lets the player choose how many of one item to sell and sends the sale, plain or doubled by a
 * rewarded video. Sub and Add keep sellNum within the stock, and ShowCount redraws the quantity
 * and total after each change. Both sale buttons end in Sell, which is static and takes its values
 * as arguments, so it also works when the panel closed during the video.
 */
#include "game/panels/production/StoreSellPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/GlobalDrop.h"
#include "game/config/loader/DataManager.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/resource/ResourceManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void StoreSellPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<StoreSellPanelCtrl>(ctrl);
  if (auto* p = ParamAs<StoreSellPanelParameter>(param)) parameter = *p;
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->sub_btn->onClick.AddListener(Guard([this] { Sub(); }));
  mCtrl->add_btn->onClick.AddListener(Guard([this] { Add(); }));
  mCtrl->sell_btn->onClick.AddListener(Guard([this] { ClickBtn(0); }));
  mCtrl->advSell_btn->onClick.AddListener(Guard([this] { AdvSell(); }));
  DataManager::Instance()->GetGameConfig<CItemConfig>(Guard([this](const CItemConfig& table) { itemConfig = table; }));
  // Comes after the table request because InitPanel takes the name and price from itemConfig.
  // Without a table or a matching row the name is empty and the price 0.
  InitPanel();
  if (Launcher::IsWhitePack()) mCtrl->advSell_btn->Owner()->SetActive(false);
}

void StoreSellPanel::InitPanel() {
  sellNum = parameter.maxCount;
  const ItemInfo* info = itemConfig ? (*itemConfig)[parameter.cropId] : nullptr;
  price = info ? info->item_sell : 0;
  mCtrl->name_txt->SetText(info ? info->item_name : "");
  if (!parameter.icon.empty())
    ResourceManager::Instance()->GetImageAndSet(parameter.icon, mCtrl->icon_img.Get(), nullptr);
  ShowCount();
}

void StoreSellPanel::ShowCount() {
  mCtrl->sellNum_txt->SetText(std::to_string(sellNum));
  // Widened before multiplying: 50000 items at 50000 each make 2500000000, which does not fit in
  // an int.
  mCtrl->totalNum_txt->SetText("售价：" + std::to_string(static_cast<long long>(sellNum) * price));
}

void StoreSellPanel::Sub() {
  // The last step down is from 2 to 1. A quantity of 0, from an empty stock, stays as it is.
  if (sellNum < 2) return;
  --sellNum;
  ShowCount();
}

void StoreSellPanel::Add() {
  if (sellNum >= parameter.maxCount) return;
  ++sellNum;
  ShowCount();
}

void StoreSellPanel::AdvSell() {
  NorvRNative::Instance()->SSTrack(parameter.type == 1 ? "warehouse_crop_double_click" : "warehouse_food_double_click");
  // Copied before the video for the case where the panel is gone at its end. If the panel is still
  // open, ClickBtn reads the current quantity instead.
  const int cropId = parameter.cropId;
  const int count = sellNum;
  // A watched video earns the sale even if the panel went meanwhile.
  auto sell = Guard([this](bool) { ClickBtn(1); }, [cropId, count](bool) { Sell(1, cropId, count); });
  Global::LoadAndShowAdv(
      kDoubleSaleAdvert,
      [sell](bool ok) {
        // Tested outside the guarded call, so the failure tip appears even when the panel has
        // closed.
        if (!ok) {
          Global::ShowCommonTips("加载广告失败");
          return;
        }
        sell(ok);
      },
      false, EAdType::Reward);
}

void StoreSellPanel::ClickBtn(int id) {
  // Sent before closing, while parameter and sellNum are still certain to exist.
  Sell(id, parameter.cropId, sellNum);
  UIManager::Instance()->CloseUI(kPanelName);
}

void StoreSellPanel::Sell(int id, int cropId, int count) {
  StoreSellRequest req;
  req.crop_id = cropId;
  req.count = count;
  req.type = id;
  net::Post<StoreSellResponse>(NetConst::STORES_BAG_SELL, req, [id, cropId, count](const StoreSellResponse& r) {
    Global::ShowCommonTips(id == 1 ? "双倍售卖成功" : "售卖成功");
    Global::ShowCommonEffs(0, r.copper_coin, r.golden);
    // The stock key ends in a blank and the coin key has none: reports are grouped by these texts.
    Global::ItemChangeDrop("item_sell ", cropId, -count);
    Global::CurrencyChangeDrop("RewardedVideo_sell_double", 0, 0, r.golden);
    Global::CurrencyChangeDrop("item_sell", 0, r.copper_coin, 0);
    // The stock and the user data are fetched again only after the server has confirmed the sale.
    net::Get<StoreListResponse>(NetConst::STORES_BAG);
    GameManager::Instance()->UpdateUserdata(nullptr);
  });
}
