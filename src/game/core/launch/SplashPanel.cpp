/*
 * Runs the loading screen as a meeting of two conditions: a full bar and loadOver. Init fades the
 * opening picture, the end of that fade starts ShowAutoProgress, and its steps or outside
 * SetProgress calls fill the bar. ClosePanel reports that loading is over. Whichever condition
 * comes second triggers Close, and OnExit then stops the filling and sends the closing reports and
 * request.
 */
#include "game/core/launch/SplashPanel.h"

#include <algorithm>
#include <string_view>

#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Scheduler.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Responses.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/SdkReport.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITweens.h"

// The two names must stay equal; changing one alone stops the build.
static_assert(std::string_view(SplashPanel::kPanelName) == ProgressTarget::kPanelName);

namespace {
constexpr float kFadeSeconds = 2;
constexpr int kAutoSteps = 10;
constexpr float kAutoStep = 0.1f;
// Ten float steps of 0.1 do not sum to exactly 1; anything this close counts as full.
constexpr float kFullEpsilon = 1e-4f;
constexpr const char* kBackground = "UI/splash_bg.png";  // as the template names it
}  // namespace

SplashPanel::SplashPanel()
    : tipsDict{{1, "1、完成订单即可获得高额收益"},
               {2, "2、开垦更多土地可更快完成订单"},
               {3, "3、作物成熟后记得及时收取"},
               {4, "4、厨房可烹饪各种美食，更好的完成订单"},
               {5, "5、订单奖励随着等级提高会不断增加"},
               {11, "11、观看视频可获得元宝，可以兑换奖励"},
               {12, "12、厨房也是可以增加灶台来加快烹饪数量"},
               {13, "13、任务指引完成后有高额的铜币奖励"},
               {14, "14、提高设施等级能获得各种不同效果"},
               {15, "15、全体加速使用后可更快成熟"}} {}

// The steps use this panel, so the scheduler must not run on after it.
SplashPanel::~SplashPanel() { StopAuto(); }

void SplashPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<SplashPanelCtrl>(ctrl);
  if (!mCtrl) return;
  uitween::FadeTo(mCtrl->tips_txt.Get(), 0, kFadeSeconds)->SetEase(eng::Ease::Linear)->Play();
  auto fade = uitween::FadeTo(mCtrl->icon_img.Get(), 0, kFadeSeconds);
  fade->SetEase(eng::Ease::Linear);
  // Both fades last equally long, but only this one carries the follow-up. If either object is
  // gone, the switch and the automatic filling are both skipped.
  fade->OnComplete(Guard([this] {
    if (!mCtrl->fade_obj || !mCtrl->splash_obj) return;
    mCtrl->fade_obj->SetActive(false);
    mCtrl->splash_obj->SetActive(true);
    fadeComplete = true;
    ShowAutoProgress();
  }));
  fade->Play();
}

// Without a slider the progress reads 0, so the bar does not count as full.
float SplashPanel::Progress() const { return mCtrl && mCtrl->progress_sldr ? mCtrl->progress_sldr->Value() : 0.f; }

bool SplashPanel::BarFull() const { return Progress() >= 1.f; }

// Clearing the handle makes a repeated call harmless, which matters because several paths end the
// filling.
void SplashPanel::StopAuto() {
  if (scheduler) {
    scheduler->StopScheduler();
    scheduler = nullptr;
  }
}

// Stops an earlier run first, so two schedulers never push the bar together.
void SplashPanel::ShowAutoProgress() {
  eng::Log::Message("ShowAutoProgress");
  StopAuto();
  if (!mCtrl) return;
  scheduler = Scheduler::Get(mCtrl, kAutoSteps, kAutoStep, Guard([this] {
                               // Continues from the bar's present value: from 0 it takes ten
                               // steps, but if SetProgress has put it at 0.5, five steps fill it
                               // and the run ends early.
                               float v = std::min(1.f, Progress() + kAutoStep);
                               // BarFull tests for 1 exactly, so a bar left a rounding error short
                               // would keep the panel open.
                               if (v >= 1.f - kFullEpsilon) v = 1.f;
                               SetBar(v);
                               if (BarFull()) {
                                 StopAuto();
                                 if (loadOver) Close();
                               }
                             }));
  // The scheduler forgets itself when its repeats are used up.
  scheduler->SetComplate(Guard([this] { scheduler = nullptr; }));
  scheduler->StartScheduler();
}

// The two reports go out only for exactly 1, and even when there is no control; 1.5 also fills the
// bar but reports nothing.
void SplashPanel::SetProgress(float param) {
  if (param == 1.f) {
    SdkReport::SSTrack("first_enter_loading");
    SdkReport::SSTrack("first_time_loading");
  }
  if (!mCtrl) return;
  SetBar(std::clamp(param, 0.f, 1.f));
  if (BarFull()) {
    StopAuto();
    if (loadOver) Close();
  }
}

void SplashPanel::SetBar(float v) {
  if (mCtrl && mCtrl->progress_sldr) mCtrl->progress_sldr->SetValue(v, false);
}

void SplashPanel::SetTips(int id) {
  auto it = tipsDict.find(id);
  if (it == tipsDict.end() || !mCtrl) return;
  mCtrl->tips2_txt->SetText(it->second);
}

// Closes at once only when the bar is already full. Otherwise it just sets loadOver, and the step
// or SetProgress call that fills the bar does the closing.
void SplashPanel::ClosePanel() {
  const bool full = BarFull();
  loadOver = true;
  if (full) Close();
}

void SplashPanel::Close() { UIManager::Instance()->CloseUI(kPanelName); }

void SplashPanel::OnExit() {
  StopAuto();
  // A full-screen picture shown once: it goes with the panel instead of staying cached.
  eng::TextureCache::Get().Release(kBackground);
  SdkReport::SSTrack("first_finish_loading");
  SdkReport::SSTrack("app_homepage");
  net::Get<OfflineRewardResponse>(NetConst::OFF_LINE);
}
