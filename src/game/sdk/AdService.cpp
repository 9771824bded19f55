/*
 * Joins the registry, the native calls and event tracking behind three ways to use adverts: load
 * and show in one go, load alone, and show what is loaded. Each one stores handlers in a record's
 * callBack and then calls AdLoader or AdShower, so the handlers are in place before an answer can
 * arrive. Where a handler does both, the game's function runs before the event is tracked. The
 * dismiss handlers clear current.
 */
#include "game/sdk/AdService.h"

#include "game/sdk/AdLoader.h"
#include "game/sdk/AdManagerNative.h"
#include "game/sdk/TaAPIHelper.h"

void AdService::TrackPlain(const char* name, const AdInfo& info) {
  // Returning here skips building the record; AdTrack checks the flag again for direct callers.
  if (!enableTrack) return;
  AdTrackFeild f;
  f.ad_scene = info.adParam.ad_scenes_name;
  f.ad_type = info.adParam.ad_type;
  f.major_placement_id = info.adParam.mPlacementId;
  AdTrack(name, f);
}

void AdService::TrackShow(const AdInfo& info, bool ready, bool effective) {
  if (!enableTrack) return;
  AdShowTrackFeild f;
  f.ad_scene = info.adParam.ad_scenes_name;
  f.ad_type = info.adParam.ad_type;
  f.major_placement_id = info.adParam.mPlacementId;
  f.is_ready = ready;
  f.is_effective = effective;
  AdTrack(AdEventName::ad_show, f);
}

void AdService::LoadAndShow(EAdType adType, const AdParamBuilder& adParam, std::function<void(bool)> result,
                            std::function<void()> click, std::function<void()> close) {
  auto info = AdLoader::Instance()->GetAdInfo(adParam.mPlacementId);
  // A known placement keeps its own adParam, adType and isPreLoad; its handlers are replaced
  // below.
  if (!info) {
    info = std::make_shared<AdInfo>();
    info->adParam = adParam;
    info->adType = adType;
    info->isPreLoad = false;
  }
  TrackPlain(AdEventName::ad_trigger, *info);
  AdInfo* rec = info.get();  // records live for the whole run
  auto& cb = info->callBack;
  cb.AdClicked = [this, rec, click](const std::string&) {
    if (click) click();
    TrackPlain(AdEventName::ad_click, *rec);
  };
  // One handler serves a failed load, a timeout and a failed show; each gives result(false) and an
  // ad_show event with is_ready and is_effective false.
  auto failed = [this, rec, result](const std::string&) {
    if (result) result(false);
    TrackShow(*rec, false, false);
  };
  cb.AdLoadFail = failed;
  cb.AdLoadTimeout = failed;
  cb.AdShowFail = failed;
  cb.AdLoadSuccess = [this, info](const std::string&) {
    current = info;
    AdShower::Instance()->ShowAd(info->adParam.mPlacementId);
  };
  cb.AdDismiss = [this, rec, close](const std::string&) {
    current = nullptr;
    if (close) close();
    TrackPlain(AdEventName::ad_close, *rec);
  };
  // For a reward advert the result is true when the reward is verified, not when the advert
  // appears, so one dismissed earlier calls close without a result. Other types report true as
  // soon as they show.
  if (adType == EAdType::Reward) {
    cb.RewardVerify = [this, rec, result](const std::string&) {
      if (result) result(true);
      TrackPlain(AdEventName::ad_video_complete, *rec);
    };
    cb.AdShow = [this, rec](const std::string&) { TrackShow(*rec, true, true); };
  } else {
    cb.AdShow = [this, rec, result](const std::string&) {
      if (result) result(true);
      TrackShow(*rec, true, true);
    };
  }
  AdLoader::Instance()->LoadAd(info);
}

void AdService::Load(EAdType adType, const AdParamBuilder& adParam, std::function<void(bool)> loadResult,
                     bool isPreLoad) {
  auto info = std::make_shared<AdInfo>();
  info->adParam = adParam;
  info->adType = adType;
  info->isPreLoad = isPreLoad;
  auto ok = [loadResult](const std::string&) {
    if (loadResult) loadResult(true);
  };
  auto bad = [loadResult](const std::string&) {
    if (loadResult) loadResult(false);
  };
  // A preload sets just the preLoad handlers: AdLoadFail would report each retry, and
  // OnLoadSuccess calls AdLoadSuccess as well as preLoadSuccess.
  if (isPreLoad) {
    info->callBack.preLoadFail = bad;
    info->callBack.preLoadSuccess = ok;
  } else {
    info->callBack.AdLoadFail = bad;
    info->callBack.AdLoadTimeout = bad;
    info->callBack.AdLoadSuccess = ok;
  }
  AdLoader::Instance()->LoadAd(info);
}

void AdService::Show(const std::string& id, bool repeat, std::function<void()> rewardVerify, std::function<void()> show,
                     std::function<void()> click, std::function<void()> close) {
  auto info = AdLoader::Instance()->GetAdInfo(id);
  if (!info) return;
  TrackPlain(AdEventName::ad_trigger, *info);
  if (info->status == EAdStatus::LoadFail) TrackShow(*info, false, false);
  AdInfo* rec = info.get();
  auto& cb = info->callBack;
  cb.AdShow = [this, rec, show](const std::string&) {
    if (show) show();
    TrackShow(*rec, true, true);
  };
  cb.AdClicked = [this, rec, click](const std::string&) {
    if (click) click();
    TrackPlain(AdEventName::ad_click, *rec);
  };
  cb.AdDismiss = [this, info, close, repeat](const std::string&) {
    // Cleared before close() so that an advert started from close stays recorded as current.
    current = nullptr;
    if (close) close();
    if (repeat) AdLoader::Instance()->LoadAd(info);
    TrackPlain(AdEventName::ad_close, *info);
  };
  cb.RewardVerify = [this, rec, rewardVerify](const std::string&) {
    if (rewardVerify) rewardVerify();
    TrackPlain(AdEventName::ad_video_complete, *rec);
  };
  current = info;
  AdShower::Instance()->ShowAd(id);
}

void AdService::CloseFeedAd(const std::string& id) {
  auto info = AdLoader::Instance()->GetAdInfo(id);
  // A second call does nothing, since the first leaves the status at None.
  if (!info || info->status != EAdStatus::Showing) return;
  if (info->callBack.AdDismiss) info->callBack.AdDismiss(id);
  AdManagerNative::Instance()->RemveFeedView(id);
  info->status = EAdStatus::None;
  TrackPlain(AdEventName::ad_close, *info);
}

std::optional<AdSpokesman> AdService::GetAdInfo(const std::string& id) const {
  auto info = AdLoader::Instance()->GetAdInfo(id);
  // An unknown id gives nullopt; a known one gives a copy that does not follow later changes.
  if (!info) return std::nullopt;
  return AdSpokesman::Of(*info);
}

std::optional<AdSpokesman> AdService::GetCurrentAdInfo() const {
  if (!current) return std::nullopt;
  return AdSpokesman::Of(*current);
}
