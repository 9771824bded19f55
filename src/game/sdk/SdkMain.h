#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "game/core/SingletonTemplate.h"
#include "game/sdk/ESdkLoginCode.h"
#include "game/sdk/SdkConfig.h"

struct AdParamList;

// The game's single entry to the platform SDK: settings, start-up facts and the two start-up flows.
class SdkMain : public SingletonTemplate<SdkMain> {
 public:
  void Init() override;
  // The per-frame step: one dispatch of the task queue. Its owner (the start-up component) calls it
  // once a frame; nothing else does, so answers run one per frame.
  void Update();

  void InitSdk(std::function<void(bool)> callback, const AdParamList& list);
  void NorvRLogin(std::function<void(ESdkLoginCode)> result, const AdParamList& list);
  static ELoginFailStatus analysisErroCode(const std::string& code);

  int IsLogin();
  bool IsAuthenticated();
  bool IsWhetherAsult();
  bool IsWxLogined();
  bool IsVersionEquals();

  SdkConfig sdkConfig;
  std::string queryID;
  std::string chanel;
  bool isLandscape = false;
  std::string version;
  bool isDebug = false;
  std::function<void(ESdkLoginCode)> loginResult;
  std::atomic<bool> isInitOk{false};

 private:
  friend class SingletonTemplate<SdkMain>;
  SdkMain() = default;
  void Report(ESdkLoginCode code);
  void AfterRiskInit();
  void AfterAuthentication();
  bool inited_ = false;
};
