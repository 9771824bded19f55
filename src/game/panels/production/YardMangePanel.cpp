/*
 * Shows the courtyard's facilities and sends their upgrades. Init draws from GameManager's state,
 * and each CourtyardDataResponse event draws the rows again. A press runs Upgrade, which sends
 * ClickCB for coins or, when they are short, may open the shortage panel, whose callback sends
 * ClickCB for free. A facility's id rises by one with each level, so prices and results are looked
 * up under id + 1.
 */
#include "game/panels/production/YardMangePanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/resource/ResourceManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/CoinNotEnoughPanel.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void YardMangePanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<YardMangePanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  // Asked for ahead of InitPanel, because without the table UpgradeCost gives -1 and the rows are
  // drawn as maxed.
  DataManager::Instance()->GetGameConfig<CSheshiConfig>(
      Guard([this](const CSheshiConfig& table) { sheshiConfig = table; }));
  EventManager::RegSprotoEvent<CourtyardDataResponse>(this, &YardMangePanel::CourtYardDataResponseCB);
  InitPanel();
  Global::LoadInterstitialAd(kClosingAdvert);
}

void YardMangePanel::OnExit() {
  EventManager::UnRegSprotoEvent<CourtyardDataResponse>(this, &YardMangePanel::CourtYardDataResponseCB);
  Global::ShowInterstitialAdv(kClosingAdvert);
}

// Draws from the reply itself, so it does not matter whether GameManager has stored it yet.
void YardMangePanel::CourtYardDataResponseCB(const CourtyardDataResponse& response) { InitPanel(&response); }

int YardMangePanel::UpgradeCost(int sheshiId) const {
  // A level's price stands in its own row: upgrading id 203 costs the sheshi_upcost of row 204.
  // Callers test for a negative result, so a price of 0 remains a valid one.
  const SheshiInfo* next = sheshiConfig ? (*sheshiConfig)[sheshiId + 1] : nullptr;
  return next ? next->sheshi_upcost : -1;
}

void YardMangePanel::InitPanel(const CourtyardDataResponse* response) {
  if (!mCtrl) return;
  const CourtyardDataResponse& data = response ? *response : *GameManager::Instance()->CoutyardInfo;
  // Runs over the layout's rows, not the data: 3 facilities in 5 rows hide the last two, and
  // entries beyond the rows are not drawn.
  for (size_t i = 0; i < mCtrl->objList.size(); ++i) {
    SubYardObj* row = mCtrl->objList[i].Get();
    if (!row) continue;
    // A row without a facility stays out of sight rather than show the layout's sample.
    row->Owner()->SetActive(i < data.list.size());
    if (i >= data.list.size()) continue;
    const auto& entry = data.list[i];
    const int cost = UpgradeCost(entry.sheshi_id);
    // At level 9 the sum is 10 and the button stays, provided a next row exists; at level 10 it is
    // 11 and the row is maxed.
    const bool maxed = entry.sheshi_level + 1 > kMaxLevel || cost < 0;
    eng::Show(row->maxed_obj, maxed);
    if (maxed) {
      row->coin_txt->SetText("已满级");
      row->upgrade_btn->Owner()->SetActive(false);
    } else {
      row->coin_txt->SetText(std::to_string(cost));
      row->upgrade_btn->Owner()->SetActive(true);
      // Rows are redrawn with each reply; handlers would pile up and one press would send several
      // upgrades.
      row->upgrade_btn->onClick.RemoveAllListeners();
      // Copied, since `entry` refers to a reply that may be gone when the button is pressed.
      const int id = entry.sheshi_id;
      row->upgrade_btn->onClick.AddListener(Guard([this, id] { Upgrade(id); }));
    }
    const SheshiInfo* info = sheshiConfig ? (*sheshiConfig)[entry.sheshi_id] : nullptr;
    // Without a table row the price and button above are still set; name, text and icon keep what
    // they had.
    if (!info) continue;
    row->title_txt->SetText(info->sheshi_name + std::to_string(entry.sheshi_level) + "级");
    row->des_txt->SetText(info->sheshi_text);
    ResourceManager::Instance()->GetImageAndSet(info->sheshi_icon, row->icon_img.Get(), nullptr);
  }
}

void YardMangePanel::Upgrade(int sheshiId) {
  const int cost = UpgradeCost(sheshiId);
  if (cost < 0) return;
  // Exactly enough is enough: 500 coins pay a cost of 500.
  if (GameManager::Instance()->UserData->copper_coin >= cost) {
    ClickCB(sheshiId, false, cost);
    return;
  }
  if (Launcher::IsWhitePack()) {
    Global::ShowCommonTips("金币不足");
    return;
  }
  auto shortage = std::make_shared<CoinNotEnoughParameter>();
  shortage->value = cost;
  shortage->advId = kFreeUpgradeAdvert;
  // With 0 as the coin amount, the reports of a free upgrade show no copper spent.
  shortage->callBack = [sheshiId] { ClickCB(sheshiId, true, 0); };
  UIManager::Instance()->OpenUI<CoinNotEnoughPanel>(shortage);
}

// The price is not part of the request; `coin` serves the reports sent after the reply.
void YardMangePanel::ClickCB(int id, bool is_free, int coin) {
  CountyardListRequest req;
  req.she_shi_id = id;
  req.is_free = is_free;
  // The reply also reaches an open panel and GameManager through the bus, which redraws the rows.
  net::Post<CourtyardDataResponse>(NetConst::COURTYARDS_LIST, req, [id, coin](const CourtyardDataResponse& r) {
    Global::ShowCommonTips("升级成功");
    Global::ShowCommonEffs(0, 0, r.golden);
    Global::CurrencyChangeDrop("RewardedVideo_house_levelup", 0, 0, r.golden);
    Global::CurrencyChangeDrop("courtyard_up", 0, -coin, 0);
    // The upgraded facility comes back under its new id: after upgrading 203 the loop looks for
    // 204. If it is not listed, level 0 is reported.
    int level = 0;
    for (const auto& e : r.list)
      if (e.sheshi_id == id + 1) {
        level = e.sheshi_level;
        break;
      }
    CCourtyardLevelUpClick up;
    up.copper_add = coin;
    up.courtyard_id = id;
    up.courtyard_level = level;
    TaAPIHelper::Track("courtyard_level_up_click", up);
    CLvUpSuccess success;
    success.courtyard_id = id;
    success.courtyard_lv_up = level;
    CCourtyardNoMoneyClick noMoney;
    noMoney.lv_up_success = rec::ToJsonText(success);
    TaAPIHelper::Track("courtyard_no_money_click", noMoney);
    // Coins are not deducted locally; the new balance comes with the user record requested here.
    GameManager::Instance()->UpdateUserdata(nullptr);
    net::Get<GuideTaskResponse>(NetConst::GUIDE_TASK);
  });
}
