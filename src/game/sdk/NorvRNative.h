/*
 * Declares the single entry point to the Java SDK centre. Callers build a callback proxy, pass it
 * in a shared_ptr with the request, and hear the result through it. Overloads that differ only in
 * the form of their payload lead to the same Java method name. Order matters: the guarded calls
 * work only after init has been answered with success.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/java/JavaClass.h"
#include "game/core/SingletonTemplate.h"
#include "game/sdk/SdkRecords.h"

// Forward declarations are enough for the shared_ptr parameters; code that creates a callback must
// include the header defining it.
class NorvRiskControlSystemInitCallBack;
class NorvRiskControlSystemCompleteCallBack;
class TouristLoginCallBack;
class AboutUsCompleteCallBack;
class AntiAddictionCompleteCallBack;
class AuthenticationCompleteCallBack;
class BindPhoneCompleteCallBack;
class HelpCompleteCallBack;
class CancleAccountCompleteCallBack;
class WXCallBack;
class EquipmentControlCallBack;
class VchatWithdrawalCallBack;
class NotificationCallBack;

// The SDK centre. Every call is made on the main thread; answers come back through the proxies.
class NorvRNative : public SingletonTemplate<NorvRNative> {
 public:
  void init3rdSdk(bool is_tkio, const std::string& adparam,
                  std::shared_ptr<NorvRiskControlSystemInitCallBack> callBack);
  void init3rdSdk(bool is_tkio, const eng::JavaObject& adparam,
                  std::shared_ptr<NorvRiskControlSystemInitCallBack> callBack);
  void init(std::shared_ptr<NorvRiskControlSystemCompleteCallBack> callBack);
  void EngineUserDialog();
  void touristLogin(std::shared_ptr<TouristLoginCallBack> callBack);
  void aboutUs(std::shared_ptr<AboutUsCompleteCallBack> callBack);
  void antiAddiction(std::shared_ptr<AntiAddictionCompleteCallBack> callBack);
  // jsonData may be null, which is logged and ignored; it is converted during the call and not
  // kept.
  void authentication(const AuthenticationJsonData* jsonData, std::shared_ptr<AuthenticationCompleteCallBack> callBack);
  void authentication(const eng::JavaObject& jsonData, std::shared_ptr<AuthenticationCompleteCallBack> callBack);
  void bindPhone(std::shared_ptr<BindPhoneCompleteCallBack> callBack);
  void help(std::shared_ptr<HelpCompleteCallBack> callBack);
  void cancleAccount(std::shared_ptr<CancleAccountCompleteCallBack> callBack);
  void vchatLogin(std::shared_ptr<WXCallBack> callBack);
  void equipmentJudgment(std::shared_ptr<EquipmentControlCallBack> callBack);
  void vchatWithdrawal(const std::string& request, std::shared_ptr<VchatWithdrawalCallBack> callBack);
  // A null record is logged and ignored; otherwise it becomes JSON text and takes the path of the
  // string overload.
  void vchatWithdrawal(const WxWithdrawData* data, std::shared_ptr<VchatWithdrawalCallBack> callBack);
  void vchatWithdrawal(const eng::JavaObject& request, std::shared_ptr<VchatWithdrawalCallBack> callBack);
  void SSTrack(const std::string& name, const eng::JavaObject& value);
  void SSTrack(const std::string& name, const std::string& value);
  // An empty name is refused in all three overloads.
  void SSTrack(const std::string& name);
  void getUserAgreementUrl(std::shared_ptr<NotificationCallBack> notificationCallBack);
  void pass();
  std::string getChannel();
  void addGold(int64_t goldCount, const std::string& source);

  // Must stay declared before the instance: members are built in declaration order, and the
  // instance is obtained through this class.
  eng::JavaClass NorvRiskControlSystemCenter;
  eng::JavaObject NorvRiskControlSystemCenterInstance;

 private:
  friend class SingletonTemplate<NorvRNative>;
  NorvRNative();
  // The "requires init" guard: false (with the error logged) while the risk-control init has not succeeded.
  bool RequiresInit() const;
};
