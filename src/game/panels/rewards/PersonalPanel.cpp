/*
 * Shows the player's profile and wires the buttons to web pages, SDK pages and account
 * cancellation. The agreement addresses start as template defaults and are replaced one by one if
 * the SDK supplies its own. Cancellation is the one action with lasting state: it holds session
 * renewal until the SDK reports failure, or ends the game on success.
 */
#include "game/panels/rewards/PersonalPanel.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/TaAConst.h"
#include "game/analytics/TaRecords.h"
#include "game/core/GameHooks.h"
#include "game/core/StringUtil.h"
#include "game/core/launch/Launcher.h"
#include "game/net/SessionRenewal.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/ui/SdkReport.h"
#include "game/ui/UIManager.h"

namespace {
// The SDK's own pages only tell the log how they went.
void Logged(std::function<void(std::function<void()>, std::function<void()>)> call) {
  // Supplies the success and failure handlers, so a caller only has to wrap them in the callback
  // type its SDK page expects.
  call([] { eng::Log::Message("调用成功"); }, [] { eng::Log::Message("调用失败"); });
}

// Reads one string from a Java map. An exception is logged and becomes an empty string, which the
// caller takes as "keep the default", so one unreadable entry does not stop the other from being
// read.
std::string Entry(const eng::JavaObject& map, const char* key) {
  try {
    // Java erases generic types, so the signature of Map.get names Object for key and result even
    // where both are strings.
    return map.CallSig<std::string>("get", "(Ljava/lang/Object;)Ljava/lang/Object;", key);
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("agreement address ") + key + " unreadable: " + e.what());
    return {};
  }
}
}  // namespace

void PersonalPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<PersonalPanelCtrl>(ctrl);
  if (!mCtrl) return;
  // Set before the SDK is asked, so both buttons have an address to open however late the answer
  // comes.
  userUrl = mCtrl->defaultUserUrl;
  privacyUrl = mCtrl->defaultPrivacyUrl;
  NorvRNative::Instance()->getUserAgreementUrl(
      std::make_shared<NotificationCallBack>(Guard([this](const eng::JavaObject& answer) {
                                               // An address the SDK leaves out keeps the default.
                                               if (std::string u = Entry(answer, "user_agreement_url"); !u.empty())
                                                 userUrl = u;
                                               if (std::string p = Entry(answer, "privacy_policy_url"); !p.empty())
                                                 privacyUrl = p;
                                             }),
                                             nullptr));

  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  // The address is read at the tap, so one that the SDK supplied after opening is used without
  // rebinding.
  mCtrl->user_btn->onClick.AddListener([this] {
    eng::Platform::OpenUrl(userUrl);
    SdkReport::SSTrack(TaAConst::USER_INFORMATION_AGREEMENT_CLICK);
  });
  mCtrl->privacy_btn->onClick.AddListener([this] {
    eng::Platform::OpenUrl(privacyUrl);
    SdkReport::SSTrack(TaAConst::USER_INFORMATION_PRIVACY_CLICK);
  });
  mCtrl->about_btn->onClick.AddListener([] {
    Logged([](auto ok, auto fail) {
      NorvRNative::Instance()->aboutUs(std::make_shared<AboutUsCompleteCallBack>(ok, fail));
    });
    SdkReport::SSTrack(TaAConst::USER_INFORMATION_ABOUT_CLICK);
  });
  mCtrl->deleteAccount_btn->onClick.AddListener([] {
    // Reported before the SDK is called, since success quits the game.
    CUserInformationLogoutClick click;
    click.user_information_logout_click_time = StringUtil::GetTimeStampSecond();
    SdkReport::Track(TaAConst::USER_INFORMATION_LOGOUT_CLICK, click);
    // Once the SDK has deleted the account there is nothing left to play: the game ends. Until it
    // answers, a session the server ends is not renewed: the SDK deletes the player at the server
    // before it forgets the login, and a new login in between would create the player again.
    SessionRenewal::Hold(true);
    // Only failure lifts the hold; after success the process is ending anyway. Neither handler
    // captures the panel, so it may close in the meantime.
    NorvRNative::Instance()->cancleAccount(std::make_shared<CancleAccountCompleteCallBack>(
        [] { eng::Platform::Quit(); }, [] { SessionRenewal::Hold(false); }));
  });
  mCtrl->help_btn->onClick.AddListener([] {
    Logged([](auto ok, auto fail) { NorvRNative::Instance()->help(std::make_shared<HelpCompleteCallBack>(ok, fail)); });
    SdkReport::SSTrack(TaAConst::USER_INFORMATION_FEEDBACK_CLICK);
  });
  InitPanel();
  // The two buttons are wired like the others and merely hidden in this kind of build.
  if (Launcher::IsWhitePack()) {
    eng::Show(mCtrl->about_btn, false);
    eng::Show(mCtrl->help_btn, false);
  }
}

void PersonalPanel::InitPanel() {
  const SdkDataSet sdk = SdkLocalCacal::Instance()->GetSdkData();
  eng::SetText(mCtrl->userId_txt, "玩家ID:" + sdk.id);
  // The id is shown either way; without a WeChat link the name and picture keep what the template
  // holds.
  if (!sdk.wxLogined) return;
  eng::SetText(mCtrl->userName_txt, "用户昵称:" + sdk.nickname);
  // The loader is an optional hook; while it is unset the picture stays as it is.
  if (mCtrl->usericon && GameHooks::LoadWxHeadImage) GameHooks::LoadWxHeadImage(sdk.headimgurl, mCtrl->usericon);
}
