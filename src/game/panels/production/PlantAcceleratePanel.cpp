/*
 * Offers to finish the growing crops in return for a rewarded video. Init fetches how many uses
 * are left today, SpeedUp checks the limit and starts the video, and RequestSpeedUp does the
 * actual work. A video that ends while the panel is open goes through WatchVideoSucessCallBack,
 * which also closes the panel; one that ends later sends the request directly.
 */
#include "game/panels/production/PlantAcceleratePanel.h"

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
#include "game/sdk/AdTypes.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int kPlantSpeedUpFeedAd = 21;
}

void PlantAcceleratePanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<PlantAcceleratePanelCtrl>(ctrl);
  if (auto* p = ParamAs<PlantAccelerateParameter>(param)) cropid = p->crop_id;
  if (!mCtrl) return;
  // The text is filled when the answer arrives; Guard drops an answer that comes after the panel
  // has closed.
  net::Get<UserDataResponse>(NetConst::WECHAT_USER, Guard([this](const UserDataResponse& r) {
                               eng::SetText(mCtrl->tips_txt, "今日剩余" + std::to_string(r.land_speed_up) + "次");
                             }));
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->confirm_btn->onClick.AddListener([this] { SpeedUp(); });
  Global::LoadAndShowFeedAd(kPlantSpeedUpFeedAd, kPanelName);
}

void PlantAcceleratePanel::SpeedUp() {
  // Checked against the user data already held by GameManager, before any video starts, so nobody
  // watches one for a use they don't have.
  if (GameManager::Instance()->UserData->land_speed_up <= 0) {
    Global::ShowCommonTips("今日加速已达上限");
    return;
  }
  NorvRNative::Instance()->SSTrack("plant_speed_click");
  // The second callback below must work without this panel, so it carries its own copy of the id.
  const int crop = cropid;
  Global::LoadAndShowAdv(11,
                         Guard(
                             [this](bool flag) {
                               if (flag)
                                 WatchVideoSucessCallBack();
                               else
                                 Global::ShowCommonTips("加载广告失败");
                             },
                             [crop](bool flag) {
                               if (flag)
                                 RequestSpeedUp(crop, nullptr);  // the video was watched: the crops finish anyway
                               else
                                 Global::ShowCommonTips("加载广告失败");
                             }),
                         false, EAdType::Reward);
}

void PlantAcceleratePanel::WatchVideoSucessCallBack() {
  // One request at a time: a second call before the answer is ignored.
  if (isWaiting) return;
  isWaiting = true;
  RequestSpeedUp(cropid, Guard([this] {
                   // Cleared before the close, since the member goes away with the panel.
                   isWaiting = false;
                   UIManager::Instance()->CloseUI(kPanelName);
                 }));
}

// cropid isn't part of the request; it only picks the crop that the analytics event reports on.
void PlantAcceleratePanel::RequestSpeedUp(int cropid, std::function<void()> done) {
  LandListUnlockRequest req;
  req.type = 1;
  net::Post<LandListResponse>(NetConst::LAND_CROPS_QUICK, req, [cropid, done](const LandListResponse& r) {
    Global::ShowCommonTips("加速已完成");
    Global::ShowCommonEffs(0, 0, r.golden);
    Global::CurrencyChangeDrop("RewardedVideo_crop_speed", 0, 0, r.golden);
    // Taken from the first row with this crop: 1 while it still has time left, 0 when it is
    // finished. It also stays 0 when no row matches.
    int state = 0;
    for (const auto& row : r.list)
      if (row.crop_id == cropid) {
        state = row.end_time > 0 ? 1 : 0;
        break;
      }
    // The event waits for the refreshed user data, so that it reports the land_speed_up that came
    // with it and not the earlier count.
    GameManager::Instance()->UpdateUserdata([cropid, state](const UserDataResponse& user) {
      CPlantSpeedSuccess success;
      success.crop_id = cropid;
      success.crop_speed_second = user.land_speed_up;
      success.crop_state = state;
      TaAPIHelper::Track("plant_speed_success", success);
    });
    // Called without waiting for the refresh above; the event's callback holds copies and doesn't
    // need the panel.
    if (done) done();
  });
}

void PlantAcceleratePanel::OnExit() { Global::CloseFeedAd(kPlantSpeedUpFeedAd); }
