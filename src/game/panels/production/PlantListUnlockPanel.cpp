/*
 * Shows a locked crop with its profit, growing time and price, and buys it. Buy compares the price
 * with the player's coins and either unlocks at once or hands over to the coin shortage panel,
 * whose callback unlocks without payment. Both ways end in ClickBtn, where type 0 means paid and
 * type 1 free. The request and its answer work on copies, since this panel closes before either
 * has to be finished.
 */
#include "game/panels/production/PlantListUnlockPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/loader/DataManager.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/resource/ResourceManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/CoinNotEnoughPanel.h"
#include "game/panels/production/ProductionTexts.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void PlantListUnlockPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<PlantListUnlockPanelCtrl>(ctrl);
  if (auto* p = ParamAs<PlantListUnlockParameter>(param)) parameter = *p;
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->buy_btn->onClick.AddListener([this] { Buy(); });
  // Asked for before InitPanel, which looks up the crop in the stored table.
  DataManager::Instance()->GetGameConfig<CCropConfig>(Guard([this](const CCropConfig& table) { cropConfig = table; }));
  InitPanel();
}

void PlantListUnlockPanel::InitPanel() {
  if (!parameter.icon.empty())
    ResourceManager::Instance()->GetImageAndSet(parameter.icon, mCtrl->icon_img.Get(), nullptr);
  const CropInfo* crop = cropConfig ? (*cropConfig)[parameter.id] : nullptr;
  // The profit shown is twice crop_value1, so a value of 15 reads as 30. Without the crop's entry
  // it shows 0 and the growing time stays empty.
  mCtrl->profit_txt->SetText("每次收益：" + std::to_string(crop ? 2 * crop->crop_value1 : 0));
  mCtrl->des_txt->SetText(crop ? ProductionTexts::GrowTimeText(crop->crop_time, GameManager::Instance()->OrderLevel)
                               : "");
  mCtrl->title_txt->SetText(parameter.name);
  mCtrl->buy_txt->SetText(std::to_string(parameter.coin) + "解锁");
}

void PlantListUnlockPanel::Buy() {
  // Having exactly the price is enough: 500 coins buy a crop that costs 500.
  if (GameManager::Instance()->UserData->copper_coin < parameter.coin) {
    // The white pack gets only a tip here, and the early return leaves this panel open.
    if (Launcher::IsWhitePack()) {
      Global::ShowCommonTips("金币不足");
      return;
    }
    auto shortage = std::make_shared<CoinNotEnoughParameter>();
    shortage->value = parameter.coin;
    shortage->advId = 12;
    // This panel closes first; the purchase carries its own copy of what it needs.
    shortage->callBack = [p = parameter] { ClickBtn(1, p); };
    UIManager::Instance()->OpenUI<CoinNotEnoughPanel>(shortage);
  } else {
    ClickBtn(0);
  }
  // Reached by the purchase and by the shortage panel alike; the latter is opened before this one
  // goes.
  UIManager::Instance()->CloseUI(kPanelName);
}

// Works from its arguments alone, as the shortage panel may call it long after this panel has
// closed.
void PlantListUnlockPanel::ClickBtn(int type, const PlantListUnlockParameter& parameter) {
  PlantListUnlockRequest req;
  req.crop_id = parameter.id;
  req.is_free = type == 1;
  // Plain copies for the answer's callback: the referenced parameter may be gone by the time the
  // server replies.
  const int coin = parameter.coin;
  const int times = parameter.times;
  net::Post<LandCropListResponse>(NetConst::CROPS_LISTS_UNLOCK, req,
                                  [type, coin, times](const LandCropListResponse& r) {
                                    Global::ShowCommonTips("解锁成功");
                                    Global::ShowCommonEffs(0, 0, r.golden);
                                    Global::CurrencyChangeDrop("RewardedVideo_unlock_crop", 0, 0, r.golden);
                                    // Only a paid unlock reports spent coins, as a negative
                                    // amount: a price of 500 is sent as -500. The gold drop above
                                    // is reported for both types.
                                    if (type == 0) Global::CurrencyChangeDrop("plant_lock", 0, -coin, 0);
                                    CPlantUiCropLockClick click;
                                    click.lock_click = times;
                                    click.relive_lock = type == 1;
                                    TaAPIHelper::Track("plant_ui_crop_lock_click", click);
                                    // Asks for the user data again, as a paid unlock changes the
                                    // coins that Buy compares with the price.
                                    GameManager::Instance()->UpdateUserdata(nullptr);
                                  });
}
