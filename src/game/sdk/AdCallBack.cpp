/*
 * Carries advert answers from Java to the game in two steps. AdCallBack registers one Java method
 * name per handler field, and AdCallBackEx fills those fields with lambdas that update the shared
 * AdInfo record and then call the handlers in its callBack. The record's status is written before
 * the handler runs, since handlers call back into AdLoader and AdShower, which decide by that
 * status. A failed preload also starts its own retry from here.
 */
#include "game/sdk/AdCallBack.h"

#include <sstream>

#include "game/sdk/AdLoader.h"
#include "game/sdk/FunctionAnalysis.h"
#include "game/sdk/SdkJavaNames.h"
#include "game/sdk/SdkLog.h"
#include "game/sdk/SdkMain.h"

AdCallBack::AdCallBack(Handler adClicked, Handler adShow, Handler adDismiss, Handler adLoadTimeout, Handler adLoadFail,
                       Handler adLoadSuccess, Handler rewardVerify, Handler adShowFail)
    : SdkProxy(sdkjava::kAdCallBackEx),
      AdClicked(std::move(adClicked)),
      AdShow(std::move(adShow)),
      AdDismiss(std::move(adDismiss)),
      AdLoadTimeout(std::move(adLoadTimeout)),
      AdLoadFail(std::move(adLoadFail)),
      AdLoadSuccess(std::move(adLoadSuccess)),
      RewardVerify(std::move(rewardVerify)),
      AdShowFail(std::move(adShowFail)) {
  // Member pointers rather than handler values are registered, so each answer reads the field as
  // it stands at that moment. AdCallBackEx depends on this: it passes nullptr for all eight
  // handlers and assigns the fields after this constructor has run.
  const std::pair<const char*, Handler AdCallBack::*> kMethods[] = {
      {"onAdClicked", &AdCallBack::AdClicked},       {"onAdShow", &AdCallBack::AdShow},
      {"onAdDismiss", &AdCallBack::AdDismiss},       {"onAdLoadTimeout", &AdCallBack::AdLoadTimeout},
      {"onAdLoadFail", &AdCallBack::AdLoadFail},     {"onAdLoadSuccess", &AdCallBack::AdLoadSuccess},
      {"onRewardVerify", &AdCallBack::RewardVerify}, {"onAdShowFail", &AdCallBack::AdShowFail},
  };
  // The lambda copies the member pointer, since kMethods ends with the constructor.
  for (const auto& [name, field] : kMethods)
    OnMain(name, [this, field = field](const eng::JavaArgs& a) { InvokeIf(this->*field, a.Text(0)); });
}

namespace {
std::string Seconds() {
  std::ostringstream s;
  s << FunctionAnalysis::Now();
  return s.str();
}
}  // namespace

AdCallBackEx::AdCallBackEx(std::shared_ptr<AdInfo> info)
    : AdCallBack(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), adInfo(std::move(info)) {
  // These lambdas hold a plain this, so the object has to stay alive and in place while answers
  // can arrive.
  AdLoadSuccess = [this](const std::string& id) { OnLoadSuccess(id); };
  AdLoadFail = [this](const std::string& id) { OnLoadFailed(id, EAdStatus::LoadFail, " OnAdLoadFail :"); };
  AdLoadTimeout = [this](const std::string& id) { OnLoadFailed(id, EAdStatus::LoadTimeOut, " OnAdLoadTimeout :"); };
  AdShow = [this](const std::string& id) {
    adInfo->status = EAdStatus::Showing;
    adInfo->eventInfo.playTime = std::chrono::system_clock::now();
    InvokeIf(adInfo->callBack.AdShow, id);
  };
  AdDismiss = [this](const std::string& id) {
    // Close is set before the handler because a repeating AdService::Show reloads from AdDismiss,
    // and LoadAd returns early while the status is still Showing.
    adInfo->status = EAdStatus::Close;
    adInfo->eventInfo.closeTime = std::chrono::system_clock::now();
    InvokeIf(adInfo->callBack.AdDismiss, id);
  };
  RewardVerify = [this](const std::string& id) {
    adInfo->isRewarded = true;
    InvokeIf(adInfo->callBack.RewardVerify, id);
  };
  AdClicked = [this](const std::string& id) { InvokeIf(adInfo->callBack.AdClicked, id); };
  AdShowFail = [this](const std::string& id) { InvokeIf(adInfo->callBack.AdShowFail, id); };
}

