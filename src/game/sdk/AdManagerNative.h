#pragma once
#include <memory>
#include <string>

#include "engine/java/JavaClass.h"
#include "game/core/SingletonTemplate.h"

class AdCallBack;

// The host app's advert manager. Loads are refused here, as failures, while adverts are disabled.
class AdManagerNative : public SingletonTemplate<AdManagerNative> {
 public:
  void SplashAdLoad(const std::string& adId, const std::string& adCodeId, const std::string& json,
                    std::shared_ptr<AdCallBack> adCallBack);
  void RewardAdLoad(const std::string& adId, const std::string& json, std::shared_ptr<AdCallBack> adCallBack);
  void InterstitialAdLoad(const std::string& adId, const std::string& json, std::shared_ptr<AdCallBack> adCallBack);
  void FeedAdLoad(const std::string& adId, const std::string& json, int w, int h,
                  std::shared_ptr<AdCallBack> adCallBack);
  void SplashAdShow(const std::string& adId);
  void RewardAdShow(const std::string& adId);
  void InterstitialAdShow(const std::string& adId);
  void FeedAdShow(const std::string& adId, int x, int y, int w, int h);
  void RemveFeedView(const std::string& adId);

  eng::JavaObject AdManager;

 private:
  friend class SingletonTemplate<AdManagerNative>;
  AdManagerNative();
  // False (after failing the load through the callback) when adverts are disabled.
  bool AdsEnabled(const std::string& adId, const std::shared_ptr<AdCallBack>& cb);
};
