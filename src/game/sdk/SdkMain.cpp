/*
 * Starts the SDK and runs the login as a chain of asynchronous steps: init3rdSdk, touristLogin,
 * init, then a real-name or anti-addiction check chosen from the stored record. Each step is
 * started from the success handler of the one before, and outcomes go to the caller through Report
 * and the loginResult member. Answers arrive as tasks on TaskQueue, so Init has to run first and
 * Update has to keep running for the chain to advance. The small queries at the end read the
 * stored record again on each call.
 */
#include "game/sdk/SdkMain.h"

#include <memory>

#include "engine/java/JavaProxy.h"
#include "engine/render/Screen.h"
#include "game/net/AppConfig.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/FunctionAnalysis.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/RiskCallBacks.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/sdk/SdkLog.h"
#include "game/sdk/SdkTasks.h"
#include "game/sdk/TaskQueue.h"

// Repeated calls return at once, so the settings and start-up facts are read a single time.
void SdkMain::Init() {
  if (inited_) return;
  inited_ = true;
  // The queue comes first because the release sink below hands proxies to it.
  TaskQueue::CreateInstance();
  // Proxies the Java collector lets go of are destroyed on the main thread, with their handlers, and
  // take no answer's frame.
  eng::JavaProxy::SetReleaseSink(
      [](std::shared_ptr<eng::JavaProxy> p) { TaskQueue::Instance()->DropOnMainThread(std::move(p)); });
  // A missing asset does not stop Init: Load logs it and returns its defaults.
  sdkConfig = SdkConfig::Load("SdkConfig");
  version = AppConfig::Load().versions;
  // Taken once, so a later change of screen size is not followed. A square screen counts as not
  // landscape.
  isLandscape = eng::Screen::Width() > eng::Screen::Height();
#ifdef NDEBUG
  // In NDEBUG builds the HS_DEV_TOOLS setting decides; other builds are always debug.
  isDebug = HS_DEV_TOOLS;
#else
  isDebug = true;
#endif
  sdklog::Message("===== Sdk Info ======");
  sdklog::Message("sdk version:" + sdkConfig.sdk_version);
  sdklog::Message("=====================");
}

void SdkMain::Update() { DispatchSdkTasks(); }

// Runs only the first SDK step, without login. The callback is copied into both handlers, because
// the answer comes after this method has returned, and it may be empty.
void SdkMain::InitSdk(std::function<void(bool)> callback, const AdParamList& list) {
  // Without a working bridge (no Java VM) the SDK never answers: that is a failed start, which the
  // caller offers to retry.
  try {
    auto proxy = std::make_shared<NorvRiskControlSystemInitCallBack>(
        [this, callback](const std::string& qid, bool) {
          sdklog::Message("  init3rdSdk  成功! ");
          queryID = qid;
          sdklog::Message("queryID :" + queryID);
          chanel = NorvRNative::Instance()->getChannel();
          if (callback) callback(true);
        },
        [callback] {
          sdklog::Error("  init3rdSdk  失败! ");
          if (callback) callback(false);
        },
        [](const std::string&) {});
    NorvRNative::Instance()->init3rdSdk(true, rec::ToJsonText(list), proxy);
  } catch (const std::exception& e) {
    sdklog::Error(std::string("  init3rdSdk  失败! ") + e.what());
    if (callback) callback(false);
  }
}

// The handler stays set after a call, so one login can report several codes. A player who is not
// yet authenticated gives LoginComplate from AfterRiskInit and, if found to be an adult,
// LoginComplate again from AfterAuthentication. Receivers must accept repeats.
void SdkMain::Report(ESdkLoginCode code) {
  if (loginResult) loginResult(code);
}

// Unlike InitSdk, this does not catch exceptions from the first bridge call; they reach the
// caller.
void SdkMain::NorvRLogin(std::function<void(ESdkLoginCode)> result, const AdParamList& list) {
  // Kept in a member because the later steps report long after this returns. A second login
  // replaces it, and answers still due from the first then go to the new handler.
  loginResult = std::move(result);
  FunctionAnalysis::Begin("init3rdSdk");
  auto proxy = std::make_shared<NorvRiskControlSystemInitCallBack>(
      [this](const std::string& qid, bool) {
        queryID = qid;
        // The channel is asked for only after init3rdSdk has succeeded.
        chanel = NorvRNative::Instance()->getChannel();
        sdklog::Message("init3rdSdk 成功! queryID:" + queryID + ",chanel:" + chanel);
        FunctionAnalysis::End("init3rdSdk");
        FunctionAnalysis::Begin("touristLogin");
        // The login answer itself is not used here; AfterRiskInit works from the stored record
        // instead.
        NorvRNative::Instance()->touristLogin(std::make_shared<TouristLoginCallBack>(
            [this](const TouristLoginJsonData&) {
              FunctionAnalysis::End("touristLogin");
              FunctionAnalysis::Begin("init");
              NorvRNative::Instance()->init(
                  std::make_shared<NorvRiskControlSystemCompleteCallBack>([this] { AfterRiskInit(); },
                                                                          [this] {
                                                                            FunctionAnalysis::End("init");
                                                                            sdklog::Error("Sdk初始化失败!");
                                                                            Report(ESdkLoginCode::InitSdkFail);
                                                                          }));
            },
            [this](ELoginFailStatus s) {
              FunctionAnalysis::End("touristLogin");
              // Five statuses become three codes. Other is grouped with UserForbidden, so an error
              // code unknown to analysisErroCode is reported as Forbidden, not as a LoginFail.
              switch (s) {
                case ELoginFailStatus::NetError:
                case ELoginFailStatus::ConfigError:
                  Report(ESdkLoginCode::LoginFail);
                  break;
                case ELoginFailStatus::UserForbidden:
                case ELoginFailStatus::Other:
                  Report(ESdkLoginCode::Forbidden);
                  break;
                case ELoginFailStatus::DeviceForbidden:
                  Report(ESdkLoginCode::DeviceForbidden);
                  break;
              }
            }));
      },
      [this] {
        sdklog::Error("  init3rdSdk  失败! ");
        Report(ESdkLoginCode::InitFail);
        FunctionAnalysis::End("init3rdSdk");
      },
      nullptr);
  NorvRNative::Instance()->init3rdSdk(true, rec::ToJsonText(list), proxy);
}

