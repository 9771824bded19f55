/*
 * Each class pairs one Java callback interface with public std::function members that run when the
 * answer arrives. Create them through a shared_ptr, since the requests take one and queued answers
 * may need to extend the proxy's life.
 */
#pragma once
// Proxies of the SDK's own pages, the agreement addresses and the device-identity vendor.
#include <functional>
#include <string>

#include "game/sdk/SdkProxy.h"

class HelpCompleteCallBack : public SdkProxy {
 public:
  HelpCompleteCallBack(std::function<void()> success, std::function<void()> fail);
  // The result carries no data; which of the two handlers runs is the whole answer.
  std::function<void()> HelpSuccessCallBack;
  std::function<void()> HelpFailCallBack;
};

class AboutUsCompleteCallBack : public SdkProxy {
 public:
  AboutUsCompleteCallBack(std::function<void()> success, std::function<void()> fail);
  std::function<void()> AboutUsSuccessCallBack;
  std::function<void()> AboutUsFailCallBack;
};

class BindPhoneCompleteCallBack : public SdkProxy {
 public:
  BindPhoneCompleteCallBack(std::function<void()> success, std::function<void()> fail);
  std::function<void()> BindPhoneSuccessCallBack;
  std::function<void()> BindPhoneFailCallBack;
};

class CancleAccountCompleteCallBack : public SdkProxy {
 public:
  CancleAccountCompleteCallBack(std::function<void()> success, std::function<void()> fail);
  // Runs later than the stored WeChat flag is cleared, because NorvRNative clears that when it
  // sends the request.
  std::function<void()> CancleAccountSuccessCallBack;
  std::function<void()> CancleAccountFailCallBack;
};

// The answer object (a map-like object on success) is passed on as it came.
class NotificationCallBack : public SdkProxy {
 public:
  NotificationCallBack(std::function<void(const eng::JavaObject&)> success,
                       std::function<void(const eng::JavaObject&)> fail);
  std::function<void(const eng::JavaObject&)> successCallBack;
  std::function<void(const eng::JavaObject&)> failCallBack;
};

class ShuziNativeListener : public SdkProxy {
 public:
  explicit ShuziNativeListener(std::function<void(const std::string&)> callback);
  // Receives the vendor's text for the getQueryID overload that takes a listener.
  std::function<void(const std::string&)> callback;
};
