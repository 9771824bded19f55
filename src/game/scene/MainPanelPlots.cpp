// The plot controls of the main panel: bubbles and growth bars over the six plots.
#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/ConfigEntries.h"
#include "game/core/EventManager.h"
#include "game/core/GameHooks.h"
#include "game/core/StringUtil.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/resource/ResourceManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/panels/rewards/SurprisePanel.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanel.h"
#include "game/scene/MainPanelFunction.h"
#include "game/scene/MainSceneLogic.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
// World point -> screen (world camera) -> local point of `rect`'s parent (UI camera).
bool WorldToUILocal(eng::Vec3 world, eng::RectTransform* parent, eng::Point2* out) {
  eng::Camera* wc = eng::Camera::World();
  eng::Camera* uc = eng::Camera::UI();
  // On failure the caller must not use *out, since nothing has been written to it here.
  if (!wc || !uc || !parent) return false;
  eng::Point2 screen = wc->WorldToScreenPoint({world.x, world.y});
  return eng::ScreenPointToLocalPointInRectangle(parent, screen, uc, out);
}

// A panel that has just loaded has not been through a layout pass yet; its rects would still read
// as the identity and put everything at the screen centre.
void EnsureLaidOut(eng::RectTransform* rect) {
  if (rect && !rect->Placed()) eng::UISystem::Layout();
}

// dy is added in the parent's local units, and z is reset to 0.
void PlaceAt(eng::SceneObject* obj, eng::Point2 local, float dy) {
  if (!obj) return;
  obj->GetTransform().localPosition = {local.x, local.y + dy, 0};
}
}  // namespace

// Pins the bubbles and bars to their plots, then moves a scene effect under the money-save button.
// The two halves convert in opposite directions: plots go from world to UI, the effect from UI to
// world. Scene access goes through a callback that is handed the plot index back as i.
void MainPanel::FollowObjPos() {
  for (int p = 0; p < 6; ++p) {
    GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>(
        Guard([this](MainSceneLogic* logic, int i) {
          if (!logic || !logic->mCtrl || i >= static_cast<int>(logic->mCtrl->plants.size())) return;
          if (i >= static_cast<int>(mCtrl->plantbtnList.size()) || !mCtrl->plantbtnList[i]) return;
          PlantObj* plot = logic->mCtrl->plants[i].Get();
          if (!plot) return;
          eng::SceneObject* btn = mCtrl->plantbtnList[i]->Owner();
          eng::Point2 local;
          EnsureLaidOut(eng::RectOf(btn->Parent()));
          if (!WorldToUILocal(plot->Owner()->GetTransform().position(), eng::RectOf(btn->Parent()), &local)) return;
          // The bubble sits 115 above the plot's point and the bar 10 below it: a local y of 200
          // gives 315 and 190. The bar reuses the point computed for the bubble's parent, so both
          // parents need the same local frame.
          PlaceAt(btn, local, 115);
          if (i < static_cast<int>(mCtrl->CdSliderList.size()) && mCtrl->CdSliderList[i])
            PlaceAt(mCtrl->CdSliderList[i]->Owner(), local, -10);
        }),
        p);
  }
  GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>(
      Guard([this](MainSceneLogic* logic, int) {
        if (!logic || !logic->mCtrl || logic->mCtrl->effObj.size() < 3 || !logic->mCtrl->effObj[2]) return;
        if (!mCtrl->moneysave_btn) return;
        auto* rect = eng::RectOf(mCtrl->moneysave_btn->Owner());
        eng::Camera* wc = eng::Camera::World();
        eng::Camera* uc = eng::Camera::UI();
        if (!rect || !wc || !uc) return;
        EnsureLaidOut(rect);
        eng::Point2 screen = uc->WorldToScreenPoint(rect->WorldPosition());
        eng::Point2 world = wc->ScreenToWorldPoint(screen);
        eng::SceneObject* eff = logic->mCtrl->effObj[2].Get();
        eff->GetTransform().SetPosition({world.x, world.y, 0});
        // The nudge is in the effect's own parent space and must follow SetPosition, which would
        // otherwise overwrite it.
        eff->GetTransform().localPosition = eff->GetTransform().localPosition + eng::Vec3{0.9f, -1.4f, 0};
      }),
      0);
}

