/*
 * Forwards each SDK request to one Java centre object, adding the context, product id, flags and
 * stored user data that the Java method expects. Arguments are checked first; a rejected call is
 * logged and returns without touching its callback, so the caller gets no answer through it. Some
 * calls also need the risk-control init to have succeeded, which RequiresInit reads from SdkMain
 * and the init callback sets. Accepted calls return at once as far as this class is concerned, and
 * their results arrive through the callback proxy.
 */
#include "game/sdk/NorvRNative.h"

#include "game/sdk/Activity.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/PageCallBacks.h"
#include "game/sdk/RiskCallBacks.h"
#include "game/sdk/SdkJavaNames.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/sdk/SdkLog.h"
#include "game/sdk/SdkMain.h"

namespace {
// Looked up again for each call, so a context replaced in Activity is picked up by the next one.
const eng::JavaObject& Ctx() { return Activity::Instance()->context; }
const SdkMain& Main() { return *SdkMain::Instance(); }
const std::string& ProductId() { return SdkMain::Instance()->sdkConfig.product_id; }
// A bare null carries no Java type, yet the method signature needs one. This builds a null tagged
// with its class, in the slash form that JNI uses for class names.
eng::JavaNull NullOf(const char* type) { return eng::JavaNull{eng::jni::SlashName(type)}; }
}  // namespace

// The centre is fetched once, when the singleton is first built, so the Java class must be
// reachable by then.
NorvRNative::NorvRNative()
    : NorvRiskControlSystemCenter(sdkjava::kCenter),
      NorvRiskControlSystemCenterInstance(
          NorvRiskControlSystemCenter.CallStaticObject("getInstance", sdkjava::kCenter)) {}

bool NorvRNative::RequiresInit() const {
  // The flag is atomic because the init answer sets it on the SDK's thread while this runs on the
  // main thread.
  if (SdkMain::Instance()->isInitOk.load()) return true;
  sdklog::Error("风控SDK初始化失败！");
  return false;
}

void NorvRNative::init3rdSdk(bool is_tkio, const std::string& adparam,
                             std::shared_ptr<NorvRiskControlSystemInitCallBack> callBack) {
  if (adparam.empty()) {
    sdklog::Error(" init3rdSdk  adparam is null");
    return;
  }
  NorvRiskControlSystemCenterInstance.Call("init3rdSdk", Ctx(), ProductId(), is_tkio, adparam, callBack);
}

// Same request with the parameters already built as a Java JSON object; here null is rejected
// rather than empty text.
void NorvRNative::init3rdSdk(bool is_tkio, const eng::JavaObject& adparam,
                             std::shared_ptr<NorvRiskControlSystemInitCallBack> callBack) {
  if (adparam.IsNull()) {
    sdklog::Error(" init3rdSdk  adparam is null");
    return;
  }
  NorvRiskControlSystemCenterInstance.Call("init3rdSdk", Ctx(), ProductId(), is_tkio, adparam.As(sdkjava::kJsonObject),
                                           callBack);
}

void NorvRNative::init(std::shared_ptr<NorvRiskControlSystemCompleteCallBack> callBack) {
  // This is the id a login has stored, so init belongs after a login; before one it passes
  // whatever id the record holds.
  std::string uid = SdkLocalCacal::Instance()->GetSdkData().id;
  NorvRiskControlSystemCenterInstance.Call("init", Ctx(), uid, callBack);
}

void NorvRNative::EngineUserDialog() {
  NorvRiskControlSystemCenterInstance.Call("EngineUserDialog", Ctx(), ProductId());
}

void NorvRNative::touristLogin(std::shared_ptr<TouristLoginCallBack> callBack) {
  // version and queryID are read from SdkMain at this moment, so they must be filled in before the
  // login is asked for.
  NorvRiskControlSystemCenterInstance.Call("touristLogin", Ctx(), ProductId(), Main().version, Main().queryID,
                                           callBack);
}

void NorvRNative::aboutUs(std::shared_ptr<AboutUsCompleteCallBack> callBack) {
  NorvRiskControlSystemCenterInstance.Call("aboutUs", Ctx(), Main().isDebug, Main().isLandscape, ProductId(), callBack);
}

void NorvRNative::antiAddiction(std::shared_ptr<AntiAddictionCompleteCallBack> callBack) {
  // While init has not succeeded the request is dropped, and neither a success nor a failure
  // handler runs.
  if (!RequiresInit()) return;
  NorvRiskControlSystemCenterInstance.Call("antiAddiction", Ctx(), Main().isDebug, Main().isLandscape, callBack);
}

void NorvRNative::authentication(const AuthenticationJsonData* jsonData,
                                 std::shared_ptr<AuthenticationCompleteCallBack> callBack) {
  if (!jsonData) {
    sdklog::Error("authentication  jsonData is null");
    return;
  }
  // The record travels as JSON text; empty text is taken as a failed conversion and is not sent.
  std::string text = rec::ToJsonText(*jsonData);
  if (text.empty()) {
    sdklog::Error("authentication jsonData is error");
    return;
  }
  // Tested after the argument checks, so a bad argument is reported as such even before init has
  // succeeded.
  if (!RequiresInit()) return;
  NorvRiskControlSystemCenterInstance.Call("authentication", Ctx(), Main().isDebug, Main().isLandscape, text, callBack);
}

void NorvRNative::authentication(const eng::JavaObject& jsonData,
                                 std::shared_ptr<AuthenticationCompleteCallBack> callBack) {
  if (jsonData.IsNull()) {
    sdklog::Error("authentication jsonData is null");
    return;
  }
  if (!RequiresInit()) return;
  NorvRiskControlSystemCenterInstance.Call("authentication", Ctx(), Main().isDebug, Main().isLandscape,
                                           jsonData.As(sdkjava::kJsonObject), callBack);
}

