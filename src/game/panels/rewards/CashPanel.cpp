/*
 * Lets the player pick a withdrawal option and sends it through the SDK. Init requests the
 * options; RefreshPanel builds a cell for each visible one, and Select copies the chosen option
 * into the panel's fields, which TixianClick reads at the press. An unlinked WeChat account, an
 * unmet condition, or no tries left or an audit each end the press early. Otherwise the press is
 * reported, its data is copied into a Withdrawing, and the SDK's answer ends in Succeeded or
 * Failed, neither of which touches the panel except through the guarded close.
 */
#include "game/panels/rewards/CashPanel.h"

#include <algorithm>
#include <functional>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAConst.h"
#include "game/analytics/TaRecords.h"
#include "game/config/loader/DataManager.h"
#include "game/core/DebugHelper.h"
#include "game/core/GameHooks.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/panels/rewards/CashOut.h"
#include "game/panels/rewards/SubCashObj.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/sdk/SdkMain.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/Global.h"
#include "game/ui/SdkReport.h"
#include "game/ui/UIManager.h"

namespace {
using eng::SetText;

// What an answer of the SDK needs from the withdrawal it answers: the panel may be gone by then
// (the player closed it), and the result is still told and reported. `close` is the panel's guarded
// close.
struct Withdrawing {
  // Fixed at the press: choosing another option while the SDK is busy changes the panel's fields,
  // but not what this answer reports.
  int withdraw_type = 0;
  double paycashing_value = 0;
  std::string name;
  std::function<void()> close;
};

void ClosePanel(const Withdrawing& w) {
  if (w.close) w.close();
}

// A one-off event per installation: sent the first time, then remembered under `key`.
void FirstTime(const char* key, const char* event) {
  eng::Prefs& prefs = eng::Prefs::Shared();
  if (prefs.HasKey(key)) return;
  // Sent before the key is saved, so a stop in between repeats the event rather than losing it.
  SdkReport::SSTrack(event);
  prefs.SetString(key, "true");
  prefs.Save();
}

void Succeeded(const Withdrawing& w, const WithdrawSuccessInfo* info) {
  if (!info) {
    // The SDK paid without telling what: nothing to report, the next player record shows it.
    eng::Log::Warning("withdrawal succeeded without a record; no balance change reported");
  } else {
    CWithdrawalResult r;
    r.withdrawal_method = 0;
    r.platform_id = info->wx_commercial_tenant;
    r.order_id = info->order_id;
    r.amount = info->change_amount;
    r.total = info->amount_after;
    // In these reports 0 means success and 1, set in Failed, means failure.
    r.result = 0;
    r.name = w.name;
    SdkReport::Track(TaAConst::WITHDRAWAL_RESULT, r);
    // ChangeAmount gives none for a fraction as well; testing here first tells that case, shown to
    // the player, from a text that is no number, which is only logged.
    if (info->change_amount.find('.') != std::string::npos) {
      Global::ShowCommonTips("change_amount返回了小数点 == " + info->change_amount);
    } else if (auto a = cashout::ChangeAmount(info->change_amount)) {
      // The amounts run red packets, copper, golden, and a withdrawal is negative: "5000" with
      // type 2 books 0, 0, -5000, with another type -5000, 0, 0.
      if (w.withdraw_type == 2)
        Global::CurrencyChangeDrop("pay_cash_golden", 0, 0, -*a);
      else
        Global::CurrencyChangeDrop("pay_cash_red_pack", -*a, 0, 0);
    } else {
      eng::Log::Warning("withdrawal amount is not a number: \"" + info->change_amount + "\"");
    }
  }
  Global::ShowCommonTips("提现成功");
  ClosePanel(w);
  // The balances on screen come from the server, never from this answer.
  GameManager::Instance()->UpdateUserdata(nullptr);
  FirstTime(cashout::kFirstSuccessKey, TaAConst::USER_REDEEM_SUCCESS);
}

void Failed(const Withdrawing& w) {
  CWithdrawalResult r;
  r.withdrawal_method = 0;
  r.result = 1;
  // No SDK record exists here, so the amount is worked out from the option's yuan at 10000 units
  // each: 0.5 gives 5000.
  r.amount = DebugHelper::ToText(w.paycashing_value * 10000);
  r.name = w.name;
  SdkReport::Track(TaAConst::WITHDRAWAL_RESULT, r);
  eng::Log::Message(r.amount + " = 提现失败金额");
  Global::ShowCommonTips("提现失败");
  ClosePanel(w);
  FirstTime(cashout::kFirstFailKey, TaAConst::USER_REDEEM_FAIL);
}

void WxLinked() {
  SdkReport::SSTrack(TaAConst::USER_FIRST_WECHAT_LOGIN);
  Global::ShowCommonTips("微信授权成功");
  if (GameHooks::RefreshHeadIcon) GameHooks::RefreshHeadIcon();
}

// Reads paycashing_value, so the caller must set that first. The close is guarded and does nothing
// once the panel has gone.
Withdrawing Current(const CashPanel& p) {
  return {p.withdraw_type, p.paycashing_value, SdkLocalCacal::Instance()->GetSdkData().nickname,
          p.Guard([] { UIManager::Instance()->CloseUI(CashPanel::kPanelName); })};
}

}  // namespace

void CashPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<CashPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->server_btn->onClick.AddListener([] {
    NorvRNative::Instance()->help(std::make_shared<HelpCompleteCallBack>([] { eng::Log::Message("调用成功"); },
                                                                         [] { eng::Log::Message("调用失败"); }));
    // Counts the press itself, whatever the help page's callbacks report.
    SdkReport::SSTrack(TaAConst::CASH_OUT_UI_HELP_CLICK);
  });
  mCtrl->tixian_btn->onClick.AddListener([this] { TixianClick(); });

  net::Get<CashRewardResponse>(NetConst::GAIN_CASH_REWARD,
                               Guard([this](const CashRewardResponse& r) { RefreshPanel(r); }));
  // Preloaded at start-up, so it is here before the option list.
  DataManager::Instance()->GetGameConfig<CPaycashConfig>(Guard([this](const CPaycashConfig& t) { paycashConfig = t; }));

  const UserDataResponse& user = *GameManager::Instance()->UserData;
  // Both balances are set once, at the open. A successful withdrawal closes the panel, so the new
  // ones show at the next open.
  SetText(mCtrl->hong_txt, cashout::BalanceText(user.reward));
  SetText(mCtrl->gold_txt, cashout::BalanceText(user.golden));
}

const PaycashInfo* CashPanel::Row(int paycash_id) const {
  // Null without the table or without a row for the id; callers then use empty texts and the
  // cell's own type.
  return paycashConfig ? (*paycashConfig)[paycash_id] : nullptr;
}

void CashPanel::RefreshPanel(const CashRewardResponse& response) {
  // One flag for the whole answer: while it is set, TixianClick turns down each option.
  is_auditing = response.is_auditing;
  // Old cells go first, so a repeated answer replaces the options instead of adding to them.
  for (const auto& parent : {mCtrl->gold_toggleparant, mCtrl->hong_toggleparant})
    if (parent)
      for (eng::SceneObject* cell : parent->Children()) eng::SceneObject::Destroy(cell);
  // The cells point into the answer; keep it as long as they are built from it.
  for (const cashout::OptionCell& c : cashout::LayoutOptions(response.list))
    InitToggle(*c.data, (c.type == 2 ? mCtrl->gold_toggleparant : mCtrl->hong_toggleparant).Get(), c.type, c.idx);
}

void CashPanel::InitToggle(const CashRewardData& data, eng::SceneObject* parent, int type, int idx) {
  if (!mCtrl->toggle_origin || !parent) return;
  std::string error;
  eng::SceneObject* copy = eng::AssetLoader::Clone(mCtrl->toggle_origin->Owner(), parent, &error);
  SubCashObj* cell = copy ? copy->GetComponent<SubCashObj>() : nullptr;
  if (!cell || !cell->toggle) {
    eng::Log::Error("cash-out option cell could not be made: " + error);
    return;
  }
  cell->type = type;
  cell->idx = idx;
  // Joined before the preselection below, so the group already holds the toggle when it is
  // switched on.
  if (mCtrl->options) cell->toggle->SetGroup(mCtrl->options.Get());
  if (type == 1 && idx == 0) {
    // The first red-packet option starts selected, without a change event.
    cell->toggle->SetIsOn(true, false);
    // As no event ran, the values are taken by hand; otherwise the withdraw button would keep id 0
    // and an unmet condition until the first tap. A list with only yuanbao options preselects
    // none.
    Select(data, type);
  }
  SetText(cell->remain_txt, DebugHelper::Format("剩余{0}次", {std::to_string(data.paycash_times)}));
  SetText(cell->money_txt, cashout::MoneyText(data.paycash_value));
  // Every change runs it; the option being selected comes last, so its values stay.
  cell->toggle->onValueChanged.AddListener([this, data, type](bool) { Select(data, type); });
  // Shown last, when its texts, selection and handler are in place.
  copy->SetActive(true);
}

void CashPanel::FillGroup(const CashRewardData& data, int type) {
  const bool red = type == 1;
  // One of the two groups is visible at a time, and only that one is filled.
  eng::Show(mCtrl->hongbao_obj, red);
  eng::Show(mCtrl->yuanbao_obj, !red);
  const PaycashInfo* row = Row(data.paycash_id);
  SetText(red ? mCtrl->hongbaodes_txt : mCtrl->yuanbaodes_txt, row ? row->paycash_text : "");
  // A target of 0 counts as reached.
  const float progress =
      data.restrict > 0 ? std::clamp(static_cast<float>(data.num) / static_cast<float>(data.restrict), 0.f, 1.f) : 1.f;
  // The slider is clamped, the text below is not: 300 of 1000 gives 0.3 and "300/1000", while 1500
  // of 1000 gives a full slider and "1500/1000".
  if (auto& s = red ? mCtrl->hongbao_sldr : mCtrl->yuanbao_sldr) s->SetValue(progress, false);
  SetText(red ? mCtrl->hongbaosldr_txt : mCtrl->yuanbaosldr_txt,
          DebugHelper::Format("{0}/{1}", {std::to_string(data.num), std::to_string(data.restrict)}));
}

