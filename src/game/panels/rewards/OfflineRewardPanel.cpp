/*
 * Lets the offline coins be claimed once per opening, plain (state 0) or doubled (state 1). While
 * an ad is pending, watching blocks both buttons; claimed makes the first Click final. A failed ad
 * leaves both choices open again. Click posts the request and closes the panel without waiting for
 * the answer.
 */
#include "game/panels/rewards/OfflineRewardPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/core/StringUtil.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"
#include "game/panels/rewards/RewardTexts.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void OfflineRewardPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<OfflineRewardPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([this] {
    // While the video plays its outcome decides; a tap behind it claims nothing twice.
    if (!watching) Click(0);
  });
  mCtrl->double_btn->onClick.AddListener([this] {
    if (watching || claimed) return;
    // Raised before the ad is requested, so a second tap cannot start another one and the callback
    // is sure to lower it afterwards.
    watching = true;
    Global::LoadAndShowAdv(kDoubleAd, Guard([this](bool flag) {
                             // Lowered on both outcomes; if it stayed up after a failed ad,
                             // neither button would respond.
                             watching = false;
                             if (flag)
                               Click(1);
                             else
                               Global::ShowCommonTips("加载广告失败");
                           }),
                           false, EAdType::Reward);
  });
  // Without a parameter of the expected type the panel shows a default-constructed one.
  auto* p = ParamAs<OfflineRewardParameter>(param);
  InitPanel(p ? *p : OfflineRewardParameter());
}

void OfflineRewardPanel::InitPanel(const OfflineRewardParameter& parameter) {
  eng::SetText(mCtrl->add_txt, RewardTexts::Plus(parameter.coin));
}

void OfflineRewardPanel::Click(int state) {
  if (claimed) return;
  // Set before the request goes out, so no later tap can post a second claim.
  claimed = true;
  if (state == 1) {
    NorvRNative::Instance()->SSTrack("main_ui_off_line_double_btn_click");
    COffLineRewardDoubleClick click;
    click.off_line_double_reward_time = StringUtil::GetDateTime();
    TaAPIHelper::Track("off_line_reward_double_click", click);
  } else {
    NorvRNative::Instance()->SSTrack("main_ui_off_line_direct_btn_click");
    COffLineRewardDirectClick click;
    click.off_line_direct_reward_time = StringUtil::GetDateTime();
    TaAPIHelper::Track("off_line_reward_direct_click", click);
  }
  OfflineRewardRequest req;
  req.state = state;
  // Only the state is captured, by value, because the panel is closed below before the answer is
  // needed.
  net::Post<OfflineRewardResponse>(NetConst::OFF_LINE, req, [state](const OfflineRewardResponse& r) {
    Global::ShowCommonTips(state == 1 ? "翻倍领取成功" : "领取成功");
    // The amounts come from the reply, not from the number the panel displayed.
    Global::ShowCommonEffs(0, r.copper_coin, r.golden);
    Global::CurrencyChangeDrop("RewardedVideo_offiline_double", 0, r.copper_coin, r.golden);
    GameManager::Instance()->UpdateUserdata(nullptr);
  });
  UIManager::Instance()->CloseUI(kPanelName);
}
