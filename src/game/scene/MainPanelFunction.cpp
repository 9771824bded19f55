/*
 * Turns a tap on a plot into either a panel or a server request. Planting opens a panel and
 * harvesting posts at once, while unlocking and speeding up ask Launcher::IsWhitePack() first: if
 * false they track the tap and open a panel, if true they post directly. Those direct posts show
 * the tip and the golden gain in the reply callback, then have GameManager update the user data.
 */
#include "game/scene/MainPanelFunction.h"

#include <memory>

#include "game/analytics/GlobalDrop.h"
#include "game/core/GameHooks.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/resource/MusicManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/PlantAcceleratePanel.h"
#include "game/panels/production/PlantPanel.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
void PostLands(const char* path, int type, NetCallback<LandListResponse> cb) {
  ProduceListRequest req;
  req.type = type;
  net::Post<LandListResponse>(path, req, std::move(cb));
}
}  // namespace

void MainPanelFunction::OpenUnlockPanel() {
  if (!Launcher::IsWhitePack()) {
    NorvRNative::Instance()->SSTrack("main_ui_lock_land_btn_click");
    UIManager::Instance()->OpenUI("UnlockPlantPanel", nullptr, false);
    return;
  }
  PostLands(NetConst::LAND_LISTS_UNLOCK, 1, [](const LandListResponse& r) {
    Global::ShowCommonTips("解锁土地成功");
    Global::ShowCommonEffs(0, 0, r.golden);
    Global::CurrencyChangeDrop("RewardedVideo_unlock_land", 0, 0, r.golden);
    GameManager::Instance()->UpdateUserdata(nullptr);
  });
}

void MainPanelFunction::OpenPlantPanel(int index) {
  NorvRNative::Instance()->SSTrack("main_ui_plant_land_btn_click");
  // Plot indexes start at 0 but the panel takes land ids starting at 101, so index 2 becomes 103.
  // HarvestPlant applies the same offset.
  UIManager::Instance()->OpenUI("PlantPanel", std::make_shared<PlantPanelParameter>(index + 101), false);
}

void MainPanelFunction::OpenAcceleratePanel(int crop_id) {
  if (!Launcher::IsWhitePack()) {
    NorvRNative::Instance()->SSTrack("main_ui_speed_land_btn_click");
    UIManager::Instance()->OpenUI("PlantAcceleratePanel", std::make_shared<PlantAccelerateParameter>(crop_id), false);
    return;
  }
  LandListUnlockRequest req;
  req.type = 1;
  net::Post<LandListResponse>(NetConst::LAND_CROPS_QUICK, req, [](const LandListResponse& r) {
    Global::ShowCommonTips("加速已完成");
    Global::ShowCommonEffs(0, 0, r.golden);
    Global::CurrencyChangeDrop("RewardedVideo_crop_speed", 0, 0, r.golden);
    GameManager::Instance()->UpdateUserdata(nullptr);
  });
}

void MainPanelFunction::HarvestPlant(int idx, const std::string& cropName) {
  NorvRNative::Instance()->SSTrack("main_ui_harvest_land_btn_click");
  GainPlantRequest req;
  req.shouhuo_type = 1;
  req.shouhuo_id = idx + 101;
  // cropName is captured by value because the caller's string may be gone when the reply arrives.
  // An empty name, which RefreshLandList passes when the crop has no config entry, suppresses the
  // tip.
  net::Post<GainPlantResponse>(NetConst::LAND_GAIN_CROP, req, [cropName](const GainPlantResponse&) {
    if (!cropName.empty()) Global::ShowCommonTips(cropName + "+2");
  });
  // The sound, the ad call and the guide step sit outside the callback, so they do not depend on
  // the harvest succeeding.
  MusicManager::Instance()->PlaySound("Audio/Get_item.ogg");
  Global::ShowInterstitialAdv(2);
  if (GameHooks::GuideContinue) GameHooks::GuideContinue();
}
