/*
 * Lets a tester fire single SDK calls by hand and read the answers in the log. Start fills the
 * placement list and ties each button to its handler; the handlers then work independently, in
 * whatever order they are clicked. Most calls take callbacks that only log, while the guest login
 * also stores uid. The advert handlers look their placement up in the shared list and do nothing
 * when it is not there.
 */
#include "game/sdkconsole/SampleTest.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/sdk/AdCallBack.h"
#include "game/sdk/AdManagerNative.h"
#include "game/sdk/AdService.h"
#include "game/sdk/FunctionAnalysis.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"
#include "game/sdk/RiskCallBacks.h"
#include "game/sdk/SdkMain.h"
#include "game/sdkconsole/FunctionTasks.h"
#include "game/sdkconsole/TestPlacements.h"

using sdkconsole::StatusName;

namespace {
// Goes through the program's log, so a started LoggerView shows these lines in white, the colour
// of the message level.
void Say(const std::string& line) { eng::Log::Message(line); }
}  // namespace

void SampleTest::Start() {
  SdkMain::CreateInstance();
  list = sdkconsole::TestPlacementList();
  using Handler = void (SampleTest::*)();
  // Pairs each button with a member function. The first half points at the Ref member itself, so
  // the table is only for use inside Start.
  const std::pair<eng::Ref<eng::Button>*, Handler> buttons[] = {
      {&btnOneKey, &SampleTest::OnClickOneKey},
      {&btnFirst, &SampleTest::OnClickFirst},
      {&btntouristLogin, &SampleTest::OnClickTouristLogin},
      {&btnWxLogin, &SampleTest::OnClickWxLogin},
      {&btnAntiAddiction, &SampleTest::OnClickAntiAddiction},
      {&btnAuthentication, &SampleTest::OnClickAuthentication},
      {&btnHple, &SampleTest::OnClickHelp},
      {&btnAbout, &SampleTest::OnClickAbout},
      {&btnShushu, &SampleTest::OnClickShushu},
      {&btnRewardAd, &SampleTest::OnClickRewardAd},
      {&btnInterAd, &SampleTest::OnClickInterAd},
      {&btnSplashAd, &SampleTest::OnClickSplashAd},
      {&btnNativeAd, &SampleTest::OnClickNativeAd},
      {&btnCloseAd, &SampleTest::OnClickCloseAd},
      {&btnNorvRinit, &SampleTest::OnClickNorvRInit},
      {&btnInit, &SampleTest::OnClickInit},
      {&btnNorvRPass, &SampleTest::OnClickNorvRPass},
      {&btnCancelAccount, &SampleTest::OnClickCancelAccount},
      {&btnDrivceTest, &SampleTest::OnClickDeviceTest},
  };
  eng::Ref<SampleTest> self(this);
  for (const auto& [button, handler] : buttons) {
    if (eng::Button* b = button->Get()) {
      // A plain copy, because before C++20 a lambda may not capture a structured binding.
      Handler h = handler;
      b->onClick.AddListener([self, h] {
        // The Ref is asked again at each click, and a null answer makes the click do nothing.
        if (SampleTest* t = self.Get()) (t->*h)();
      });
    }
  }
}

void SampleTest::OnClickOneKey() {
  // Runs the combined login with the test placements. The callback captures nothing, so it does
  // not depend on this component still being there when the code arrives.
  SdkMain::Instance()->NorvRLogin(
      [](ESdkLoginCode code) {
        switch (code) {
          case ESdkLoginCode::InitFail:
            Say(" 风控初始化第三方失败! ");
            break;
          case ESdkLoginCode::LoginFail:
            Say(" 风控登录失败! ");
            break;
          case ESdkLoginCode::Forbidden:
            Say(" 用户禁止登录 ");
            break;
          case ESdkLoginCode::DeviceForbidden:
            Say(" 设备禁止登录 ");
            break;
          // This code and AntiInvalid both close the "antiAddiction" analysis, just as the two
          // authentication codes share "authentication". The four refusals above only log.
          case ESdkLoginCode::TooYoung:
            Say(" 未成年禁止登录 ");
            FunctionAnalysis::End("antiAddiction");
            break;
          case ESdkLoginCode::AntiInvalid:
            Say(" 反沉迷失效 ");
            FunctionAnalysis::End("antiAddiction");
            break;
          case ESdkLoginCode::LoginComplate:
            Say(" 登录流程完成! ");
            FunctionAnalysis::End("NorvRLogin");
            break;
          case ESdkLoginCode::AuthenticationCancel:
            Say(" 实名认证被取消 ");
            FunctionAnalysis::End("authentication");
            break;
          case ESdkLoginCode::AuthenticationClose:
            Say(" 实名认证没有开启 ");
            FunctionAnalysis::End("authentication");
            break;
          // Accepted without a log line or an analysis end.
          case ESdkLoginCode::InitSdkFail:
            break;
        }
      },
      list);
}

