#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/sdk/AdInfo.h"
#include "game/sdk/SdkProxy.h"

// Proxy of the host app's advert callback: each answer runs its handler on the main thread.
class AdCallBack : public SdkProxy {
 public:
  using Handler = std::function<void(const std::string&)>;
  AdCallBack(Handler adClicked, Handler adShow, Handler adDismiss, Handler adLoadTimeout, Handler adLoadFail,
             Handler adLoadSuccess, Handler rewardVerify, Handler adShowFail);
  Handler AdClicked, AdShow, AdDismiss, AdLoadTimeout, AdLoadFail, AdLoadSuccess, RewardVerify, AdShowFail;
};

// The callback of one load of one placement: keeps the record up to date, then tells the game.
class AdCallBackEx : public AdCallBack {
 public:
  explicit AdCallBackEx(std::shared_ptr<AdInfo> info);
  std::shared_ptr<AdInfo> adInfo;

 private:
  void OnLoadSuccess(const std::string& id);
  void OnLoadFailed(const std::string& id, EAdStatus state, const char* logLine);
};

// The SDK's own advert callback; nothing in the game uses it.
class NorvRiskControlSystemAdCallBack : public SdkProxy {
 public:
  using ObjHandler = std::function<void(const eng::JavaObject&)>;
  using Plain = std::function<void()>;
  NorvRiskControlSystemAdCallBack(Plain onAdClicked, ObjHandler onAdShow, ObjHandler onAdShowFail,
                                  std::function<void(const std::string&)> onAdDismiss, Plain onAdLoadTimeout,
                                  ObjHandler onAdLoadFail, Plain onAdLoadSuccess, ObjHandler onRewardVerify);
  Plain onAdClickedCallback;
  ObjHandler onAdShowCallback, onAdShowFailCallback;
  std::function<void(const std::string&)> onAdDismissCallback;
  Plain onAdLoadTimeoutCallback;
  ObjHandler onAdLoadFailCallback;
  Plain onAdLoadSuccessCallback;
  ObjHandler onRewardVerifyCallback;
};
