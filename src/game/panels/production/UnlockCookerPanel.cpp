/*
 * Unlocks a cooker in exchange for a rewarded video. The confirm button starts the video, and its
 * completion leads to RequestUnlock, with isWaiting blocking a second request while one is under
 * way. If the panel closed during the video, the request is sent without callbacks, and the tip,
 * reward and user data update still follow.
 */
#include "game/panels/production/UnlockCookerPanel.h"

#include "engine/ui/Button.h"
#include "game/analytics/GlobalDrop.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/RewardedVideo.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int kUnlockCookerVideoAd = 15;
}

void UnlockCookerPanel::Init(UIControl* ctrl, UIParameterPtr) {
  mCtrl = Adopt<UnlockCookerPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->confirm_btn->onClick.AddListener([this] {
    if (isWaiting) return;
    production::WatchForReward(
        *this, kUnlockCookerVideoAd, [this] { WatchVideoSucessCallBack(); }, [] { RequestUnlock(nullptr); });
  });
}

void UnlockCookerPanel::WatchVideoSucessCallBack() {
  // Checked again because isWaiting is set only here, after a video; taps during loading could
  // have started more than one.
  if (isWaiting) return;
  isWaiting = true;
  // A request lost on the way leaves the button working again.
  auto lost = Guard([this] { isWaiting = false; });
  RequestUnlock(Guard([this] {
                  isWaiting = false;
                  UIManager::Instance()->CloseUI(kPanelName);
                }),
                lost);
}

void UnlockCookerPanel::RequestUnlock(std::function<void()> done, std::function<void()> failed) {
  LandListUnlockRequest req;
  req.type = 2;
  net::Post<CookerListResponse>(
      NetConst::LAND_LISTS_UNLOCK, req,
      [done](const CookerListResponse& r) {
        Global::ShowCommonTips("解锁灶台成功");
        Global::ShowCommonEffs(0, 0, r.golden);
        Global::CurrencyChangeDrop("RewardedVideo_unlock_food", 0, 0, r.golden);
        GameManager::Instance()->UpdateUserdata(nullptr);
        // Runs last, since the callback closes the panel; everything before it needs no panel.
        if (done) done();
      },
      [failed](const std::string&) {
        if (failed) failed();
      });
}