// The call takes no callback, so the line logged before it is the only trace of the click.
void SampleTest::OnClickFirst() {
  Say("EngineUserDialog");
  NorvRNative::Instance()->EngineUserDialog();
}

void SampleTest::OnClickTouristLogin() {
  SdkMain* m = SdkMain::Instance();
  Say("product_id :" + m->sdkConfig.product_id + " chanel :" + m->chanel + " version :" + m->version +
      " queryID :" + m->queryID);
  eng::Ref<SampleTest> self(this);
  NorvRNative::Instance()->touristLogin(std::make_shared<TouristLoginCallBack>(
      [self](const TouristLoginJsonData& d) {
        // The answer can outlive the component: uid is stored only if the component is still
        // there, while the line below is logged either way.
        if (SampleTest* t = self.Get()) t->uid = d.id;
        Say("游客登录成功 uid :" + d.id);
      },
      [](ELoginFailStatus s) { Say(std::string("游客登录失败:") + StatusName(s)); }));
}

// Unlike the guest login, a success here leaves uid as it was.
void SampleTest::OnClickWxLogin() {
  NorvRNative::Instance()->vchatLogin(
      std::make_shared<WXCallBack>([](const TouristLoginJsonData& d) { Say("微信登录成功! uid :" + d.id); },
                                   [](ELoginFailStatus s) { Say(std::string("微信登录失败:") + StatusName(s)); }));
}

void SampleTest::OnClickAuthentication() {
  // Without a readable login record the request still goes out, with empty fields. The object is
  // local, so the pointer passed below is valid only until this handler returns.
  AuthenticationJsonData auth = sdkconsole::StoredAuthentication();
  NorvRNative::Instance()->authentication(&auth, std::make_shared<AuthenticationCompleteCallBack>(
                                                     [](int) { Say("实名认证成功!"); }, [] { Say("实名认证失败!"); },
                                                     [] { Say("实名认证取消!"); }, [] { Say("实名认证关闭!"); }));
}

void SampleTest::OnClickAntiAddiction() {
  // The three handlers are, in order, success, failure and the demand to go offline; the last one
  // too only logs here.
  NorvRNative::Instance()->antiAddiction(std::make_shared<AntiAddictionCompleteCallBack>(
      [] { Say("防沉迷开启成功!"); }, [] { Say("防沉迷开启失败!"); }, [] { Say("防沉迷要求下线!"); }));
}

void SampleTest::OnClickHelp() {
  NorvRNative::Instance()->help(
      std::make_shared<HelpCompleteCallBack>([] { Say(" 游戏帮助打开 "); }, [] { Say(" 游戏帮助失败 "); }));
}

void SampleTest::OnClickAbout() {
  NorvRNative::Instance()->aboutUs(
      std::make_shared<AboutUsCompleteCallBack>([] { Say(" 游戏关于打开！ "); }, [] { Say(" 游戏关于失败! "); }));
}

void SampleTest::OnClickShushu() {
  Say(" OnClickShushu ");
  TaAPIHelper::Track("test", TaAPIHelper::Properties{{"ssdfd", std::string("dfdfd")}, {"sss", std::string("fff")}});
}

// Works in two steps: the SDK initialisation, and on success a load of the reward placement whose
// result is logged as True or False.
void SampleTest::OnClickNorvRInit() {
  eng::Ref<SampleTest> self(this);
  SdkMain::Instance()->InitSdk(
      [self](bool ok) {
        if (!ok) {
          Say("风控初始化第三方sdk失败！");
          return;
        }
        Say("风控初始化第三方sdk 成功！");
        SampleTest* t = self.Get();
        // Looked up when the answer comes and not at the click, so a component that has gone gives
        // null and the load is skipped.
        const AdParamBuilder* p = t ? t->Placement(sdkconsole::kReward) : nullptr;
        if (!p) return;
        AdService::Instance()->Load(
            EAdType::Reward, *p,
            [](bool result) { Say(std::string("EAdType.Reward result :") + (result ? "True" : "False")); }, true);
      },
      list);
}