void MainPanel::GetLandData(const LandListResponse& response) {
  // The scene logic gets the whole response, copied into the callback so that it does not rely on
  // the caller's reference. The panel itself needs just the list.
  GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>(
      [response](MainSceneLogic* logic, int) {
        if (logic) logic->GetLandData(response);
      },
      0);
  RefreshLandList(response.list);
}

// Replaces whatever the bubble did before, so one tap runs one action. Clearing lockActionAdded
// matters: RefreshLockLand would otherwise believe its unlock listener was still attached and skip
// adding it.
void MainPanel::SetBubbleAction(int p, std::function<void()> action) {
  eng::Button* btn = mCtrl->plantbtnList[p].Get();
  if (!btn) return;
  btn->onClick.RemoveAllListeners();
  btn->onClick.AddListener(std::move(action));
  lockActionAdded[p] = false;
}

// Sets each listed plot's bubble from its row: locked, growing, ripe or empty. Row order decides
// which bubbles show. With plots 0 to 5 listed in order as growing, growing, empty, empty, locked,
// locked, the bubbles of 1 and 2 show, those of 0 and 3 are hidden, 4 gets the signboard and 5 the
// padlock.
void MainPanel::RefreshLandList(const std::vector<CropListData>& list) {
  if (mCtrl->plantbtnList.size() < 6 || mCtrl->plantImgList.size() < 6 || mCtrl->CdSliderList.size() < 6) return;
  bool metLocked = false, metEmpty = false;
  int lastGrowing = -1;
  for (const CropListData& row : list) {
    const int p = MainSceneLogic::PlotOf(row);
    if (p < 0) continue;
    eng::Button* btn = mCtrl->plantbtnList[p].Get();
    eng::Image* icon = mCtrl->plantImgList[p].Get();
    if (!btn || !icon) continue;
    auto caption = [this, p](const char* text) {
      if (p < static_cast<int>(mCtrl->bubbleTextList.size()) && mCtrl->bubbleTextList[p])
        mCtrl->bubbleTextList[p]->SetText(text);
    };
    auto background = [btn](bool on) {
      if (auto* bg = btn->Owner()->GetComponent<eng::Image>()) bg->SetEnabled(on);
    };
    // The lock test comes first because a locked row may also have crop_id 0 and would otherwise
    // be treated as an empty plot.
    if (row.crop_unlock == 0) {
      RefreshLockLand(p, metLocked);
      metLocked = true;
    } else if (row.crop_id != 0 && row.end_time > 0) {
      // Growing bubbles are hidden here, and the last one found is shown again after the loop, so
      // a single speed-up bubble is visible at a time.
      btn->Owner()->SetActive(false);
      lastGrowing = p;
      ShowTween(p);
      const int crop = row.crop_id, end = row.end_time;
      ResourceManager::Instance()->GetImageAndSet(
          "Icon/icon_jjiasu.png", icon, Guard([this, p, crop, end, caption, background](int, eng::SceneObject*) {
            // end_time is used as seconds left. An existing entry keeps its max and has just min
            // replaced; a new one takes max from GetMaxCd at the current order level.
            if (cdValueList[p])
              cdValueList[p]->min = static_cast<float>(end);
            else
              cdValueList[p].emplace(static_cast<float>(end),
                                     static_cast<float>(GetMaxCd(crop, GameManager::Instance()->OrderLevel)));
            // Makes the next update() run a countdown pass at once, so the bar and time text don't
            // wait out the rest of the second.
            interval = 0;
            caption("加速");
            background(true);
            if (auto* img = mCtrl->plantImgList[p].Get()) img->SetNativeSize();
            SetBubbleAction(p, [crop] { MainPanelFunction::OpenAcceleratePanel(crop); });
          }));
    } else if (row.crop_id != 0 && row.end_time == 0) {
      btn->Owner()->SetActive(true);
      ShowTween(p);
      // Stays empty if the config or the crop is missing; HarvestPlant then shows no tip.
      std::string name;
      if (cropConfig)
        if (const CropInfo* c = (*cropConfig)[row.crop_id]) name = c->crop_name;
      ResourceManager::Instance()->GetImageAndSet(
          "Icon/icon_liandao.png", icon, Guard([this, p, name, caption, background](int, eng::SceneObject*) {
            // Dropping the entry takes the plot out of the countdown in UpdateCdBar.
            cdValueList[p].reset();
            caption("收获");
            background(true);
            if (auto* img = mCtrl->plantImgList[p].Get()) img->SetNativeSize();
            SetBubbleAction(p, [p, name] { MainPanelFunction::HarvestPlant(p, name); });
          }));
    } else if (row.crop_id == 0) {
      // The first empty plot in the list shows its sowing bubble; later empty ones stay hidden.
      btn->Owner()->SetActive(!metEmpty);
      metEmpty = true;
      ShowTween(p);
      // Undoes the -50 or -100 offset that RefreshLockLand gives the icon, which a newly unlocked
      // plot would otherwise keep.
      icon->Owner()->GetTransform().localPosition = {0, 10, 0};
      ResourceManager::Instance()->GetImageAndSet("Icon/icon_chutou.png", icon,
                                                  Guard([this, p, caption, background](int, eng::SceneObject*) {
                                                    caption("播种");
                                                    background(true);
                                                    if (auto* img = mCtrl->plantImgList[p].Get()) img->SetNativeSize();
                                                    SetBubbleAction(p, [p] { MainPanelFunction::OpenPlantPanel(p); });
                                                  }));
    }
    if (auto* bar = mCtrl->CdSliderList[p].Get()) bar->Owner()->SetActive(row.end_time > 0);
  }
  // Has to wait until the loop ends, as only then is the last growing plot known.
  if (lastGrowing >= 0) mCtrl->plantbtnList[lastGrowing]->Owner()->SetActive(true);
}

