/*
 * Implements the steps of the SDK test console, each of which makes one SDK call and shows the
 * outcome on its toggle row. A step is polled through work(): the first call runs Start, and later
 * calls only return isComplate. The SDK's answer arrives in a handler, which calls Pass, Fail or
 * Result to mark the row and end the step. Advert steps differ in that a shown advert marks the
 * row first and ends the step later, when it closes. A step whose handlers never end it would keep
 * its poller waiting.
 */
#include "game/sdkconsole/FunctionTasks.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "game/sdk/AdService.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"
#include "game/sdk/RiskCallBacks.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/sdk/SdkMain.h"
#include "game/sdkconsole/TestPlacements.h"

namespace sdkconsole {

// Builds the real-name request from the stored login. If the record is unreadable the warning is
// logged and an unfilled request is returned, so the step can still run. Nothing is half copied,
// as the read comes before the first assignment.
AuthenticationJsonData StoredAuthentication() {
  AuthenticationJsonData auth;
  try {
    SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
    auth.uid = r.id;
    auth.product_id = r.product_id;
    auth.main_product_id = r.main_product_id;
    auth.product_name = r.product_name;
    auth.main_product_name = r.main_product_name;
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("SDK console: the stored login record is unreadable: ") + e.what());
  }
  return auth;
}

const char* StatusName(ELoginFailStatus status) {
  switch (status) {
    case ELoginFailStatus::NetError:
      return "NetError";
    case ELoginFailStatus::ConfigError:
      return "ConfigError";
    case ELoginFailStatus::UserForbidden:
      return "UserForbidden";
    case ELoginFailStatus::DeviceForbidden:
      return "DeviceForbidden";
    case ELoginFailStatus::Other:
      return "Other";
  }
  // Reached only by a value outside the listed enumerators.
  return "Other";
}

// Returns false while the step is waiting, which tells the poller to call again.
bool FunctionTask::work() {
  if (!isDoWork) {
    // Set before Start, so a Start that throws is not run a second time by a later poll.
    isDoWork = true;
    if (NorvRToggleEx* row = toggle.Get()) row->SetIsOn(true);
    Start();
  }
  // Read after Start, so a step that ends inside Start is finished in the same call.
  return isComplate;
}

// The row pointer can be null; then only the display is skipped and the step still ends. Passing
// false marks the row but leaves the step running, as AdTask does while an advert is on screen.
void FunctionTask::Pass(bool complete) {
  if (NorvRToggleEx* row = toggle.Get()) row->SetPass();
  if (complete) Complete();
}

void FunctionTask::Fail(bool complete) {
  if (NorvRToggleEx* row = toggle.Get()) row->SetUnPass();
  if (complete) Complete();
}

// Shows a text instead of a pass or fail mark and always ends the step. It serves answers that are
// neither, such as a cancelled check, and failures that carry a reason.
void FunctionTask::Result(const std::string& text) {
  if (NorvRToggleEx* row = toggle.Get()) row->SetResult(text);
  Complete();
}

// The placements are copied when the step is created, so Start sends the list as it stood then.
Init3rdTask::Init3rdTask(NorvRToggleEx* row)
    : FunctionTask(row), list(std::make_shared<AdParamList>(TestPlacementList())) {}

void Init3rdTask::Start() {
  eng::Log::Message(" Init3rdTask ");
  auto self = Self<Init3rdTask>();
  NorvRNative::Instance()->init3rdSdk(true, list->ToJson(),
                                      std::make_shared<NorvRiskControlSystemInitCallBack>(
                                          [self](const std::string& queryId, bool) {
                                            // Stored as in SdkMain's own start-up, so code reading
                                            // queryID or chanel from SdkMain also works after a
                                            // console run.
                                            SdkMain::Instance()->queryID = queryId;
                                            SdkMain::Instance()->chanel = NorvRNative::Instance()->getChannel();
                                            self->Pass();
                                            eng::Log::Message(" Init3rdTask OK :" + queryId);
                                          },
                                          [self] {
                                            self->Fail();
                                            eng::Log::Message(" Init3rdTask fail ");
                                          },
                                          nullptr));
}

// A failure shows the status name, such as NetError, in place of a plain fail mark.
void TouristLoginTask::Start() {
  eng::Log::Message(" Init touristLogin ");
  auto self = Self<TouristLoginTask>();
  NorvRNative::Instance()->touristLogin(
      std::make_shared<TouristLoginCallBack>([self](const TouristLoginJsonData&) { self->Pass(); },
                                             [self](ELoginFailStatus s) { self->Result(StatusName(s)); }));
}

void InitSdkTask::Start() {
  eng::Log::Message(" Init init ");
  auto self = Self<InitSdkTask>();
  NorvRNative::Instance()->init(std::make_shared<NorvRiskControlSystemCompleteCallBack>(
      [self] {
        self->Pass();
        eng::Log::Message(" Init ok ");
      },
      [self] {
        self->Fail();
        eng::Log::Message(" Init fail ");
      }));
}

void AuthentiTask::Start() {
  auto self = Self<AuthentiTask>();
  AuthenticationJsonData auth = StoredAuthentication();
  // A failed check ends the step too: without it the rest of the run would wait for ever.
  NorvRNative::Instance()->authentication(
      &auth, std::make_shared<AuthenticationCompleteCallBack>([self](int) { self->Pass(); }, [self] { self->Fail(); },
                                                              [self] { self->Result("实名取消"); },
                                                              [self] { self->Result("实名关闭"); }));
}

