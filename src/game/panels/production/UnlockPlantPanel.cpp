/*
 * Trades a watched rewarded video for the next locked plot. Confirm starts the video; its result
 * goes through VideoResult and SucessCallBack while the panel is alive, or straight to the static
 * RequestUnlock once it has gone. Reward effects and the refreshed user record wait for the
 * server's answer, so nothing is granted locally.
 */
#include "game/panels/production/UnlockPlantPanel.h"

#include "engine/ui/Button.h"
#include "game/analytics/GlobalDrop.h"
#include "game/core/GameHooks.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/ProductionGuide.h"
#include "game/sdk/AdTypes.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void UnlockPlantPanelCtrl::Init(BaseUI* baseui) {
  UIControl::Init(baseui);
  ProductionGuide::RegTarget(60003, confirm_btn ? confirm_btn->Owner() : nullptr, confirm_btn.Get());
}

void UnlockPlantPanel::Init(UIControl* ctrl, UIParameterPtr) {
  mCtrl = Adopt<UnlockPlantPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->confirm_btn->onClick.AddListener([this] { WatchVideo(); });
}

void UnlockPlantPanel::WatchVideo() {
  Global::LoadAndShowAdv(10,
                         Guard([this](bool flag) { VideoResult(flag); },
                               [](bool flag) {
                                 if (flag) RequestUnlock();  // the video was watched: the player gets the plot
                               }),
                         false, EAdType::Reward);
}

void UnlockPlantPanel::VideoResult(bool flag) {
  // The panel closes on failure too, so another try means opening it again.
  if (!flag) {
    Global::ShowCommonTips("加载广告失败");
    if (GameHooks::GuideDoGuide) GameHooks::GuideDoGuide(70001);
    UIManager::Instance()->CloseUI(kPanelName);
    return;
  }
  SucessCallBack();
}

void UnlockPlantPanel::SucessCallBack() {
  if (isUnlock) return;
  // Set before the close and the request, so a second success on this panel returns above and
  // sends nothing.
  isUnlock = true;
  if (GameHooks::GuideContinue) GameHooks::GuideContinue();
  UIManager::Instance()->CloseUI(kPanelName);
  RequestUnlock();
}

void UnlockPlantPanel::RequestUnlock() {
  ProduceListRequest req;
  req.type = 1;
  net::Post<LandListResponse>(NetConst::LAND_LISTS_UNLOCK, req, [](const LandListResponse& r) {
    Global::ShowCommonTips("解锁土地成功");
    Global::ShowCommonEffs(0, 0, r.golden);
    // The amounts run red packets, copper, golden; this answer books golden alone.
    Global::CurrencyChangeDrop("RewardedVideo_unlock_land", 0, 0, r.golden);
    GameManager::Instance()->UpdateUserdata(nullptr);
  });
}