void AdCallBackEx::OnLoadSuccess(const std::string& id) {
  adInfo->isRewarded = false;
  adInfo->loadFailCount = 0;
  // Loaded must be set before AdLoadSuccess runs: AdService::LoadAndShow shows the advert from
  // that handler, and ShowAd ignores a record that is not Loaded.
  adInfo->status = EAdStatus::Loaded;
  InvokeIf(adInfo->callBack.AdLoadSuccess, id);
  adInfo->eventInfo.loadTime = std::chrono::system_clock::now();
  if (adInfo->isPreLoad) InvokeIf(adInfo->callBack.preLoadSuccess, id);
  sdklog::Message(" OnAdLoadSuccess :" + Seconds());
}

void AdCallBackEx::OnLoadFailed(const std::string& id, EAdStatus state, const char* logLine) {
  adInfo->loadFailCount++;
  adInfo->status = state;
  InvokeIf(state == EAdStatus::LoadFail ? adInfo->callBack.AdLoadFail : adInfo->callBack.AdLoadTimeout, id);
  if (adInfo->isPreLoad) {
    // With MaxLoad 3 the first and second failures (1 < 3, 2 < 3) load again and the third calls
    // preLoadFail. The count goes back to 0 only on a successful load, so a later attempt that
    // fails reports at once.
    if (adInfo->loadFailCount < SdkMain::Instance()->sdkConfig.MaxLoad)
      AdLoader::Instance()->LoadAd(adInfo);
    else
      InvokeIf(adInfo->callBack.preLoadFail, id);
  }
  sdklog::Message(logLine + Seconds());
}

NorvRiskControlSystemAdCallBack::NorvRiskControlSystemAdCallBack(Plain onAdClicked, ObjHandler onAdShow,
                                                                 ObjHandler onAdShowFail,
                                                                 std::function<void(const std::string&)> onAdDismiss,
                                                                 Plain onAdLoadTimeout, ObjHandler onAdLoadFail,
                                                                 Plain onAdLoadSuccess, ObjHandler onRewardVerify)
    : SdkProxy("com.example.callback.AdCallBack"),
      onAdClickedCallback(std::move(onAdClicked)),
      onAdShowCallback(std::move(onAdShow)),
      onAdShowFailCallback(std::move(onAdShowFail)),
      onAdDismissCallback(std::move(onAdDismiss)),
      onAdLoadTimeoutCallback(std::move(onAdLoadTimeout)),
      onAdLoadFailCallback(std::move(onAdLoadFail)),
      onAdLoadSuccessCallback(std::move(onAdLoadSuccess)),
      onRewardVerifyCallback(std::move(onRewardVerify)) {
  OnMainCall("onAdClicked", &onAdClickedCallback);
  // These answers hand over the first Java argument as an object, whereas AdCallBack passes it as
  // text.
  OnMain("onAdShow", [this](const eng::JavaArgs& a) { InvokeIf(onAdShowCallback, a.Object(0)); });
  OnMain("onAdShowFail", [this](const eng::JavaArgs& a) { InvokeIf(onAdShowFailCallback, a.Object(0)); });
  On("onAdDismiss", [](const eng::JavaArgs& a) {
    sdklog::Message("onAdDismiss : " + a.Text(0));
    return eng::JavaValue{};
  });
  OnMainCall("onAdLoadTimeout", &onAdLoadTimeoutCallback);
  OnMain("onAdLoadFail", [this](const eng::JavaArgs& a) { InvokeIf(onAdLoadFailCallback, a.Object(0)); });
  OnMainCall("onAdLoadSuccess", &onAdLoadSuccessCallback);
  OnMain("onRewardVerify", [this](const eng::JavaArgs& a) { InvokeIf(onRewardVerifyCallback, a.Object(0)); });
}
