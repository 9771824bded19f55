/*
 * Draws a milestone list from two sources that arrive independently: the clock-in table and the
 * server's reply. Without the table nothing is drawn; with the table alone its rows appear at zero
 * days; once a reply is stored, only the reply's entries in state 0 are listed. The scroll view
 * asks for cells through NormalCallBack, which fills a cell and rebinds its button, and a tap on a
 * reached milestone posts the claim.
 */
#include "game/panels/rewards/ClockPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircularScrollView.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/StringUtil.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/rewards/RewardTexts.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void SubClockObj::InitData(const ActivitydayInfo& row, int clockDay) {
  activityId = row.activity_id;
  eng::SetText(dakaTitle_txt, row.activity_name);
  eng::SetText(dayBadge_txt, std::to_string(row.activity_value) + "天");
  // The cast keeps this from being an integer division: 3 days of 7 give about 0.43, not 0. A
  // target of zero or less counts as full, which also avoids dividing by zero.
  const float progress = row.activity_value > 0 ? static_cast<float>(clockDay) / row.activity_value : 1.f;
  if (dakaProgress_sldr) dakaProgress_sldr->SetValue(progress, false);
  eng::SetText(dakaProgress_txt, RewardTexts::Fraction(clockDay, row.activity_value));
  // One test drives both caption and button, so a cell showing an amount cannot be tapped. Amounts
  // are in ten-thousandths of a yuan: 3000 reads "0.3元" and 20000 reads "2元".
  const bool reached = clockDay >= row.activity_value;
  eng::SetText(rewardText_txt, reached ? std::string("领取") : RewardTexts::WholeYuan(row.activity_reward));
  if (getReward_btn) getReward_btn->interactable = reached;
}

void SubClockObj::BtnAddListener(std::function<void(int)> callback) {
  if (!getReward_btn) return;
  // The id is read from the cell at the tap, not captured here, so it is the one the latest
  // InitData stored.
  getReward_btn->onClick.AddListener([this, callback = std::move(callback)] {
    if (callback) callback(activityId);
  });
}

void SubClockObj::RemoveAllListener() {
  if (getReward_btn) getReward_btn->onClick.RemoveAllListeners();
}

void ClockPanel::Init(UIControl* ctrl, UIParameterPtr) {
  mCtrl = Adopt<ClockPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->ruls_btn->onClick.AddListener([this] { eng::Show(mCtrl->rulePanel_obj, true); });
  // The rules cover the panel; their own button (or a tap on them) puts them away again.
  mCtrl->ruleClose_btn->onClick.AddListener([this] { eng::Show(mCtrl->rulePanel_obj, false); });
  if (auto* shield = mCtrl->rulePanel_obj ? mCtrl->rulePanel_obj->GetComponent<eng::Button>() : nullptr)
    shield->onClick.AddListener([this] { eng::Show(mCtrl->rulePanel_obj, false); });
  // The list needs its cell callback before GetData, whose answers lead to ShowList.
  mCtrl->daka_sv->Init([this](eng::SceneObject* cell, int index) { NormalCallBack(cell, index); });
  GetData();
  EventManager::RegSprotoEvent<ActivityResponse>(this, &ClockPanel::GetActivityResponse);
}

void ClockPanel::GetData() {
  // The callback writes panel members, so it goes through Guard; the claim's answer further down
  // captures nothing and does without.
  DataManager::Instance()->GetGameConfig<CActivitydayConfig>(Guard([this](const CActivitydayConfig& table) {
    mActivitydayConfig = table;
    UpdatePanel();
  }));
  // No callback is passed: the reply reaches GetActivityResponse through the event registered in
  // Init.
  net::Get<ActivityResponse>(NetConst::EVERY_DAY);
}

void ClockPanel::GetActivityResponse(const ActivityResponse& response) {
  activityResponse = response;
  // A reply replaces the earlier one entirely; without the clear its entries would be appended to
  // the old ones.
  activityDataLst.clear();
  for (const ActivityData& d : response.list)
    if (d.state == 0) activityDataLst.push_back(d);
  UpdatePanel();
}

void ClockPanel::UpdatePanel() {
  // Runs after either arrival, in whichever order they come. The table is indispensable, the reply
  // is not.
  if (!mActivitydayConfig || !mCtrl) return;
  CClockInDayValue value;
  value.day_value = activityResponse ? activityResponse->clock_in_day : 0;
  TaAPIHelper::Track("clock_in_day_value", value);
  eng::SetText(mCtrl->dayNum_txt, std::to_string(value.day_value));
  eng::SetText(mCtrl->accelerateProgress_txt,
               activityResponse
                   ? RewardTexts::SpeedUpProgress(activityResponse->speed_up, activityResponse->speed_up_limit)
                   : std::string(RewardTexts::kProvisionalSpeedUpProgress));
  // The count must follow the same choice of source as NormalCallBack, or indices would point past
  // the list being read.
  mCtrl->daka_sv->ShowList(activityResponse ? static_cast<int>(activityDataLst.size())
                                            : static_cast<int>(mActivitydayConfig->Rows().size()));
}

void ClockPanel::NormalCallBack(eng::SceneObject* cell, int index) {
  auto* sub = cell ? cell->GetComponent<SubClockObj>() : nullptr;
  if (!sub || !mActivitydayConfig || index < 1) return;
  const ActivitydayInfo* row = nullptr;
  int days = 0;
  // Cell indices start at 1. With a reply the index picks from the filtered list and that entry's
  // id picks the table row: if ids 3 and 5 remain, cell 2 shows row 5. Without one the index
  // itself is the table key.
  if (activityResponse) {
    if (index > static_cast<int>(activityDataLst.size())) return;
    row = (*mActivitydayConfig)[activityDataLst[index - 1].activity_id];
    days = activityResponse->clock_in_day;
  } else {
    row = (*mActivitydayConfig)[index];
  }
  // A milestone the table does not know has nothing to show.
  if (!row) return;
  sub->InitData(*row, days);
  // A cell can be filled more than once; old listeners left in place would send one claim per
  // filling on a single tap.
  sub->RemoveAllListener();
  sub->BtnAddListener([this](int id) { BtnGetRewardClick(id); });
}

void ClockPanel::BtnGetRewardClick(int activityId) {
  GetActivityRewardRequest req;
  // The field carries the milestone's activity id, not an amount.
  req.receive_sum = activityId;
  // The claim is paid whatever the panel does meanwhile: the answer needs nothing of it.
  net::Post<ActivityResponse>(NetConst::EVERY_DAY, req, [](const ActivityResponse& r) {
    CClockInDayRewardButtonClick click;
    click.clock_in_day_reward_time = StringUtil::GetDateTime();
    TaAPIHelper::Track("clock_in_day_reward_button_click", click);
    Global::ShowCommonTips("获得" + std::to_string(r.reward) + "红包");
    Global::CurrencyChangeDrop("clock_in_day", r.reward, 0, 0);
    // The balances on the main panel show the red packet just granted.
    GameManager::Instance()->UpdateUserdata(nullptr);
  });
}

void ClockPanel::OnExit() { EventManager::UnRegSprotoEvent<ActivityResponse>(this, &ClockPanel::GetActivityResponse); }
