/*
 * Takes the player from the splash screen to the Game state through a chain of callbacks: guest
 * login, SDK start, identity check, splash advert, then the server login. Each step starts the
 * next from its answer, and a failure either repeats a step, goes on without it, or offers a box
 * to retry or quit. The guest login's data is kept in tLoginJsonData, because the later steps and
 * the server request are built from it. The same two logins, without the steps between, also renew
 * an ended session; renewDone being set tells a renewal apart from the start-up login.
 */
#include "game/net/login/NetDataManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/Edition.h"
#include "game/core/EventManager.h"
#include "game/core/Scheduler.h"
#include "game/core/StartupTimeline.h"
#include "game/core/StateMachine.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/SessionRenewal.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/RiskCallBacks.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/sdk/SdkMain.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/Global.h"
#include "game/ui/SdkReport.h"
#include "game/ui/UIManager.h"

namespace {

// An advert network that never answers must not hold the player on the splash screen.
constexpr float kSplashAdvTimeLimit = 8.f;

void QuitWithTip() {
  Global::ShowCommonTips("退出游戏");
  eng::Platform::Quit();
}

// Reads leading digits and ignores the rest: "12ab" gives 12. Text without a leading number, or
// with one too large for an int, leaves 0.
int ParseInt(const std::string& s) {
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

void Box(std::string content, std::string title, std::string button, std::function<void()> action,
         std::function<void()> close) {
  UIManager::Instance()->OpenUIWhenReady<CommonTipsPanel>(std::make_shared<CommonTipsParameter>(
      std::move(content), std::move(title), std::move(button), std::move(action), std::move(close)));
}

}  // namespace

// The server login's answers: its own refusal decides the login (then goes on the bus like any
// other), so a refusal of another request that arrives meanwhile is never taken for it.
struct NetDataManager::LoginAnswerSink {
  template <class T>
  static void Broadcast(const T& record) {
    NetBus::Broadcast(record);
  }
  static void ProtocolError(int status, const std::string& message) {
    NetDataManager::Instance()->OnLoginRefused(status, message);
    NetBus::ProtocolError(status, message);
  }
};

void NetDataManager::Init() {
  HttpHeaders::Shared().FillDefaults(AppConfig::Get());
  SessionRenewal::SetRenewer([](std::function<void(bool)> done) { Instance()->RenewSession(std::move(done)); });
}

// Without a renewer, SessionRenewal::Join answers at once that the session was not renewed.
void NetDataManager::UnInit() { SessionRenewal::SetRenewer(nullptr); }

// The server ended the session (30 days, or newer logins elsewhere): guest login and server login
// again, without the start-up's boxes, advert or state change. A failure ends in the network-error box.
void NetDataManager::RenewSession(std::function<void(bool)> done) {
  // Set before the guest login starts, since it marks the renewal as under way: FinishRenewal does
  // nothing without it, and OnLoginRefused would take a refusal for the start-up login's.
  renewDone = [done](bool ok) {
    if (!ok) {
      UIManager* ui = UIManager::Instance();
      // The box lives with the start-up panels, above this module: opened by name.
      if (!ui->FindGroup("NetErrorPanel")) ui->OpenUI("NetErrorPanel", nullptr, false);
    }
    done(ok);
  };
  // Drops the ended session's token, so that the renewal's login doesn't carry it.
  HttpHeaders::Shared().SetSessionToken("");
  try {
    NorvRNative::Instance()->touristLogin(std::make_shared<TouristLoginCallBack>(
        [this](const TouristLoginJsonData& data) {
          tLoginJsonData = data;
          HttpHeaders::Set("userId", data.id);
          SendRenewLogin();
        },
        [this](ELoginFailStatus) { FinishRenewal(false); }));
  } catch (const std::exception& e) {
    // An exception has to end the renewal as well; otherwise SessionRenewal would keep it as
    // running and later callers of Join would wait on it.
    eng::Log::Error(std::string("session renewal: ") + e.what());
    FinishRenewal(false);
  }
}

// Posts the same request as LOGIN but leaves loginInFlight alone, so a refusal reaches
// FinishRenewal through renewDone and not the retry box.
void NetDataManager::SendRenewLogin() {
  FillLoginRequest();
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net, NetTools::HttpPostConnectEx<LoginResponse, LoginAnswerSink>(
                                                               NetConst::WECHAT_USER, loginRequest,
                                                               [this](const LoginResponse& r) {
                                                                 if (r.access_token.empty()) {
                                                                   FinishRenewal(false);
                                                                   return;
                                                                 }
                                                                 sessionToken = r.access_token;
                                                                 // The new token must be in place before
                                                                 // FinishRenewal, which releases the requests waiting
                                                                 // to be sent again.
                                                                 HttpHeaders::Shared().SetSessionToken(sessionToken);
                                                                 FinishRenewal(true);
                                                               },
                                                               [this](const std::string&) { FinishRenewal(false); }));
}

