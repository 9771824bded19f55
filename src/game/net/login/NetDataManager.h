#pragma once
// Logs the player in: guest login through the SDK, risk-control start, real-name authentication or
// anti-addiction, the splash advert, then the game server. Also fills the request header set.
#include <functional>
#include <memory>
#include <string>

#include "game/core/SingletonTemplate.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"
#include "game/net/RetryPacer.h"
#include "game/sdk/ESdkLoginCode.h"
#include "game/sdk/SdkRecords.h"

struct AdParamList;

class NetDataManager : public SingletonTemplate<NetDataManager> {
 public:
  LoginRequest loginRequest;
  TouristLoginJsonData tLoginJsonData;
  std::shared_ptr<AdParamList> adParamList;
  int failTimes = 3;
  bool isShowSplashAdv = false;

  void Init() override;
  void UnInit() override;
  // Logs in again after the server ended the session; `done` says whether a new one is in place.
  void RenewSession(std::function<void(bool)> done);

  void LoginRequset();
  void LOGIN();

  void OnTouristLoginSuccess(const TouristLoginJsonData& data);
  void OnTouristLoginFail(ELoginFailStatus status);
  void InitSDk();
  void Authentication();
  void OnAuthenticationCheckSuccess(int result);
  void OnAuthenticationCheckFail();
  void ShowSplashAdv();
  void OnLoginResponse(const LoginResponse& response);
  void OnLoginFail(const std::string& error);

  // The server's session token from the last accepted login; sent as the Authorization header.
  const std::string& SessionToken() const { return sessionToken; }

 private:
  struct LoginAnswerSink;
  void Continue();
  void OfferLoginRetry();
  void OnLoginRefused(int status, const std::string& message);
  void StartAntiAddiction(bool withInitFailure);
  void FillLoginRequest();
  void SendRenewLogin();
  void FinishRenewal(bool ok);
  std::function<void(bool)> renewDone;
  RetryPacer riskRetry{0.5f, 8.f, 5};

  std::string sessionToken;
  bool loginInFlight = false;
  int splashAdvTicket = 0;
};
