/*
 * Keeps one AdInfo per placement id and turns load and show requests into the native call for its
 * advert type. LoadAd registers the record and sends it off with a new AdCallBackEx, whose answers
 * later move the status; ShowAd goes on only once that status is Loaded. So a load has to be
 * answered before a show has any effect.
 */
#include "game/sdk/AdLoader.h"

#include <sstream>

#include "game/sdk/AdCallBack.h"
#include "game/sdk/AdManagerNative.h"
#include "game/sdk/FunctionAnalysis.h"
#include "game/sdk/SdkLog.h"

std::shared_ptr<AdInfo> AdLoader::GetAdInfo(const std::string& id) const {
  auto it = adInfoDic.find(id);
  return it == adInfoDic.end() ? nullptr : it->second;
}

void AdLoader::LoadAd(const std::string& id) {
  if (auto info = GetAdInfo(id)) LoadAd(info);
}

void AdLoader::LoadAd(std::shared_ptr<AdInfo> info) {
  // A copy, because info may be pointed at another record two lines below.
  const std::string id = info->adParam.mPlacementId;
  // The first record registered for an id wins; the handlers and settings of a different one
  // passed later are not used.
  if (auto registered = GetAdInfo(id))
    info = registered;
  else
    adInfoDic[id] = info;
  if (info->status == EAdStatus::Loaded || info->status == EAdStatus::Showing) return;
  // Retries count too, as do loads that AdManagerNative refuses.
  info->eventInfo.loadCount++;
  std::ostringstream now;
  now << FunctionAnalysis::Now();
  auto cb = std::make_shared<AdCallBackEx>(info);
  auto& native = *AdManagerNative::Instance();
  const std::string json = info->adParam.ToJson();
  switch (info->adType) {
    case EAdType::Splash:
      sdklog::Message("SplashAdLoad item :" + now.str());
      native.SplashAdLoad(id, info->adParam.ad_code_id, json, cb);
      break;
    case EAdType::Reward:
      sdklog::Message("RewardAdLoad item :" + now.str());
      native.RewardAdLoad(id, json, cb);
      break;
    case EAdType::Feed:
      sdklog::Message("FeedAdLoad item :" + now.str());
      native.FeedAdLoad(id, json, info->adParam.viewSize.width, info->adParam.viewSize.height, cb);
      break;
    case EAdType::Interstitial:
      sdklog::Message("InterstitialAdLoad item :" + now.str());
      native.InterstitialAdLoad(id, json, cb);
      break;
  }
}

void AdShower::ShowAd(const std::string& id) {
  auto info = AdLoader::Instance()->GetAdInfo(id);
  if (!info) {
    sdklog::Error("ShowAd: placement " + id + " is not registered");
    return;
  }
  sdklog::Message("ShowAd ad:" + info->adParam.mPlacementId);
  if (info->status != EAdStatus::Loaded) return;
  // Counted when the show is requested, before Java has confirmed it.
  info->eventInfo.showCount++;
  auto& native = *AdManagerNative::Instance();
  const auto& v = info->adParam.viewSize;
  switch (info->adType) {
    case EAdType::Splash:
      sdklog::Message("Splash ad:" + id);
      native.SplashAdShow(id);
      break;
    case EAdType::Reward:
      native.RewardAdShow(id);
      break;
    case EAdType::Feed:
      native.FeedAdShow(id, v.x, v.y, v.width, v.height);
      break;
    case EAdType::Interstitial:
      native.InterstitialAdShow(id);
      break;
  }
}
