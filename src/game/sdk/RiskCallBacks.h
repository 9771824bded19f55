/*
 * Declares proxies that carry SDK answers to the game as std::function handlers kept in public
 * fields. SdkProxy queues the work for the main thread, and the queued task holds the proxy
 * through shared_from_this, so a proxy has to be owned by a shared_ptr, as with std::make_shared.
 */
#pragma once
// Proxies of partner-SDK init, risk-control init, device check, real-name check and anti-addiction.
#include <functional>
#include <string>

#include "game/sdk/SdkProxy.h"

class NorvRiskControlSystemInitCallBack : public SdkProxy {
 public:
  NorvRiskControlSystemInitCallBack(std::function<void(const std::string& queryId, bool isOpenPage)> success,
                                    std::function<void()> fail, std::function<void(const std::string& oaid)> oaid);
  // SdkMain stores the first argument as queryID and ignores the flag.
  std::function<void(const std::string&, bool)> NorvRiskControlSystemSuccessCallBack;
  std::function<void()> NorvRiskControlSystemFailCallBack;
  // May be empty: SdkMain::NorvRLogin passes null here.
  std::function<void(const std::string&)> NorvRiskControlSystemInitOaidCallBack;
};

// Unlike the init proxy above, success carries no data; SdkMain goes on with AfterRiskInit.
class NorvRiskControlSystemCompleteCallBack : public SdkProxy {
 public:
  NorvRiskControlSystemCompleteCallBack(std::function<void()> success, std::function<void()> fail);
  std::function<void()> NorvRiskControlSystemSuccessCallBack;
  std::function<void()> NorvRiskControlSystemFailCallBack;
};

class EquipmentControlCallBack : public SdkProxy {
 public:
  EquipmentControlCallBack(std::function<void()> allow, std::function<void()> refuse);
  std::function<void()> allowLoginCallBack;
  std::function<void()> refuseLoginCallBack;
};

class AuthenticationCompleteCallBack : public SdkProxy {
 public:
  AuthenticationCompleteCallBack(std::function<void(int)> success, std::function<void()> fail,
                                 std::function<void()> cancel, std::function<void()> close);
  std::function<void(int)> AuthenticationSuccessCallBack;
  std::function<void()> AuthenticationFailCallBack;
  std::function<void()> AuthenticationCancleCallBack;
  std::function<void()> AuthenticationCloseCallBack;
};

class AntiAddictionCompleteCallBack : public SdkProxy {
 public:
  AntiAddictionCompleteCallBack(std::function<void()> initSuccess, std::function<void()> initFail,
                                std::function<void()> forcedOffline);
  // Null when SdkMain::AfterRiskInit starts the check, since that path reports LoginComplate by
  // itself.
  std::function<void()> AntiAddictionInitSuccessCallBack;
  std::function<void()> AntiAddictionInitFailCallBack;
  // SdkMain reports this as TooYoung.
  std::function<void()> AntiAddictionForcedOfflineCallBack;
};
