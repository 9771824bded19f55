/*
 * Turns the Java answers to login and withdrawal requests into typed C++ callbacks. A successful
 * login is parsed from the "data" text, merged into the stored SDK record and only then handed to
 * the subclass's handler. A failed login is reduced to a status class. Withdrawal answers follow
 * the same route but leave the stored record alone.
 */
#include "game/sdk/LoginCallBacks.h"

#include <memory>

#include "game/sdk/SdkLocalCacal.h"
#include "game/sdk/SdkMain.h"

LoginCallBackBase::LoginCallBackBase(const char* iface, int loginType) : SdkProxy(iface), loginType_(loginType) {
  // The answer object is read on the main thread; only the failure status is read here.
  OnMain("onSuccess", [this](const eng::JavaArgs& a) {
    std::string text = a.Object(0).Call<std::string>("getString", "data");
    auto data = ParseSdkRecord<TouristLoginJsonData>(text, "TouristLoginJsonData");
    // Stored first, so a handler that reads SdkLocalCacal already sees the new login.
    StoreLogin(data);
    Succeeded(data);
  });
  On("onFail", [this](const eng::JavaArgs& a) {
    // Read without throwing: an answer without a status is still a failure the login must hear of
    // (an unknown status), not an error lost on the Java thread.
    std::string status = a.Object(0).Call<std::string>("optString", "status");
    // The queued task outlives this Java call, so self keeps the proxy alive until Failed has run.
    // This requires the proxy to be owned by a shared_ptr.
    auto self = shared_from_this();
    PushMainThreadTask([this, self, status] { Failed(SdkMain::analysisErroCode(status)); });
    return eng::JavaValue{};
  });
}

void LoginCallBackBase::StoreLogin(const TouristLoginJsonData& d) const {
  // Starts from the current record so that fields a login does not carry keep their values.
  SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
  r.loginType = loginType_;
  r.id = d.id;
  r.access_token = d.access_token;
  r.main_product_id = d.main_product_id;
  r.headimgurl = d.headimgurl;
  r.main_product_name = d.main_product_name;
  r.nickname = d.nickname;
  r.product_id = d.product_id;
  r.product_name = d.product_name;
  r.real_name_authenticated = d.real_name_authenticated;
  r.whether_asult = d.whether_asult;
  r.version = d.version;
  // Set for a WeChat login only; a guest login leaves an earlier true in place.
  if (loginType_ == 2) r.wxLogined = true;
  SdkLocalCacal::Instance()->SetSdkData(r);
}

TouristLoginCallBack::TouristLoginCallBack(std::function<void(const TouristLoginJsonData&)> s,
                                           std::function<void(ELoginFailStatus)> f)
    : LoginCallBackBase("com.example.tourist.callback.TouristLoginCallBack", 1),
      successCallback(std::move(s)),
      failCallback(std::move(f)) {}

WXCallBack::WXCallBack(std::function<void(const TouristLoginJsonData&)> s, std::function<void(ELoginFailStatus)> f)
    : LoginCallBackBase("com.example.wxutils.callback.WXCallBack", 2),
      onSuccessCallBack(std::move(s)),
      onFailCallBack(std::move(f)) {}

VchatWithdrawalCallBack::VchatWithdrawalCallBack(std::function<void(const WithdrawSuccessInfo*)> s,
                                                 std::function<void(const std::string&, const std::string&)> f)
    : SdkProxy("com.example.wxwithdrawal.callback.VchatWithdrawalCallBack"),
      onSuccessCallBack(std::move(s)),
      onFailCallBack(std::move(f)) {
  OnMain("onSuccess", [this](const eng::JavaArgs& a) {
    std::string text = a.Object(0).Call<std::string>("getString", "data");
    if (text.empty()) {
      // Null tells the handler that the withdrawal succeeded without a record.
      InvokeIf(onSuccessCallBack, nullptr);
      return;
    }
    auto info = ParseSdkRecord<WithdrawSuccessInfo>(text, "WithdrawSuccessInfo");
    // info lives on this stack frame, so the handler must copy whatever it wants to keep.
    InvokeIf(onSuccessCallBack, &info);
  });
  OnMain("onFail", [this](const eng::JavaArgs& a) {
    eng::JavaObject r = a.Object(0);
    // optString gives an empty string for a missing key, so an incomplete failure answer still
    // reaches the handler.
    std::string message = r.Call<std::string>("optString", "message");
    std::string status = r.Call<std::string>("optString", "status");
    InvokeIf(onFailCallBack, message, status);
  });
}
