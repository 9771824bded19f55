/*
 * Trades a rewarded video for finishing the cooking dishes. Init shows the remaining uses and a
 * feed advert; SpeedUp checks the allowance and leads through the video to RequestSpeedUp, which
 * posts the request, shows the reward and refreshes the user data. OnExit takes the feed advert
 * down again.
 */
#include "game/panels/production/FoodAcceleratePanel.h"

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/RewardedVideo.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int kFoodSpeedUpVideoAd = 16;
constexpr int kFoodSpeedUpFeedAd = 21;
}  // namespace

void FoodAcceleratePanel::Init(UIControl* ctrl, UIParameterPtr) {
  mCtrl = Adopt<FoodAcceleratePanelCtrl>(ctrl);
  if (!mCtrl) return;
  net::Get<UserDataResponse>(NetConst::WECHAT_USER, Guard([this](const UserDataResponse& r) {
                               eng::SetText(mCtrl->tips_txt, "今日剩余" + std::to_string(r.kitchen_speed_up) + "次");
                             }));
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->confirm_btn->onClick.AddListener([this] { SpeedUp(); });
  Global::LoadAndShowFeedAd(kFoodSpeedUpFeedAd, kPanelName);
}

void FoodAcceleratePanel::SpeedUp() {
  NorvRNative::Instance()->SSTrack("food_speed_click");
  // The allowance comes from GameManager's user data, so at 0 no video is started.
  if (GameManager::Instance()->UserData->kitchen_speed_up <= 0) {
    Global::ShowCommonTips("今日加速已达上限");
    return;
  }
  production::WatchForReward(
      *this, kFoodSpeedUpVideoAd, [this] { WatchVideoSucessCallBack(); }, [] { RequestSpeedUp(nullptr); });
}

void FoodAcceleratePanel::WatchVideoSucessCallBack() {
  // A second success while the request is out must not post again, as one video pays for one
  // speed-up.
  if (isWaiting) return;
  isWaiting = true;
  RequestSpeedUp(Guard([this] {
    isWaiting = false;
    UIManager::Instance()->CloseUI(kPanelName);
  }));
}

void FoodAcceleratePanel::RequestSpeedUp(std::function<void()> done, bool reportSuccess) {
  LandListUnlockRequest req;
  req.type = 2;
  net::Post<CookerListResponse>(NetConst::LAND_CROPS_QUICK, req, [done, reportSuccess](const CookerListResponse& r) {
    Global::ShowCommonTips("加速已完成");
    Global::ShowCommonEffs(0, 0, r.golden);
    Global::CurrencyChangeDrop("RewardedVideo_food_speed", 0, 0, r.golden);
    if (!reportSuccess) {
      GameManager::Instance()->UpdateUserdata(nullptr);
    } else {
      // The list is copied because the user refresh answers later, when r may be gone. The report
      // waits for that refresh since it sends the kitchen_speed_up value found there.
      std::vector<CookerData> sped = r.list;
      GameManager::Instance()->UpdateUserdata([sped](const UserDataResponse& user) {
        for (const CookerData& c : sped) {
          // Empty cookers are in the list too and have no dish to report.
          if (c.crop_id == 0) continue;
          CFoodSpeedSuccess success;
          success.food_id = c.crop_id;
          success.food_speed_second = user.kitchen_speed_up;
          // An end_time of 40 reports 1, and an end_time of 0 reports 0.
          success.food_state = c.end_time != 0 ? 1 : 0;
          TaAPIHelper::Track("food_speed_success", success);
        }
      });
    }
    // The panel is released and closed without waiting for the user refresh started above.
    if (done) done();
  });
}

void FoodAcceleratePanel::OnExit() { Global::CloseFeedAd(kFoodSpeedUpFeedAd); }