void NetDataManager::FinishRenewal(bool ok) {
  // One renewal can be reported as failed by more than one route, such as a refusal and the
  // request's error handler; only the first report counts.
  if (!renewDone) return;
  // Moved out and cleared before the call, so that a callback which starts another renewal can set
  // renewDone without having it wiped here. The explicit null is needed because a moved-from
  // std::function has no guaranteed value.
  auto done = std::move(renewDone);
  renewDone = nullptr;
  eng::Log::Message(ok ? "重新登录成功" : "重新登录失败");
  done(ok);
}

// First step of the chain and also the target of the login retries, so a retry runs through all
// the later steps again.
void NetDataManager::LoginRequset() {
  eng::Log::Message("游客登录");
  UIManager* ui = UIManager::Instance();
  ui->SetProgress(0.4f);
  ui->SetTips(1);
  NorvRNative::Instance()->touristLogin(
      std::make_shared<TouristLoginCallBack>([this](const TouristLoginJsonData& data) { OnTouristLoginSuccess(data); },
                                             [this](ELoginFailStatus status) { OnTouristLoginFail(status); }));
}

void NetDataManager::OnTouristLoginSuccess(const TouristLoginJsonData& data) {
  StartupTimeline::Mark("guest login");
  SdkReport::SSTrack("InternalSdkLogin");
  UIManager::Instance()->SetProgress(0.5f);
  eng::Log::Message("风控游客登陆成功");
  // Authentication and FillLoginRequest read this copy later, long after the callback's argument
  // may be gone.
  tLoginJsonData = data;
  HttpHeaders::Set("userId", data.id);
  HttpHeaders::Set("channel", SdkMain::Instance()->chanel);
  InitSDk();
}

void NetDataManager::InitSDk() {
  UIManager::Instance()->SetProgress(0.6f);
  // A failed start is retried, paced; when the retries are spent the player is asked.
  NorvRNative::Instance()->init(std::make_shared<NorvRiskControlSystemCompleteCallBack>(
      [this] {
        riskRetry.Reset();
        Authentication();
      },
      [this] {
        eng::Log::Message("初始化SDK失败,重新初始化");
        // Next answers false once the paced retries are spent. Reset then gives the player's own
        // attempt from the box a full set of retries, starting from the first delay.
        if (riskRetry.Next([this] { InitSDk(); })) return;
        riskRetry.Reset();
        Box(
            "网络异常,请重试", "登录失败", "重新连接", [this] { InitSDk(); }, QuitWithTip);
      }));
}

// Bans and configuration errors offer only quitting, since trying again would not help; network
// and unclassified failures offer the guest login again.
void NetDataManager::OnTouristLoginFail(ELoginFailStatus status) {
  UIManager::Instance()->SetTips(11);
  eng::Log::Message("风控游客登陆失败 ");
  switch (status) {
    case ELoginFailStatus::UserForbidden:
    case ELoginFailStatus::DeviceForbidden:
      Box("设备已封禁", "登录失败", "退出游戏", QuitWithTip, QuitWithTip);
      break;
    case ELoginFailStatus::ConfigError:
      Box("游戏错误,请联系客服", "登录失败", "退出游戏", QuitWithTip, QuitWithTip);
      break;
    case ELoginFailStatus::NetError:
      Box(
          "网络错误,请重试", "登录失败", "重试", [this] { LoginRequset(); }, QuitWithTip);
      break;
    default:
      // An unclassified refusal would otherwise leave the player on the splash screen.
      Box(
          "登录失败,请重试", "登录失败", "重试", [this] { LoginRequset(); }, QuitWithTip);
      break;
  }
}

