/*
 * Declares the proxies that receive login and withdrawal answers. The two login proxies share a
 * base that does the parsing and storing, and each adds just its Java interface, its login type
 * number and its handlers. The withdrawal proxy derives from SdkProxy directly because it stores
 * nothing.
 */
#pragma once
#include <functional>

#include "game/sdk/ESdkLoginCode.h"
#include "game/sdk/SdkProxy.h"
#include "game/sdk/SdkRecords.h"

// Shared work of the guest and WeChat login answers: the record is stored, then the handler runs.
class LoginCallBackBase : public SdkProxy {
 protected:
  LoginCallBackBase(const char* iface, int loginType);
  // Called after the record has been stored, on the main thread, as is Failed.
  virtual void Succeeded(const TouristLoginJsonData& data) = 0;
  virtual void Failed(ELoginFailStatus status) = 0;

 private:
  void StoreLogin(const TouristLoginJsonData& data) const;
  // 1 for the guest login and 2 for WeChat; it is written into the stored record.
  int loginType_;
};

class TouristLoginCallBack : public LoginCallBackBase {
 public:
  TouristLoginCallBack(std::function<void(const TouristLoginJsonData&)> successCallback,
                       std::function<void(ELoginFailStatus)> failCallback);
  // Read when the answer arrives, not when the proxy is built, so a handler replaced before then
  // is the one that runs.
  std::function<void(const TouristLoginJsonData&)> successCallback;
  std::function<void(ELoginFailStatus)> failCallback;

 protected:
  void Succeeded(const TouristLoginJsonData& d) override { InvokeIf(successCallback, d); }
  void Failed(ELoginFailStatus s) override { InvokeIf(failCallback, s); }
};

class WXCallBack : public LoginCallBackBase {
 public:
  WXCallBack(std::function<void(const TouristLoginJsonData&)> onSuccessCallBack,
             std::function<void(ELoginFailStatus)> onFailCallBack);
  std::function<void(const TouristLoginJsonData&)> onSuccessCallBack;
  std::function<void(ELoginFailStatus)> onFailCallBack;

 protected:
  void Succeeded(const TouristLoginJsonData& d) override { InvokeIf(onSuccessCallBack, d); }
  void Failed(ELoginFailStatus s) override { InvokeIf(onFailCallBack, s); }
};

// WeChat withdrawal answers; success carries the record, or nothing when "data" is empty.
class VchatWithdrawalCallBack : public SdkProxy {
 public:
  VchatWithdrawalCallBack(std::function<void(const WithdrawSuccessInfo*)> onSuccessCallBack,
                          std::function<void(const std::string& message, const std::string& status)> onFailCallBack);
  // The pointer may be null and is valid only during the call.
  std::function<void(const WithdrawSuccessInfo*)> onSuccessCallBack;
  std::function<void(const std::string&, const std::string&)> onFailCallBack;
};
