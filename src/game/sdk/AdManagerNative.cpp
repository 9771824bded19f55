/*
 * Forwards each load and show to the Java advert manager obtained once through its getInstance.
 * Loads first pass AdsEnabled, which answers a refused load through the same callback that Java
 * would use, so callers handle one failure path. Calls go by method name, with arguments in the
 * order the Java side takes them.
 */
#include "game/sdk/AdManagerNative.h"

#include "game/sdk/Activity.h"
#include "game/sdk/AdCallBack.h"
#include "game/sdk/SdkJavaNames.h"
#include "game/sdk/SdkLog.h"
#include "game/sdk/SdkMain.h"

AdManagerNative::AdManagerNative()
    : AdManager(eng::JavaClass(sdkjava::kAdManager).CallStaticObject("getInstance", sdkjava::kAdManager)) {
  sdklog::Message("AdManager :" + AdManager.ToString());
}

// With AdEnable off, the placement id travels as argument 0, which AdCallBack reads with Text(0),
// so an AdCallBackEx record becomes LoadFail and a preload retries up to MaxLoad. A null cb gets
// no answer, and the load is still dropped.
bool AdManagerNative::AdsEnabled(const std::string& adId, const std::shared_ptr<AdCallBack>& cb) {
  if (SdkMain::Instance()->sdkConfig.AdEnable) return true;
  // Answer like the Java side would: the failure reaches the game through the task queue.
  if (cb) cb->Invoke("onAdLoadFail", eng::JavaArgs({eng::JavaValue{adId}}));
  return false;
}

void AdManagerNative::SplashAdLoad(const std::string& adId, const std::string& adCodeId, const std::string& json,
                                   std::shared_ptr<AdCallBack> cb) {
  if (!AdsEnabled(adId, cb)) return;
  AdManager.Call("SplashAdLoad", adId, adCodeId, json, Activity::Instance()->context, cb);
}

void AdManagerNative::RewardAdLoad(const std::string& adId, const std::string& json, std::shared_ptr<AdCallBack> cb) {
  if (!AdsEnabled(adId, cb)) return;
  AdManager.Call("RewardAdLoad", adId, json, Activity::Instance()->context, cb);
}

void AdManagerNative::InterstitialAdLoad(const std::string& adId, const std::string& json,
                                         std::shared_ptr<AdCallBack> cb) {
  if (!AdsEnabled(adId, cb)) return;
  AdManager.Call("InterstitialAdLoad", adId, json, Activity::Instance()->context, cb);
}

void AdManagerNative::FeedAdLoad(const std::string& adId, const std::string& json, int w, int h,
                                 std::shared_ptr<AdCallBack> cb) {
  if (!AdsEnabled(adId, cb)) return;
  AdManager.Call("FeedAdLoad", adId, json, w, h, Activity::Instance()->context, cb);
}

// No AdEnable check here or in the other shows: AdShower::ShowAd calls them for Loaded records.
void AdManagerNative::SplashAdShow(const std::string& adId) {
  AdManager.Call("SplashAdShow", adId, Activity::Instance()->context);
}

void AdManagerNative::RewardAdShow(const std::string& adId) { AdManager.Call("RewardAdShow", adId); }

void AdManagerNative::InterstitialAdShow(const std::string& adId) { AdManager.Call("InterstitialAdShow", adId); }

void AdManagerNative::FeedAdShow(const std::string& adId, int x, int y, int w, int h) {
  AdManager.Call("FeedAdShow", adId, Activity::Instance()->context, x, y, w, h);
}

// The string is the name looked up in Java, so it must keep this spelling.
void AdManagerNative::RemveFeedView(const std::string& adId) {
  AdManager.Call("RemveFeedView", adId, Activity::Instance()->context);
}
