#include "game/panels/production/PlantAcceleratePanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/core/launch/GameManager.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/ProductionNet.h"
#include "game/scene/PanelParameters.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int kFeedAd = 21;
}

void PlantAcceleratePanel::Init(UIControl* ctrl, UIParameterPtr param) {
  uIControl = ctrl;
  mCtrl = dynamic_cast<PlantAcceleratePanelCtrl*>(ctrl);
  if (auto* p = dynamic_cast<PlantAccelerateParameter*>(param.get())) cropid = p->crop_id;
  if (!mCtrl) return;
  production::Get<UserDataResponse>(NetConst::WECHAT_USER, life.Guard([this](const UserDataResponse& r) {
    if (mCtrl->tips_txt) mCtrl->tips_txt->SetText("今日剩余" + std::to_string(r.land_speed_up) + "次");
  }));
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->confirm_btn->onClick.AddListener([this] { SpeedUp(); });
  Global::LoadAndShowFeedAd(kFeedAd, kPanelName);
}

void PlantAcceleratePanel::SpeedUp() {
  if (GameManager::Instance()->UserData->land_speed_up <= 0) {
    Global::ShowCommonTips("今日加速已达上限");
    return;
  }
  NorvRNative::Instance()->SSTrack("plant_speed_click");
  const int crop = cropid;
  Global::LoadAndShowAdv(
      11,
      [this, crop, token = life.Get()](bool flag) {
        if (!flag) {
          Global::ShowCommonTips("加载广告失败");
          return;
        }
        if (!token.expired())
          WatchVideoSucessCallBack();
        else
          RequestSpeedUp(crop, token, nullptr);  // the video was watched: the crops finish anyway
      },
      false, EAdType::Reward);
}

void PlantAcceleratePanel::WatchVideoSucessCallBack() {
  if (isWaiting) return;
  isWaiting = true;
  RequestSpeedUp(cropid, life.Get(), this);
}

void PlantAcceleratePanel::RequestSpeedUp(int cropid, PanelLife::Token panel, PlantAcceleratePanel* self) {
  LandListUnlockRequest req;
  req.type = 1;
  production::Post<LandListResponse>(NetConst::LAND_CROPS_QUICK, req, [cropid, panel, self](const LandListResponse& r) {
    if (!panel.expired() && self) self->isWaiting = false;
    Global::ShowCommonTips("加速已完成");
    Global::ShowCommonEffs(0, 0, r.golden);
    Global::CurrencyChangeDrop("RewardedVideo_crop_speed", 0, 0, r.golden);
    int state = 0;
    for (const auto& row : r.list)
      if (row.crop_id == cropid) {
        state = row.end_time > 0 ? 1 : 0;
        break;
      }
    GameManager::Instance()->UpdateUserdata([cropid, state](const UserDataResponse& user) {
      CPlantSpeedSuccess success;
      success.crop_id = cropid;
      success.crop_speed_second = user.land_speed_up;
      success.crop_state = state;
      TaAPIHelper::Track("plant_speed_success", success);
    });
    if (!panel.expired()) UIManager::Instance()->CloseUI(kPanelName);
  });
}

void PlantAcceleratePanel::OnExit() { Global::CloseFeedAd(kFeedAd); }
