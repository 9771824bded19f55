/*
 * Shows the reward of a finished order and, as the panel opens, reports it and asks for fresh user
 * data. Both buttons request the order list again and close the panel; the cash button opens the
 * cash-out panel before that.
 */
#include "game/panels/production/OrderCompletePanel.h"

#include <cmath>

#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/GlobalDrop.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/panels/production/ProductionGuide.h"
#include "game/panels/production/ProductionTexts.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int kOrderCompleteFeedAd = 20;  // shown by the main panel together with this panel
}

void OrderCompletePanelCtrl::Init(BaseUI* baseui) {
  UIControl::Init(baseui);
  ProductionGuide::RegTarget(40001, bg.Get(), nullptr);
  // The guide gets the button's object and the button itself, while bg above is registered without
  // a button.
  ProductionGuide::RegTarget(40003, close_btn ? close_btn->Owner() : nullptr, close_btn.Get());
}

void OrderCompletePanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<OrderCompletePanelCtrl>(ctrl);
  // Without an OrderCompleteParameter the reward keeps its initial 0 and the panel still opens.
  if (auto* p = ParamAs<OrderCompleteParameter>(param)) reward = static_cast<float>(p->reward);
  if (!mCtrl) return;
  mCtrl->des_txt->SetText("恭喜您获得" + std::to_string(GameManager::Instance()->OrderLevel) + "级订单奖励");
  mCtrl->reward_txt->SetText(ProductionTexts::Yuan(reward) + "元");
  // Reported in the raw unit of 1/10000 yuan, not in yuan as on screen: a reward of 3000 is sent
  // as 3000 but stands for 0.3 yuan.
  Global::CurrencyChangeDrop("order_reward", static_cast<int>(std::lround(reward)), 0, 0);
  GameManager::Instance()->UpdateUserdata(nullptr);
  NorvRNative::Instance()->pass();
  // The rays behind the reward turn slowly while the panel is open; the tween dies with them.
  if (eng::SceneObject* rays = mCtrl->bg ? mCtrl->bg->FindChild("rays") : nullptr)
    eng::DOLocalRotate(rays, {0, 0, -360}, 12.f, eng::RotateMode::FastBeyond360)
        ->SetEase(eng::Ease::Linear)
        ->SetLoops(-1, eng::LoopType::Restart);
  mCtrl->cash_btn->onClick.AddListener([this] { CashClick(); });
  mCtrl->close_btn->onClick.AddListener([this] { CloseClick(); });
}

void OrderCompletePanel::CashClick() {
  UIManager::Instance()->OpenUI("CashPanel", nullptr, false);
  net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
  // Closing comes last because this panel object doesn't outlive it.
  UIManager::Instance()->CloseUI(kPanelName);
}

void OrderCompletePanel::CloseClick() {
  net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
  UIManager::Instance()->CloseUI(kPanelName);
}

// Taken down here although the main panel put it up, so the advert leaves together with this
// panel.
void OrderCompletePanel::OnExit() { Global::CloseFeedAd(kOrderCompleteFeedAd); }
