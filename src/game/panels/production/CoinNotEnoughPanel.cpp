/*
 * Shows the price and the copper still missing, and runs the caller's purchase callback after a
 * rewarded video. Init copies the parameter before InitPanel reads it, and WatchVideo gives the
 * advert its own copy of the callback.
 */
#include "game/panels/production/CoinNotEnoughPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/launch/GameManager.h"
#include "game/sdk/AdTypes.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void CoinNotEnoughPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<CoinNotEnoughPanelCtrl>(ctrl);
  if (auto* p = ParamAs<CoinNotEnoughParameter>(param)) parameter = *p;
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->confirm_btn->onClick.AddListener([this] { WatchVideo(); });
  InitPanel();
}

void CoinNotEnoughPanel::InitPanel() {
  mCtrl->des_txt->SetText("消耗" + std::to_string(parameter.value) + "<sprite=1>立即升级");
  // A price of 500 with 320 coins held reads 180. The gap is worked out once, on opening, so coins
  // gained later do not change the text.
  mCtrl->gap_txt->SetText("还差" + std::to_string(parameter.value - GameManager::Instance()->UserData->copper_coin));
}

void CoinNotEnoughPanel::WatchVideo() {
  Global::LoadAndShowAdv(
      parameter.advId,
      [close = Guard([] { UIManager::Instance()->CloseUI(kPanelName); }), cb = parameter.callBack](bool flag) {
        if (!flag) {
          Global::ShowCommonTips("加载广告失败");
          return;
        }
        // A watched video earns the purchase even if the panel went meanwhile.
        if (cb) cb();
        close();
      },
      false, EAdType::Reward);
}