void CashPanel::Select(const CashRewardData& data, int type) {
  condition_complete = false;
  FillGroup(data, type);
  const PaycashInfo* row = Row(data.paycash_id);
  // Prepared here for the tip TixianClick shows when the condition is unmet; placeholder {0} takes
  // the target and {1} the progress.
  condition = row ? DebugHelper::Format(row->paycash_no_text, {std::to_string(data.restrict), std::to_string(data.num)})
                  : std::string();
  itemPayTimes = data.paycash_times;
  condition_complete = data.num == data.restrict;
  withdraw_id = data.paycash_id;
  paycash_value = data.paycash_value;
  // The table's type wins over the container's, and it decides which currency is reported as
  // spent. The container's type counts only when the option has no row.
  withdraw_type = row ? row->paycash_type : (type == 2 ? 2 : 1);
  desc = row ? row->paycash_name : std::string();
}

void CashPanel::TixianClick() {
  const SdkDataSet sdk = SdkLocalCacal::Instance()->GetSdkData();
  eng::Log::Message(DebugHelper::ToText(sdk.wxLogined) + " isWxLogined");
  // Built ahead of the checks because the WeChat exit logs it too.
  const std::string summary = DebugHelper::Format(
      "{0} , {1} , {2} , {3}",
      {std::to_string(withdraw_id), std::to_string(withdraw_type), desc, DebugHelper::ToText(paycash_value)});
  if (!sdk.wxLogined) {
    // This press only links WeChat; the next one withdraws.
    NorvRNative::Instance()->vchatLogin(
        std::make_shared<WXCallBack>([](const TouristLoginJsonData&) { WxLinked(); },
                                     [](ELoginFailStatus) { Global::ShowCommonTips("微信授权失败"); }));
    eng::Log::Message(summary);
    return;
  }
  // Comes before the check of the tries, so an option that fails both shows its condition.
  if (!condition_complete) {
    UIManager::Instance()->OpenUI<CommonTipsPanel>(
        std::make_shared<CommonTipsParameter>(condition, "条件未达成", "继续赚钱"), true);
    return;
  }
  // No tries left and a running audit give the player the same tip.
  if (itemPayTimes == 0 || is_auditing) {
    Global::ShowCommonTips("审核中");
    return;
  }
  // Must precede Current below, which copies it for the failure report; paycash_value itself
  // follows the selection.
  paycashing_value = paycash_value;
  CStartWithdrawing start;
  start.scene_id = withdraw_type == 2 ? "yuan_bao" : "red_envelope";
  start.statu = 0;
  start.withdrawal_method = 0;
  start.amount = paycash_value;
  start.name = sdk.nickname;
  // Both reports go out before the SDK is asked, so a press counts even when the request cannot be
  // sent.
  SdkReport::Track(TaAConst::START_WITHDRAWING, start);
  CCashOutUiBtnClick click;
  click.cash_out_id = withdraw_id;
  // Not numbered like withdraw_type: yuanbao, type 2 there, is 0 here, and red packets are 1.
  click.cash_type = withdraw_type != 2 ? 1 : 0;
  click.cash_num = paycash_value;
  click.cash_out_surplus_times = itemPayTimes;
  SdkReport::Track(TaAConst::CASH_OUT_UI_BTN_CLICK, click);

  const Withdrawing w = Current(*this);
  try {
    eng::JavaObject request = AndroidToEngineHelperNative::Instance()->CreateJsonObject(
        cashout::WithdrawalRequest(sdk.id, SdkMain::Instance()->sdkConfig.product_id, SdkMain::Instance()->version,
                                   withdraw_id, withdraw_type, desc));
    // Each callback holds its own copy of `w` and not `this`, so an answer may come after the
    // panel has gone.
    NorvRNative::Instance()->vchatWithdrawal(
        request, std::make_shared<VchatWithdrawalCallBack>([w](const WithdrawSuccessInfo* info) { Succeeded(w, info); },
                                                           [w](const std::string&, const std::string&) { Failed(w); }));
  } catch (const std::exception& e) {
    // The SDK could not be asked: the same as a refused withdrawal for the player.
    eng::Log::Error(std::string("withdrawal not sent: ") + e.what());
    Failed(w);
  }
  // Uses a local only, as Failed may already have closed the panel.
  eng::Log::Message(summary);
}