// Despite its name, firstUnlock is true when an earlier row was already locked. False gives the
// signboard, for the first locked plot; true gives the padlock.
void MainPanel::RefreshLockLand(int index, bool firstUnlock) {
  eng::Button* btn = mCtrl->plantbtnList[index].Get();
  btn->Owner()->SetActive(true);
  if (auto* bg = btn->Owner()->GetComponent<eng::Image>()) bg->SetEnabled(false);
  if (index < static_cast<int>(mCtrl->bubbleTextList.size()) && mCtrl->bubbleTextList[index])
    mCtrl->bubbleTextList[index]->SetText("");
  eng::Image* icon = mCtrl->plantImgList[index].Get();
  // With the bubble's background off, the signboard (or padlock) below it is all the player sees:
  // it takes the taps for the button, else they fall through to the plot behind.
  icon->raycastTarget = true;
  const bool sign = !firstUnlock;
  ResourceManager::Instance()->GetImageAndSet(sign ? "Other/td_jiesuomupai.png" : "Other/icon_suo.png", icon,
                                              [sign](int, eng::SceneObject* o) {
                                                if (!o) return;
                                                if (auto* img = o->GetComponent<eng::Image>()) img->SetNativeSize();
                                                // The two pictures need different offsets, so the
                                                // position is set along with the loaded image: -50
                                                // for the signboard, -100 for the padlock.
                                                o->GetTransform().localPosition = {0, sign ? -50.f : -100.f, 0};
                                              });
  // Repeated refreshes of a plot that is still locked keep the listener already attached.
  // SetBubbleAction clears the flag when it installs another action.
  if (!lockActionAdded[index]) {
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([] { MainPanelFunction::OpenUnlockPanel(); });
    lockActionAdded[index] = true;
  }
}

void MainPanel::ShowTween(int index) {
  // Land lists arrive repeatedly, and a second endless tween on the same bubble would compete with
  // the first.
  if (bubbleTween[index]) return;
  eng::SceneObject* btn = mCtrl->plantbtnList[index]->Owner();
  // The height is read once, here, so the bubble should already be in place over its plot. From y
  // 315 it swings to 305 and back, one second each way.
  const float y = btn->GetTransform().localPosition.y;
  eng::DOLocalMoveY(btn, y - 10, 1)->SetEase(eng::Ease::Linear)->SetLoops(-1, eng::LoopType::Yoyo)->SetId(btn->Name());
  bubbleTween[index] = true;
}

int MainPanel::GetMaxCd(int crop_id, int dingdanLv) const {
  const CropInfo* crop = cropConfig ? (*cropConfig)[crop_id] : nullptr;
  if (!crop) return 0;
  // Integer division drops part seconds: 90500 ms gives 90. A result of 0, also returned for an
  // unknown crop, makes UpdateBar hold the bar at 0.
  return CropGrowTimeMs(crop->crop_time, dingdanLv, false) / 1000;
}

