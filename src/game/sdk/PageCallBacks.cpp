/*
 * Connects the Java callbacks of the help, about, phone binding, account cancellation, agreement
 * and identity requests to C++ handlers. Each constructor first stores its handlers, then
 * registers them under the Java method names. Most answers are passed straight to the main thread;
 * account cancellation logs on the calling thread first. The method names are matched as text, so
 * their spelling must stay equal to the Java side.
 */
#include "game/sdk/PageCallBacks.h"

#include "game/sdk/SdkJavaNames.h"
#include "game/sdk/SdkLog.h"

HelpCompleteCallBack::HelpCompleteCallBack(std::function<void()> s, std::function<void()> f)
    : SdkProxy("com.example.help.callback.HelpCompleteCallBack"),
      HelpSuccessCallBack(std::move(s)),
      HelpFailCallBack(std::move(f)) {
  // Registers the member's address, not a copy, so the handler must stay in place for as long as
  // an answer can arrive.
  OnMainCall("HelpSuccess", &HelpSuccessCallBack);
  OnMainCall("HelpFail", &HelpFailCallBack);
}

AboutUsCompleteCallBack::AboutUsCompleteCallBack(std::function<void()> s, std::function<void()> f)
    : SdkProxy("com.example.aboutus.callback.AboutUsCompleteCallBack"),
      AboutUsSuccessCallBack(std::move(s)),
      AboutUsFailCallBack(std::move(f)) {
  OnMainCall("AboutUsSuccess", &AboutUsSuccessCallBack);
  OnMainCall("AboutUsFail", &AboutUsFailCallBack);
}

BindPhoneCompleteCallBack::BindPhoneCompleteCallBack(std::function<void()> s, std::function<void()> f)
    : SdkProxy("com.example.bindphone.callback.BindPhoneCompleteCallBack"),
      BindPhoneSuccessCallBack(std::move(s)),
      BindPhoneFailCallBack(std::move(f)) {
  OnMainCall("BindPhoneSuccess", &BindPhoneSuccessCallBack);
  OnMainCall("BindPhoneFail", &BindPhoneFailCallBack);
}

CancleAccountCompleteCallBack::CancleAccountCompleteCallBack(std::function<void()> s, std::function<void()> f)
    : SdkProxy("com.example.cancleaccount.callback.CancleAccountCompleteCallBack"),
      CancleAccountSuccessCallBack(std::move(s)),
      CancleAccountFailCallBack(std::move(f)) {
  // Registered with On so that the message is logged as soon as the answer comes, even if the main
  // thread is slow to run the queued handler.
  On("CancleAccountSuccess", [this](const eng::JavaArgs&) {
    sdklog::Message(" CancleAccountSuccess!  ");
    // self holds the proxy until the task has run; without it, this could dangle once Java lets go
    // of the proxy.
    PushMainThreadTask([self = shared_from_this(), this] { InvokeIf(CancleAccountSuccessCallBack); });
    return eng::JavaValue{};
  });
  On("CancleAccountFail", [this](const eng::JavaArgs&) {
    sdklog::Message(" CancleAccountFail!  ");
    PushMainThreadTask([self = shared_from_this(), this] { InvokeIf(CancleAccountFailCallBack); });
    return eng::JavaValue{};
  });
}

NotificationCallBack::NotificationCallBack(std::function<void(const eng::JavaObject&)> s,
                                           std::function<void(const eng::JavaObject&)> f)
    : SdkProxy("com.example.notification.callback.NotificationCallBack"),
      successCallBack(std::move(s)),
      failCallBack(std::move(f)) {
  OnMain("onSuccess", [this](const eng::JavaArgs& a) { InvokeIf(successCallBack, a.Object(0)); });
  OnMain("onFail", [this](const eng::JavaArgs& a) { InvokeIf(failCallBack, a.Object(0)); });
}

ShuziNativeListener::ShuziNativeListener(std::function<void(const std::string&)> cb)
    : SdkProxy(sdkjava::kVendorListener), callback(std::move(cb)) {
  // Only the first argument, the text, is handed on.
  OnMain("handler", [this](const eng::JavaArgs& a) { InvokeIf(callback, a.Text(0)); });
}
