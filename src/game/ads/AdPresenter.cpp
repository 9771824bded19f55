// The advert gate of Global: which placement an ad id means, the guards, the analytics sends and
// the cool-downs. Loading and showing is the ad service's job.
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "game/analytics/TaAConst.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/core/Edition.h"
#include "game/core/GameHooks.h"
#include "game/net/login/NetDataManager.h"
#include "game/sdk/AdLoader.h"
#include "game/sdk/AdService.h"
#include "game/sdk/AdTypes.h"
#include "game/ui/Global.h"
#include "game/ui/SdkReport.h"
#include "game/ui/UIManager.h"

namespace {

// For log text only; a value outside the enum falls through to "Unknown".
const char* TypeName(EAdType type) {
  switch (type) {
    case EAdType::Splash:
      return "Splash";
    case EAdType::Reward:
      return "Reward";
    case EAdType::Feed:
      return "Feed";
    case EAdType::Interstitial:
      return "Interstitial";
  }
  return "Unknown";
}

// Null while there is no placement list, for a negative id, or when the lookup gives null. Callers
// copy the strings they need out of the record, because the ad callbacks may run after they have
// returned.
const AdParamBuilder* Placement(int id) {
  auto& list = NetDataManager::Instance()->adParamList;
  if (!list || id < 0) return nullptr;
  return list->GetAdParamByIndex(id);
}

bool Cooling(const std::string& scene) {
  // Both hooks are optional: without AdMayShow nothing counts as cooling down, and without
  // AdCoolDownLeft a block is just not logged.
  if (!GameHooks::AdMayShow || GameHooks::AdMayShow(scene)) return false;
  if (GameHooks::AdCoolDownLeft) eng::Log::Message(GameHooks::AdCoolDownLeft(scene));
  return true;
}

void StartCoolDown(const std::string& scene) {
  if (GameHooks::StartAdCoolDown) GameHooks::StartAdCoolDown(scene);
}

// Sends two events with the same placement, scene and type. Callers run it before they ask the ad
// service, so an advert that then fails to load has its trigger counted too.
void SendTrigger(const AdParamBuilder& p, int type) {
  CAdTrigger trigger;
  trigger.major_placement_id = p.mPlacementId;
  trigger.ad_scene = p.ad_scenes_name;
  trigger.ad_type = type;
  SdkReport::Track(TaAConst::AD_TRIGGER, trigger);
  CAdscenarioStart start;
  start.adscenario_id = p.mPlacementId;
  start.ad_scenes_name = p.ad_scenes_name;
  start.ad_type = type;
  SdkReport::Track(TaAConst::ADSCENARIO_START, start);
}

// Ready and effective are fixed at true, because this is called just from the callbacks of an
// advert that did show.
void SendShow(const std::string& placement, const std::string& scene, int type) {
  CAdShow show;
  show.ad_scene = scene;
  show.is_ready = true;
  show.is_effective = true;
  show.ad_type = type;
  show.major_placement_id = placement;
  SdkReport::Track(TaAConst::AD_SHOW, show);
}

void SendClose(const std::string& placement, int type) {
  CAdClose close;
  close.ad_type = type;
  close.major_placement_id = placement;
  SdkReport::Track(TaAConst::AD_CLOSE, close);
}

// One "ad_click" per showing: the mark is taken off when the advert closes.
std::function<void()> ClickReporter(const std::string& placement, const std::string& scene, int type) {
  // Captured by value, as the click can come after the calling function has returned.
  return [placement, scene, type] {
    // The presence of the key is the mark, not its value, so it has to be erased before another
    // click on this placement is reported.
    if (Global::isClick.count(placement)) return;
    Global::isClick[placement] = true;
    CAdClick click;
    click.ad_scene = scene;
    click.ad_type = type;
    click.major_placement_id = placement;
    SdkReport::Track(TaAConst::AD_CLICK, click);
  };
}

// The placement of `id` when an ad of `type` may show now (not the white pack, not during the
// tutorial, not cooling down), its trigger reported; null otherwise.
const AdParamBuilder* TriggerOutsideGuide(int id, EAdType type) {
  if (Edition::IsWhitePack() || GameHooks::Guiding()) return nullptr;
  const AdParamBuilder* p = Placement(id);
  // The cool-down is checked before SendTrigger, so a blocked attempt reports nothing.
  if (!p || Cooling(p->ad_scenes_name)) return nullptr;
  SendTrigger(*p, static_cast<int>(type));
  return p;
}

}  // namespace

