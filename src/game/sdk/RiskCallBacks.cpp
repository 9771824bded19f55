/*
 * Receives the answers to SDK init, risk-control init, device check, real-name check and
 * anti-addiction, and runs the matching handlers on the main thread. Two answers also change
 * shared state: success of the risk-control init opens the guarded calls of NorvRNative, and a
 * passed real-name check updates the stored record. In both cases the state is changed before the
 * handler runs, so the handler can rely on it.
 */
#include "game/sdk/RiskCallBacks.h"

#include "game/sdk/SdkLocalCacal.h"
#include "game/sdk/SdkMain.h"

NorvRiskControlSystemInitCallBack::NorvRiskControlSystemInitCallBack(
    std::function<void(const std::string&, bool)> success, std::function<void()> fail,
    std::function<void(const std::string&)> oaid)
    : SdkProxy("com.example.callback.InitCallBack"),
      NorvRiskControlSystemSuccessCallBack(std::move(success)),
      NorvRiskControlSystemFailCallBack(std::move(fail)),
      NorvRiskControlSystemInitOaidCallBack(std::move(oaid)) {
  // The identifier has its own callback, separate from success and failure, so its handler must
  // not assume that init has finished.
  OnMain("onInitOaid", [this](const eng::JavaArgs& a) { InvokeIf(NorvRiskControlSystemInitOaidCallBack, a.Text(0)); });
  OnMain("onInitSuccess",
         [this](const eng::JavaArgs& a) { InvokeIf(NorvRiskControlSystemSuccessCallBack, a.Text(0), a.Flag(1)); });
  OnMainCall("onInitFail", &NorvRiskControlSystemFailCallBack);
}

NorvRiskControlSystemCompleteCallBack::NorvRiskControlSystemCompleteCallBack(std::function<void()> success,
                                                                             std::function<void()> fail)
    : SdkProxy("com.example.NorvRiskControlSystem.callback.NorvRiskControlSystemCompleteCallBack"),
      NorvRiskControlSystemSuccessCallBack(std::move(success)),
      NorvRiskControlSystemFailCallBack(std::move(fail)) {
  On("NorvRiskControlSystemSuccess", [this](const eng::JavaArgs&) {
    // Set at once, on the SDK thread: a guarded call queued after this answer must pass.
    SdkMain::Instance()->isInitOk.store(true);
    // Only the handler waits for the main thread. self keeps the proxy alive until then, as the
    // SDK may drop its own reference after this call.
    PushMainThreadTask([self = shared_from_this(), this] { InvokeIf(NorvRiskControlSystemSuccessCallBack); });
    return eng::JavaValue{};
  });
  // A failure leaves isInitOk as it was; the guard is not touched here.
  OnMainCall("NorvRiskControlSystemFail", &NorvRiskControlSystemFailCallBack);
}

EquipmentControlCallBack::EquipmentControlCallBack(std::function<void()> allow, std::function<void()> refuse)
    : SdkProxy("com.example.NorvRiskControlSystem.callback.EquipmentControlCallBack"),
      allowLoginCallBack(std::move(allow)),
      refuseLoginCallBack(std::move(refuse)) {
  // The verdict is given by which method Java calls, with no arguments to read.
  OnMainCall("allowLogin", &allowLoginCallBack);
  OnMainCall("refuseLogin", &refuseLoginCallBack);
}

AuthenticationCompleteCallBack::AuthenticationCompleteCallBack(std::function<void(int)> success,
                                                               std::function<void()> fail, std::function<void()> cancel,
                                                               std::function<void()> close)
    : SdkProxy("com.example.realnameauthentication.callback.AuthenticationCompleteCallBack"),
      AuthenticationSuccessCallBack(std::move(success)),
      AuthenticationFailCallBack(std::move(fail)),
      AuthenticationCancleCallBack(std::move(cancel)),
      AuthenticationCloseCallBack(std::move(close)) {
  OnMain("AuthenticationSuccess", [this](const eng::JavaArgs& a) {
    // The number is used twice: as a yes or no for the record and unchanged for the handler.
    int result = a.Int(0);
    SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
    // Any positive result counts as adult: 1 stores true, while 0 and -1 store false. This
    // replaces the value that the login stored.
    r.whether_asult = result > 0;
    // Saved before the handler runs, so code there that reads the record finds the new value.
    SdkLocalCacal::Instance()->SetSdkData(r);
    InvokeIf(AuthenticationSuccessCallBack, result);
  });
  // Failing, cancelling and closing are reported separately, and none of them changes the stored
  // adult flag.
  OnMainCall("AuthenticationFail", &AuthenticationFailCallBack);
  OnMainCall("AuthenticationCancle", &AuthenticationCancleCallBack);
  OnMainCall("AuthenticationClose", &AuthenticationCloseCallBack);
}

AntiAddictionCompleteCallBack::AntiAddictionCompleteCallBack(std::function<void()> initSuccess,
                                                             std::function<void()> initFail,
                                                             std::function<void()> forcedOffline)
    : SdkProxy("com.example.antiaddiction.callback.AntiAddictionCompleteCallBack"),
      AntiAddictionInitSuccessCallBack(std::move(initSuccess)),
      AntiAddictionInitFailCallBack(std::move(initFail)),
      AntiAddictionForcedOfflineCallBack(std::move(forcedOffline)) {
  OnMainCall("AntiAddictionInitSuccess", &AntiAddictionInitSuccessCallBack);
  OnMainCall("AntiAddictionInitFail", &AntiAddictionInitFailCallBack);
  // Kept apart from the two init results, so the handler for being forced offline can act without
  // being mistaken for a failed init.
  OnMainCall("AntiAddictionForcedOffline", &AntiAddictionForcedOfflineCallBack);
}