void SampleTest::OnClickInit() {
  NorvRNative::Instance()->init(std::make_shared<NorvRiskControlSystemCompleteCallBack>(
      [] { Say("风控环境初始化成功"); }, [] { Say("风控环境初始化失败"); }));
}

// No callback is passed, so the log shows nothing for this button.
void SampleTest::OnClickNorvRPass() { NorvRNative::Instance()->pass(); }

void SampleTest::OnClickCancelAccount() {
  Say(" 账号注销中 。。");
  NorvRNative::Instance()->cancleAccount(std::make_shared<CancleAccountCompleteCallBack>(
      [] { Say(" 注销账号成功!  "); }, [] { Say(" 注销账号失败!  "); }));
}

void SampleTest::OnClickDeviceTest() {
  NorvRNative::Instance()->equipmentJudgment(std::make_shared<EquipmentControlCallBack>(
      [] { Say("设备检查 允许登录 "); }, [] { Say("设备检查 允许不登录！"); }));
}

// Shows by placement id without loading first; the explicit load of this placement is in
// OnClickNorvRInit. Only the reward check and the click are logged, since the other two handlers
// are null.
void SampleTest::OnClickRewardAd() {
  const AdParamBuilder* p = Placement(sdkconsole::kReward);
  if (!p) return;
  AdService::Instance()->Show(
      p->GetAdId(), true, [] { Say(" OnClickRewardAd rewardVerify "); }, nullptr,
      [] { Say(" OnClickRewardAd click "); }, nullptr);
}

void SampleTest::OnClickSplashAd() {
  const AdParamBuilder* p = Placement(sdkconsole::kSplash);
  if (!p) return;
  // A copy, so later changes to the list do not reach it.
  adParamBuilder = *p;
  Say("OnClickSplashAd：" + p->GetAdId());
  AdService::Instance()->LoadAndShow(
      EAdType::Splash, *p, [](bool result) { Say(std::string("LoadAndShow Splash :") + (result ? "True" : "False")); },
      [] { Say("LoadAndShow Click Splash"); }, nullptr);
}

void SampleTest::OnClickNativeAd() {
  // Checks the bounds itself because Placement hands out a const pointer and the size below has to
  // be written into the list.
  if (static_cast<int>(list.list.size()) <= sdkconsole::kFeed) return;
  const int h = eng::Screen::Height();
  AdParamBuilder& p = list.list[sdkconsole::kFeed];
  // At a screen height of 1920 this is {0, 960, 800, 960}; an odd height rounds down, 1081 giving
  // 540. The size stays in the list after the call.
  p.SetViewSize({0, h / 2, 800, h / 2});
  AdService::Instance()->LoadAndShow(EAdType::Feed, p, nullptr, nullptr, nullptr);
}

// Talks to AdManagerNative directly instead of AdService, so each advert event can be logged under
// its own name. Loading and showing are two calls, joined by the load success handler.
void SampleTest::OnClickInterAd() {
  const AdParamBuilder* p = Placement(sdkconsole::kInterstitial);
  if (!p) return;
  // Makes a handler that ignores the advert id and logs a fixed name. It keeps only the pointer,
  // which is enough because the names are string literals and last for the whole program.
  auto named = [](const char* name) { return [name](const std::string&) { Say(name); }; };
  AdManagerNative::Instance()->InterstitialAdLoad(p->GetAdId(), p->ToJson(),
                                                  std::make_shared<AdCallBack>(
                                                      named("onAdClicked"), named("onAdShow"), named("onAdDismiss"),
                                                      named("onAdLoadTimeout"), named("onAdLoadFail"),
                                                      [](const std::string& id) {
                                                        Say("onAdLoadSuccess");
                                                        // Uses the id the callback delivers, so nothing from
                                                        // the click's placement has to be kept until the
                                                        // load ends.
                                                        AdManagerNative::Instance()->InterstitialAdShow(id);
                                                      },
                                                      named("onRewardVerify"), named("onAdShowFail")));
}

void SampleTest::OnClickCloseAd() {
  // Closes by the id of the same placement that OnClickNativeAd shows.
  if (const AdParamBuilder* p = Placement(sdkconsole::kFeed)) AdService::Instance()->CloseFeedAd(p->GetAdId());
}