void NorvRNative::bindPhone(std::shared_ptr<BindPhoneCompleteCallBack> callBack) {
  if (!RequiresInit()) return;
  std::string uid = SdkLocalCacal::Instance()->GetSdkData().id;
  NorvRiskControlSystemCenterInstance.Call("bindPhone", Ctx(), Main().isDebug, Main().isLandscape, uid, callBack);
}

void NorvRNative::help(std::shared_ptr<HelpCompleteCallBack> callBack) {
  // Unlike bindPhone, which sends the same arguments, help is open before the risk-control init.
  std::string uid = SdkLocalCacal::Instance()->GetSdkData().id;
  NorvRiskControlSystemCenterInstance.Call("help", Ctx(), Main().isDebug, Main().isLandscape, uid, callBack);
}

void NorvRNative::cancleAccount(std::shared_ptr<CancleAccountCompleteCallBack> callBack) {
  // Both the id and the access token of the stored login are sent, so they have to be still in the
  // record here.
  SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
  NorvRiskControlSystemCenterInstance.Call("cancleAccount", Ctx(), Main().isDebug, Main().isLandscape, r.id,
                                           r.access_token, callBack);
  // The device forgets its WeChat login as soon as the cancellation is asked for.
  SdkDataSet after = SdkLocalCacal::Instance()->GetSdkData();
  // The record is read afresh rather than reusing r, so a change made to it during the Java call
  // is not overwritten. The id and token stay stored.
  after.wxLogined = false;
  SdkLocalCacal::Instance()->SetSdkData(after);
}

void NorvRNative::vchatLogin(std::shared_ptr<WXCallBack> callBack) {
  NorvRiskControlSystemCenterInstance.Call("vchatLogin", Ctx(), Main().sdkConfig.WxAppId, ProductId(), Main().version,
                                           Main().queryID, callBack);
}

void NorvRNative::equipmentJudgment(std::shared_ptr<EquipmentControlCallBack> callBack) {
  // The device check depends on the init, although the two login calls do not.
  if (!RequiresInit()) return;
  NorvRiskControlSystemCenterInstance.Call("equipmentJudgment", Ctx(), Main().queryID, Main().isDebug, callBack);
}

void NorvRNative::vchatWithdrawal(const std::string& request, std::shared_ptr<VchatWithdrawalCallBack> callBack) {
  if (request.empty()) {
    sdklog::Error("vchatWithdrawal var1 is null");
    return;
  }
  NorvRiskControlSystemCenterInstance.Call("vchatWithdrawal", Ctx(), request, callBack);
}

void NorvRNative::vchatWithdrawal(const WxWithdrawData* data, std::shared_ptr<VchatWithdrawalCallBack> callBack) {
  if (!data) {
    sdklog::Error("vchatWithdrawal var1 is null");
    return;
  }
  // A record that converts to empty text is caught by the string overload, which logs it and sends
  // nothing.
  vchatWithdrawal(rec::ToJsonText(*data), std::move(callBack));
}

void NorvRNative::vchatWithdrawal(const eng::JavaObject& request, std::shared_ptr<VchatWithdrawalCallBack> callBack) {
  if (request.IsNull()) {
    sdklog::Error("vchatWithdrawal var1 is null");
    return;
  }
  NorvRiskControlSystemCenterInstance.Call("vchatWithdrawal", Ctx(), request.As(sdkjava::kJsonObject), callBack);
}

void NorvRNative::SSTrack(const std::string& name, const eng::JavaObject& value) {
  if (name.empty()) {
    sdklog::Error("SSTrack name is null");
    return;
  }
  if (value.IsNull()) {
    // The null is typed as a JSON object so that the JSON form of SSTrack is called, not the one
    // taking a string.
    NorvRiskControlSystemCenterInstance.Call("SSTrack", name, NullOf(sdkjava::kJsonObject));
    return;
  }
  NorvRiskControlSystemCenterInstance.Call("SSTrack", name, value.As(sdkjava::kJsonObject));
}

void NorvRNative::SSTrack(const std::string& name, const std::string& value) {
  if (name.empty()) {
    sdklog::Error("SSTrack name is null");
    return;
  }
  // An empty value is passed on as an empty string; only the overload without a value sends null.
  NorvRiskControlSystemCenterInstance.Call("SSTrack", name, value);
}

void NorvRNative::SSTrack(const std::string& name) {
  if (name.empty()) {
    sdklog::Error("SSTrack name is null");
    return;
  }
  // Typed as a string, so an event without a value goes to the string form of the Java method.
  NorvRiskControlSystemCenterInstance.Call("SSTrack", name, NullOf("java.lang.String"));
}

void NorvRNative::getUserAgreementUrl(std::shared_ptr<NotificationCallBack> notificationCallBack) {
  NorvRiskControlSystemCenterInstance.Call("getUserAgreementUrl", Ctx(), ProductId(), notificationCallBack);
}

void NorvRNative::pass() { NorvRiskControlSystemCenterInstance.Call("pass", Ctx()); }

std::string NorvRNative::getChannel() { return NorvRiskControlSystemCenterInstance.Call<std::string>("getChannel"); }

void NorvRNative::addGold(int64_t goldCount, const std::string& source) {
  // goldCount is 64 bits wide and so matches a Java long; narrowing it would change the method
  // signature being looked up.
  NorvRiskControlSystemCenterInstance.Call("addGold", Ctx(), goldCount, source);
}