void NetDataManager::Authentication() {
  StartupTimeline::Mark("risk control");
  UIManager* ui = UIManager::Instance();
  ui->SetTips(2);
  ui->SetProgress(1.f);
  eng::Prefs& prefs = eng::Prefs::Shared();
  // The stored mark limits the first-login report to one per set of saved preferences.
  if (prefs.GetString("FirstLogin").empty()) {
    SdkReport::SSTrack("user_first_visitor_login");
    prefs.SetString("FirstLogin", "true");
    prefs.Save();
  }
  SdkMain* sdk = SdkMain::Instance();
  SdkDataSet stored = SdkLocalCacal::Instance()->GetSdkData();
  AuthenticationJsonData record;
  record.product_id = sdk->sdkConfig.product_id;
  record.product_name = sdk->sdkConfig.product_name;
  record.uid = stored.id;
  record.main_product_id = stored.main_product_id;
  record.main_product_name = stored.main_product_name;

  // Three ways on: a player already verified with whether_asult set continues directly, a verified
  // one without it goes through the anti-addiction check, and an unverified one is asked to
  // authenticate.
  if (tLoginJsonData.real_name_authenticated) {
    if (tLoginJsonData.whether_asult) {
      Continue();
    } else {
      ui->SetTips(3);
      StartAntiAddiction(true);
    }
    return;
  }
  eng::Log::Message("未实名");
  NorvRNative::Instance()->authentication(&record, std::make_shared<AuthenticationCompleteCallBack>(
                                                       [this](int result) { OnAuthenticationCheckSuccess(result); },
                                                       [this] { OnAuthenticationCheckFail(); },
                                                       [this] {
                                                         eng::Log::Message("实名认证取消");
                                                         // Cancelling, closing or failing the identity check
                                                         // does not stop the start-up; each of them goes on
                                                         // to Continue.
                                                         Continue();
                                                       },
                                                       [this] {
                                                         eng::Log::Message("实名认证关闭");
                                                         Continue();
                                                       }));
}

// With withInitFailure false the failure callback is left empty, so no tip is set for a failure.
// The last callback quits the game.
void NetDataManager::StartAntiAddiction(bool withInitFailure) {
  std::function<void()> onFail;
  if (withInitFailure) onFail = [] { UIManager::Instance()->SetTips(13); };
  NorvRNative::Instance()->antiAddiction(
      std::make_shared<AntiAddictionCompleteCallBack>([this] { Continue(); }, onFail, [] { eng::Platform::Quit(); }));
}

void NetDataManager::OnAuthenticationCheckSuccess(int result) {
  eng::Log::Message("实名认证成功 " + std::to_string(result));
  // Only result 1 goes straight on; any other value leads to the anti-addiction check first.
  if (result == 1) {
    Continue();
    return;
  }
  UIManager::Instance()->SetTips(3);
  StartAntiAddiction(false);
}

void NetDataManager::OnAuthenticationCheckFail() {
  eng::Log::Message("实名认证失败");
  UIManager::Instance()->SetTips(12);
  Continue();
}

// The identity and anti-addiction paths meet here. The white-pack edition skips the splash advert.
void NetDataManager::Continue() {
  if (Edition::IsWhitePack())
    LOGIN();
  else
    ShowSplashAdv();
}

void NetDataManager::ShowSplashAdv() {
  // Set once an advert has been shown, so a login retry that comes back through the chain doesn't
  // show it again. A failed or timed-out advert leaves it false and is tried again.
  if (isShowSplashAdv) {
    LOGIN();
    return;
  }
  eng::Log::Message("开屏广告");
  // Whichever comes first, the advert's answer or the time limit, goes on; the other is ignored.
  const int ticket = ++splashAdvTicket;
  Scheduler::DaleyScheduler(kSplashAdvTimeLimit, [this, ticket] {
    if (ticket != splashAdvTicket) return;
    ++splashAdvTicket;
    eng::Log::Message("开屏广告拉取超时");
    LOGIN();
  });
  Global::LoadAndShowAdv(
      0,
      [this, ticket](bool result) {
        if (ticket != splashAdvTicket) return;
        ++splashAdvTicket;
        if (!result) {
          eng::Log::Message("开屏广告拉取超时");
          LOGIN();
          return;
        }
        isShowSplashAdv = true;
        LOGIN();
        SdkReport::SSTrack("InternalSplashAd");
      },
      false, EAdType::Splash, nullptr);
  // A refused advert (no placement yet) answers nothing; the time limit still moves on.
}