// Unlike the interstitial and feed paths, this one is open during the tutorial. needCD decides
// whether the scene's cool-down is respected beforehand and started after a success.
void Global::LoadAndShowAdv(int id, FlagCallback succcb, bool needCD, EAdType type, Callback closeCb) {
  if (Edition::IsWhitePack()) return;
  eng::Log::Message(std::string(needCD ? "True" : "False") + " type == " + TypeName(type));
  const AdParamBuilder* p = Placement(id);
  if (!p) return;
  const std::string placement = p->mPlacementId;
  const std::string scene = p->ad_scenes_name;
  if (needCD && Cooling(scene)) return;
  const int t = static_cast<int>(type);
  SendTrigger(*p, t);
  AdService::Instance()->LoadAndShow(
      type, *p,
      [=](bool flag) {
        if (!needCD) eng::Log::Message(std::string("result == ") + (flag ? "True" : "False"));
        if (flag) {
          // A rewarded advert reports the finished video first, then the show.
          if (type == EAdType::Reward) {
            CAdVideoComplete done;
            done.ad_scene = scene;
            done.ad_type = t;
            done.major_placement_id = placement;
            SdkReport::Track(TaAConst::AD_VIDEO_COMPLETE, done);
          }
          SendShow(placement, scene, t);
          // Here the cool-down starts with the success result; interstitials and feeds start
          // theirs on close.
          if (needCD) StartCoolDown(scene);
        }
        if (succcb) succcb(flag);
      },
      ClickReporter(placement, scene, t),
      [=] {
        SendClose(placement, t);
        if (needCD) {
          Global::isClick.erase(placement);
          if (closeCb) closeCb();
        }
      });
}

// Loads ahead of time: no trigger is sent and the cool-down is not looked at, as
// ShowInterstitialAdv does both when it is time to show.
void Global::LoadInterstitialAd(int id) {
  if (Edition::IsWhitePack() || GameHooks::Guiding()) return;
  const AdParamBuilder* p = Placement(id);
  if (!p) return;
  AdService::Instance()->Load(EAdType::Interstitial, *p, nullptr, false);
}

void Global::ShowInterstitialAdv(int id) {
  const AdParamBuilder* p = TriggerOutsideGuide(id, EAdType::Interstitial);
  if (!p) return;
  const std::string placement = p->mPlacementId;
  const std::string scene = p->ad_scenes_name;
  constexpr int t = static_cast<int>(EAdType::Interstitial);
  AdService::Instance()->Show(
      placement, false, nullptr, [=] { SendShow(placement, scene, t); }, ClickReporter(placement, scene, t),
      [=] {
        SendClose(placement, t);
        // The scene cools down from the moment of closing, and the click mark goes so that the
        // next showing can report a click.
        StartCoolDown(scene);
        Global::isClick.erase(placement);
      });
}

void Global::LoadAndShowFeedAd(int id, const std::string& uiname) {
  const AdParamBuilder* p = TriggerOutsideGuide(id, EAdType::Feed);
  if (!p) return;
  const std::string placement = p->mPlacementId;
  const std::string scene = p->ad_scenes_name;
  constexpr int t = static_cast<int>(EAdType::Feed);
  const int w = eng::Screen::Width();
  const int h = eng::Screen::Height();
  // The bottom quarter of the screen. Taking the integer quarter off h keeps the lower edge exact:
  // h 1625 gives a height of 406 from y 1219, which ends at 1625.
  const AdRect area{0, h - h / 4, w, h / 4};
  // The area goes into a copy, so the shared placement record keeps its own.
  AdParamBuilder placed = *p;
  placed.SetViewSize(area);
  // A placement shown before loads and shows from its record's own copy: that copy takes the area
  // too, as the window may have changed size since.
  if (auto info = AdLoader::Instance()->GetAdInfo(placement)) info->adParam.SetViewSize(area);
  AdService::Instance()->LoadAndShow(
      EAdType::Feed, placed,
      [=](bool flag) {
        if (!flag) {
          // The tip says that the advert failed to load; this path returns before a show is
          // reported.
          Global::ShowCommonTips("加载广告失败");
          return;
        }
        // The panel may have closed while the advert loaded: take it off again at once.
        if (!UIManager::Instance()->IsShowPanel(uiname, false)) Global::CloseFeedAd(id);
        SendShow(placement, scene, t);
      },
      ClickReporter(placement, scene, t),
      [=] {
        SendClose(placement, t);
        StartCoolDown(scene);
        Global::isClick.erase(placement);
      });
}

void Global::CloseFeedAd(int id) {
  if (Edition::IsWhitePack() || GameHooks::Guiding()) return;
  const AdParamBuilder* p = Placement(id);
  if (!p) return;
  AdService* service = AdService::Instance();
  // The close is passed on only when the service has a record for the placement.
  if (service->GetAdInfo(p->mPlacementId)) service->CloseFeedAd(p->mPlacementId);
}