void MainPanel::update() {
  // interval holds the seconds until the next countdown pass; UpdateCdBar returns early while it
  // is above 0 and sets it back to 1 after a pass.
  interval -= static_cast<float>(eng::Time::deltaTime());
  UpdateCdBar();
}

void MainPanel::UpdateCdBar() {
  if (interval > 0) return;
  for (int i = 0; i < 6; ++i) {
    // An entry with time left is drawn and counted down; one that has reached 0 is finished off in
    // the next branch. Plots without an entry are skipped.
    if (cdValueList[i] && cdValueList[i]->min > 0) {
      UpdateBar(i);
    } else if (cdValueList[i]) {
      if (GameHooks::Guiding() && GameHooks::GuideDoGuide) GameHooks::GuideDoGuide(30005);
      if (i < static_cast<int>(mCtrl->CdSliderList.size()) && mCtrl->CdSliderList[i])
        mCtrl->CdSliderList[i]->Owner()->SetActive(false);
      // The plot's new state comes from the server, so its bubble is not changed to harvest here.
      // Resetting the entry straight after keeps the request from being repeated on the next pass.
      PlantRequest();
      cdValueList[i].reset();
    }
    // Tests the entry again because the branch above may just have reset it. From half grown on,
    // the scene plot is refreshed on each pass: with max 100, that starts when the bar is drawn at
    // min 50.
    if (cdValueList[i] && i < static_cast<int>(mCtrl->CdSliderList.size()) && mCtrl->CdSliderList[i] &&
        mCtrl->CdSliderList[i]->Value() >= 0.5f) {
      GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>(
          [](MainSceneLogic* logic, int idx) {
            if (logic) logic->RefreshPlant(idx);
          },
          i);
    }
  }
  interval = 1;
}

void MainPanel::UpdateBar(int i) {
  PlantCD& cd = *cdValueList[i];
  if (i < static_cast<int>(mCtrl->CdSliderList.size()) && mCtrl->CdSliderList[i]) {
    // Shows the share already grown: max 200 and min 50 give 0.75. The clamp covers a min above
    // max, such as 250 of 200, which would give -0.25, and the max test avoids dividing by zero.
    const float v = cd.max > 0 ? std::clamp(1.f - cd.min / cd.max, 0.f, 1.f) : 0.f;
    mCtrl->CdSliderList[i]->SetValue(v, false);
  }
  if (i < static_cast<int>(mCtrl->grownCdTextList.size()) && mCtrl->grownCdTextList[i])
    mCtrl->grownCdTextList[i]->SetText(StringUtil::FormatTime(static_cast<int>(std::floor(cd.min))));
  // Subtracts after drawing, so a min of 3 shows 3, 2 and 1 on three passes, and the fourth finds
  // 0 and ends the countdown.
  cd.min -= 1;
}

void MainPanel::GainPlantResponseCB(const GainPlantResponse& response) {
  net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
  const bool surprise = response.if_jing_xi;
  if (surprise && !GameHooks::Guiding() && !Launcher::IsWhitePack())
    UIManager::Instance()->OpenUI<SurprisePanel>(std::make_shared<SurpriseParameter>(1), false);
  // The event needs the lucky-crop count from the updated user data, so it is tracked in this
  // callback. surprise is copied out beforehand because the response may be gone by then.
  GameManager::Instance()->UpdateUserdata([surprise](const UserDataResponse& user) {
    if (!surprise) return;
    eng::Log::Message("crop_luck_times " + std::to_string(user.crop_luck_times));
    CHarvestSurprisedCrop rec;
    rec.harvest_surprised_times = user.crop_luck_times;
    TaAPIHelper::Track("harvest_surprised_crop", rec);
  });
  Global::ShowCommonEffs(response.reward, response.copper_coin, 0);
  // The two gains are recorded as separate drops, each with its own source name and currency slot.
  Global::CurrencyChangeDrop("crop_reward", response.reward, 0, 0);
  Global::CurrencyChangeDrop("plant", 0, response.copper_coin, 0);
  // Listeners on the bus expect a LandListResponse, so the plot list in the harvest reply is
  // wrapped in one. Just the list is filled in; other fields keep their defaults.
  LandListResponse lands;
  lands.list = response.list;
  EventManager::SprotoBroadcastMessage<LandListResponse>(lands);
  RefreshLandList(response.list);
}