void NetDataManager::LOGIN() {
  StartupTimeline::Mark("server login sent");
  UIManager::Instance()->SetTips(5);
  for (const std::string& line : HttpHeaders::Shared().LogLines()) eng::Log::Message(line);
  FillLoginRequest();
  // Set before the request starts, so that a refusal is recognised as belonging to this login.
  loginInFlight = true;
  CoroutineMgr::Instance()->StartCoroutine(
      EWorkType::Net, NetTools::HttpPostConnectEx<LoginResponse, LoginAnswerSink>(
                          NetConst::WECHAT_USER, loginRequest, [this](const LoginResponse& r) { OnLoginResponse(r); },
                          [this](const std::string& error) { OnLoginFail(error); }));
}

void NetDataManager::FillLoginRequest() {
  // The id arrives as text while the server's field is an int; an id without leading digits is
  // sent as 0.
  loginRequest.uid = ParseInt(tLoginJsonData.id);
  loginRequest.product_id = ParseInt(SdkMain::Instance()->sdkConfig.product_id);
  loginRequest.openid = tLoginJsonData.openid;
  loginRequest.oaid = tLoginJsonData.oaid;
  loginRequest.headimgurl = tLoginJsonData.headimgurl;
  loginRequest.nickname = tLoginJsonData.nickname;
  loginRequest.access_token = tLoginJsonData.access_token;
}

void NetDataManager::OnLoginResponse(const LoginResponse& response) {
  // Without a session every later request is refused: that is a failed login, not a success.
  if (response.access_token.empty()) {
    eng::Log::Warning("server login answered without a session token");
    OnLoginFail("no session token");
    return;
  }
  loginInFlight = false;
  sessionToken = response.access_token;
  // The token goes into the headers before the state change, so that requests made by the Game
  // state already carry it.
  HttpHeaders::Shared().SetSessionToken(sessionToken);
  SdkReport::SSTrack("InternalGameLogin");
  eng::Log::Message("登录成功");
  StateMachine::Instance()->ChangeState<Game>(nullptr, nullptr);
}

void NetDataManager::OnLoginFail(const std::string& error) {
  // Once this is cleared, a refusal reported later for the same login is ignored by OnLoginRefused
  // and opens no second box.
  loginInFlight = false;
  UIManager::Instance()->SetTips(15);
  OfferLoginRetry();
}

// A refusal of the server login (a renewal's or the start's) is answered like a transport failure:
// the same retry box and count, or the renewal's failure.
void NetDataManager::OnLoginRefused(int status, const std::string& message) {
  // A renewal is checked first: its refusal must not bring up the start-up's tip and retry box
  // during play.
  if (renewDone) {
    eng::Log::Warning("服务器拒绝重新登录 " + std::to_string(status) + " " + message);
    FinishRenewal(false);
    return;
  }
  // With no start-up login waiting there is nothing to decide here; LoginAnswerSink still passes
  // the refusal on to the bus.
  if (!loginInFlight) return;
  loginInFlight = false;
  eng::Log::Warning("服务器拒绝登录 " + std::to_string(status) + " " + message);
  UIManager::Instance()->SetTips(15);
  OfferLoginRetry();
}

void NetDataManager::OfferLoginRetry() {
  Box(
      "登陆失败,请重试", "登录失败", "重新连接",
      [this] {
        // Read when the button is pressed, after the decrement below has run. Starting from 3, the
        // first two boxes see 2 and 1 and retry, while the third sees 0 and quits.
        if (failTimes <= 0) {
          Global::ShowCommonTips("登录失败3次,退出游戏");
          eng::Platform::Quit();
          return;
        }
        Global::ShowCommonTips("登录失败,正在重试");
        LoginRequset();
      },
      QuitWithTip);
  failTimes -= 1;
}