// A forced offline is shown as text, apart from a failed init, which gets the fail mark.
void AntiAddiTask::Start() {
  auto self = Self<AntiAddiTask>();
  NorvRNative::Instance()->antiAddiction(std::make_shared<AntiAddictionCompleteCallBack>(
      [self] { self->Pass(); }, [self] { self->Fail(); }, [self] { self->Result("要求下线!"); }));
}

void AboutTask::Start() {
  auto self = Self<AboutTask>();
  NorvRNative::Instance()->aboutUs(
      std::make_shared<AboutUsCompleteCallBack>([self] { self->Pass(); }, [self] { self->Fail(); }));
}

void HelpTask::Start() {
  auto self = Self<HelpTask>();
  NorvRNative::Instance()->help(
      std::make_shared<HelpCompleteCallBack>([self] { self->Pass(); }, [self] { self->Fail(); }));
}

void CancelAccountTask::Start() {
  auto self = Self<CancelAccountTask>();
  NorvRNative::Instance()->cancleAccount(
      std::make_shared<CancleAccountCompleteCallBack>([self] { self->Pass(); }, [self] { self->Fail(); }));
}

void WxLoginTask::Start() {
  auto self = Self<WxLoginTask>();
  NorvRNative::Instance()->vchatLogin(
      std::make_shared<WXCallBack>([self](const TouristLoginJsonData&) { self->Pass(); },
                                   [self](ELoginFailStatus s) { self->Result(StatusName(s)); }));
}

// Sends a request with no field filled in, so this tests the call and its answer rather than a
// real payout. A refusal shows the SDK's message and ends the step like a success does.
void WithdrawalTask::Start() {
  auto self = Self<WithdrawalTask>();
  WxWithdrawData empty;
  NorvRNative::Instance()->vchatWithdrawal(
      &empty, std::make_shared<VchatWithdrawalCallBack>(
                  [self](const WithdrawSuccessInfo*) { self->Pass(); },
                  [self](const std::string& message, const std::string&) { self->Result(message); }));
}

// Null when there is no list; Start and FeedAdTask::work both check for that before using the
// result.
const AdParamBuilder* AdTask::Placement() const { return list_ ? list_->GetAdParamByIndex(index_) : nullptr; }

void AdTask::Start() {
  const AdParamBuilder* p = Placement();
  if (!p) {  // no test placements set
    Fail();
    return;
  }
  auto self = Self<AdTask>();
  // Three outcomes are possible: not shown fails and ends the step, shown marks it passed but
  // keeps it open, and the last handler ends it on close.
  AdService::Instance()->LoadAndShow(
      type_, *p,
      [self](bool shown) {
        if (shown)
          self->Pass(false);  // on until the advert closes
        else
          self->Fail();
      },
      nullptr, [self] { self->Complete(); });
}

// Each of the four advert steps ties an advert type to a fixed index in the shared list. The order
// of the test placements therefore has to match these constants, or a step would load another
// type's placement.
SplashAdTask::SplashAdTask(NorvRToggleEx* row, std::shared_ptr<AdParamList> list)
    : AdTask(row, std::move(list), EAdType::Splash, kSplash) {}
RewardAdTask::RewardAdTask(NorvRToggleEx* row, std::shared_ptr<AdParamList> list)
    : AdTask(row, std::move(list), EAdType::Reward, kReward) {}
InsertAdTask::InsertAdTask(NorvRToggleEx* row, std::shared_ptr<AdParamList> list)
    : AdTask(row, std::move(list), EAdType::Interstitial, kInterstitial) {}
FeedAdTask::FeedAdTask(NorvRToggleEx* row, std::shared_ptr<AdParamList> list)
    : AdTask(row, std::move(list), EAdType::Feed, kFeed) {}

// Notes the start time for the limit in work() and sets the view size before the advert is
// requested, as the placement is passed on in AdTask::Start.
void FeedAdTask::Start() {
  time = eng::Time::realtimeSinceStartup();
  // Guards the direct index below; with no list or too short a list the size is skipped and
  // AdTask::Start deals with the placement.
  if (list_ && static_cast<int>(list_->list.size()) > index_) {
    const int w = eng::Screen::Width(), h = eng::Screen::Height();
    // On a 1080 by 1920 screen this is {0, 960, 1080, 960}. It changes the shared list itself, so
    // other holders of the list see the new size.
    list_->list[static_cast<size_t>(index_)].SetViewSize({0, h / 2, w, h / 2});
  }
  AdTask::Start();
}

// Adds a time limit, so a feed advert that nobody closes cannot hold up the run. The limit is
// checked only when polled, and the step ends at the first poll more than kSeconds after Start.
bool FeedAdTask::work() {
  // Runs first because the opening call goes through Start, which sets time; comparing earlier
  // would use an unset start.
  bool done = AdTask::work();
  if (!done && eng::Time::realtimeSinceStartup() - time > kSeconds) {
    if (const AdParamBuilder* p = Placement()) AdService::Instance()->CloseFeedAd(p->GetAdId());
    Complete();
    // The local result was taken before Complete, so it is updated by hand to end the step in this
    // same poll.
    done = true;
  }
  return done;
}

}  // namespace sdkconsole