// Chooses the next check from two stored flags. Not authenticated starts authentication;
// authenticated but not whether_asult starts antiAddiction; with both flags set no check is
// needed. In all three cases LoginComplate is reported at the end, without waiting for the check.
void SdkMain::AfterRiskInit() {
  sdklog::Message("Sdk初始化成功!");
  FunctionAnalysis::End("init");
  // Throws std::runtime_error if the stored text is unreadable; in that case neither a check nor a
  // report follows.
  SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
  AuthenticationJsonData auth;
  auth.product_id = r.product_id;
  auth.main_product_id = r.main_product_id;
  auth.product_name = r.product_name;
  auth.main_product_name = r.main_product_name;
  // The request's uid is the record's id; the other fields keep their names.
  auth.uid = r.id;
  if (!r.real_name_authenticated) {
    FunctionAnalysis::Begin("authentication");
    NorvRNative::Instance()->authentication(&auth, std::make_shared<AuthenticationCompleteCallBack>(
                                                       [this](int) { AfterAuthentication(); }, nullptr,
                                                       [this] { Report(ESdkLoginCode::AuthenticationCancel); },
                                                       [this] { Report(ESdkLoginCode::AuthenticationClose); }));
  } else if (!r.whether_asult) {
    // Init success needs no handler, as LoginComplate is reported below anyway. Only a failed init
    // or a forced offline adds a further code.
    NorvRNative::Instance()->antiAddiction(std::make_shared<AntiAddictionCompleteCallBack>(
        nullptr, [this] { Report(ESdkLoginCode::AntiInvalid); }, [this] { Report(ESdkLoginCode::TooYoung); }));
  }
  // The game goes on at once; a later code from the step above may follow.
  Report(ESdkLoginCode::LoginComplate);
}

// Follows a successful real-name check. An adult is done at once; for others LoginComplate waits
// until antiAddiction has started.
void SdkMain::AfterAuthentication() {
  FunctionAnalysis::End("authentication");
  // Read again, because the copy in AfterRiskInit was taken before the check ran. The number
  // passed to the success handler is not used.
  if (!SdkLocalCacal::Instance()->GetSdkData().whether_asult) {
    NorvRNative::Instance()->antiAddiction(std::make_shared<AntiAddictionCompleteCallBack>(
        [this] { Report(ESdkLoginCode::LoginComplate); }, [this] { Report(ESdkLoginCode::AntiInvalid); },
        [this] { Report(ESdkLoginCode::TooYoung); }));
  } else {
    Report(ESdkLoginCode::LoginComplate);
  }
}

// Turns the SDK's error code text into a status by exact comparison. "401006" gives
// DeviceForbidden, while an empty text or "401006 " with a trailing space matches no row and gives
// Other.
ELoginFailStatus SdkMain::analysisErroCode(const std::string& code) {
  sdklog::Message("code :" + code);
  static const std::pair<const char*, ELoginFailStatus> kTable[] = {
      {"410001", ELoginFailStatus::NetError},      {"401004", ELoginFailStatus::NetError},
      {"400001", ELoginFailStatus::ConfigError},   {"400002", ELoginFailStatus::ConfigError},
      {"400003", ELoginFailStatus::ConfigError},   {"400004", ELoginFailStatus::ConfigError},
      {"400005", ELoginFailStatus::ConfigError},   {"401010", ELoginFailStatus::ConfigError},
      {"401005", ELoginFailStatus::UserForbidden}, {"401007", ELoginFailStatus::UserForbidden},
      {"401008", ELoginFailStatus::UserForbidden}, {"401009", ELoginFailStatus::UserForbidden},
      {"410000", ELoginFailStatus::UserForbidden}, {"401006", ELoginFailStatus::DeviceForbidden},
  };
  for (const auto& [text, status] : kTable)
    if (code == text) return status;
  return ELoginFailStatus::Other;
}

// Returns the stored loginType number, not a plain yes or no. Like the four queries below, it
// decodes the record on every call and throws when the text is unreadable.
int SdkMain::IsLogin() { return SdkLocalCacal::Instance()->GetSdkData().loginType; }
bool SdkMain::IsAuthenticated() { return SdkLocalCacal::Instance()->GetSdkData().real_name_authenticated; }
bool SdkMain::IsWhetherAsult() { return SdkLocalCacal::Instance()->GetSdkData().whether_asult; }
bool SdkMain::IsWxLogined() { return SdkLocalCacal::Instance()->GetSdkData().wxLogined; }
// Needs Init to have run, since that is what fills version.
bool SdkMain::IsVersionEquals() { return SdkLocalCacal::Instance()->GetSdkData().version == version; }
