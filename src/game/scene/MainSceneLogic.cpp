/*
 * Runs the homestead scene through two loops of state: the plots, and the day and night cycle. The
 * plots need both the crop table and the server's land list, so LoadConfig and GetLandData each
 * keep what they receive, and whichever comes second calls RefreshLandList. That gives a plot its
 * ground, its crop look from the pool and its tap action. Meanwhile update, registered in Init
 * under a fixed name and removed in OnExit, counts down to SwitchNight or SwitchDay and moves the
 * clouds. Pool and picture loads can end late, so their callbacks check the current state before
 * acting.
 */
#include "game/scene/MainSceneLogic.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TapTrigger.h"
#include "game/config/loader/DataManager.h"
#include "game/core/Timer.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/launch/SplashPanel.h"
#include "game/core/resource/MusicManager.h"
#include "game/core/resource/PoolManager.h"
#include "game/core/resource/ResourceManager.h"
#include "game/scene/MainPanelFunction.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

int MainSceneLogic::PlotOf(const CropListData& row) {
  // Takes the last two digits less one: 101 gives 0 and 106 gives 5, while 100 gives -1 and 107
  // gives 6, both answered with -1. The hundreds are ignored, so 201 also maps to plot 0.
  int p = row.shouhuo_id % 100 - 1;
  return p >= 0 && p < 6 ? p : -1;
}

void MainSceneLogic::Init(SceneObjControl* ctrl) {
  mCtrl = dynamic_cast<MainSceneCtrl*>(ctrl);
  if (!mCtrl) {
    eng::Log::Error("MainScene: the template has no MainSceneCtrl");
    return;
  }
  // InitScene has to set countdown before update is registered: the field starts at 0, and a tick
  // before that would switch the time of day at once.
  LoadConfig();
  InitScene();
  Timer::AddUpdate("MainSceneLogic", [this] { update(); });
  InitEventTrigger();
  if (Launcher::IsWhitePack()) RefreshWhiteState();
}

// The registered lambda holds this object's pointer, so it must be removed by the same name before
// the object goes away.
void MainSceneLogic::OnExit() { Timer::RemoveUpdate("MainSceneLogic"); }

void MainSceneLogic::LoadConfig() {
  DataManager::Instance()->GetGameConfig<CCropConfig>([this](const CCropConfig& table) {
    cropConfig = table;
    // Land data that came before the table was only stored, so it is drawn now.
    if (netData) RefreshLandList(netData->list);
  });
}

void MainSceneLogic::InitScene() {
  GameManager::Instance()->SetEventState(EEventType::DAY);
  countdown = switchNightInterve;
  // The template has just asked for them: those loads are dropped before any picture is made.
  for (eng::SpriteRenderer* s : NightSprites(false)) {
    // SpriteAddress is still read after Unload, and SwitchNight later brings the same sprites back
    // with Reload.
    s->Unload();
    if (!s->SpriteAddress().empty()) eng::TextureCache::Get().Cancel(s->SpriteAddress());
  }
  MusicManager::Instance()->PlayBkMusic("Audio/BGM_W.ogg");
  if (StartGenerateNPC) StartGenerateNPC();
  Global::LoadInterstitialAd(2);
}

void MainSceneLogic::InitEventTrigger() {
  struct Tap {
    eng::Ref<eng::TapTrigger>* trig;
    const char* event;
    const char* panel;
  };
  // The house and the shop open the same panel but report different events, which is why event and
  // panel are separate columns.
  const Tap taps[] = {{&mCtrl->warehouseTrig, "main_ui_warehouse_btn_click", "WareHousePanel"},
                      {&mCtrl->kitchenTrig, "main_ui_cooking_room_click", "KichenPanel"},
                      {&mCtrl->houseTrig, "main_ui_house_click", "YardMangePanel"},
                      {&mCtrl->shopTrig, "main_ui_booth_click", "YardMangePanel"},
                      {&mCtrl->dogTrig, "main_ui_hope_dog_btn_click", "WishGiftsPanel"}};
  for (const Tap& t : taps) {
    eng::TapTrigger* trig = t.trig->Get();
    // A scene without one of these triggers still gets the others.
    if (!trig) continue;
    std::string event = t.event, panel = t.panel;
    trig->AddPointerDown([event, panel](const eng::PointerEvent&) {
      NorvRNative::Instance()->SSTrack(event);
      UIManager::Instance()->OpenUI(panel, nullptr, false);
    });
  }
}

void MainSceneLogic::RefreshWhiteState() {
  // The size check lets a template with a shorter effObj list pass without an out-of-range access.
  for (int i : {2, 3})
    if (i < static_cast<int>(mCtrl->effObj.size()) && mCtrl->effObj[i]) mCtrl->effObj[i]->SetActive(false);
  if (auto* dog = mCtrl->dogTrig.Get()) dog->SetEnabled(false);
}

void MainSceneLogic::GetLandData(const LandListResponse& response) {
  // Stored even when the table is still on its way, because LoadConfig's callback draws from this
  // copy.
  netData = response;
  if (cropConfig) RefreshLandList(response.list);
}

void MainSceneLogic::SetTap(int p, std::function<void()> action) {
  PlantObj* plot = mCtrl->plants[p].Get();
  if (!plot || !plot->plant) return;
  auto* trig = plot->plant->Owner()->GetComponent<eng::TapTrigger>();
  if (!trig) return;
  // A plot's action changes with its state. Without the clear, each refresh would add one more
  // handler and a single tap would run old actions as well as the new one.
  trig->triggers.clear();
  trig->AddPointerDown([action](const eng::PointerEvent&) { action(); });
}

void MainSceneLogic::ClearLooks(int p) {
  PlantObj* plot = mCtrl->plants[p].Get();
  if (!plot || !plot->plantRoot) return;
  // Emptying the wanted address also turns away a look that is still loading: ShowLook's callback
  // finds no match and gives the object back to the pool.
  wantedLook[p].clear();
  // Works on a copy of the child list, since handing a child to the pool may change the list being
  // walked.
  std::vector<eng::SceneObject*> kids(plot->plantRoot->Children().begin(), plot->plantRoot->Children().end());
  for (eng::SceneObject* c : kids) PoolManager::Instance()->PushObj(c);
}

void MainSceneLogic::ShowLook(int p, const std::string& address, const std::vector<std::string>& keep, bool sound) {
  PlantObj* plot = mCtrl->plants[p].Get();
  if (!plot || !plot->plantRoot) return;
  eng::SceneObject* root = plot->plantRoot.Get();
  // Only the first child is compared, by its name, which is expected to equal the pool address. A
  // growing crop passes both of its looks in keep, so a plot already showing the ripe one is not
  // set back.
  if (root->ChildCount() > 0) {
    const std::string& first = root->GetChild(0)->Name();
    for (const auto& k : keep)
      if (first == k) return;
  }
  if (wantedLook[p] == address) return;  // already on its way from the pool
  ClearLooks(p);
  // Must follow ClearLooks, which empties this entry, and precede GetObj, so that the callback
  // finds its address here even if it runs at once.
  wantedLook[p] = address;
  eng::Ref<eng::SceneObject> rootRef(root);
  PoolManager::Instance()->GetObj(address, [this, p, address, rootRef, sound](eng::SceneObject* obj) {
    if (!obj) return;
    if (!rootRef || wantedLook[p] != address) {  // the plot moved on while the look loaded
      PoolManager::Instance()->PushObj(obj);
      return;
    }
    // Nothing is pending any more; from here on the child's name tells which look the plot has.
    wantedLook[p].clear();
    // The look goes under plantRoot before it is activated, and plantRoot itself is switched on
    // because an empty plot turns it off.
    obj->SetParent(rootRef.Get(), 0, false);
    obj->GetTransform().localPosition = {0, 0, 0};
    obj->SetActive(true);
    rootRef->SetActive(true);
    if (sound) MusicManager::Instance()->PlaySound("Audio/Up.ogg");
  });
}

void MainSceneLogic::RefreshLandList(const std::vector<CropListData>& list) {
  if (!mCtrl || mCtrl->plants.size() < 6) return;
  // The splash goes once the first list's grounds are drawn, whatever rows it has: a list without
  // the last plot (or with none at all) must not leave the splash over the homestead.
  auto grounds = std::make_shared<int>(0);
  // Counts grounds still to be drawn. With two plots the count reaches 3, the two pictures take it
  // to 1 and the last call below takes it to 0.
  auto groundDrawn = [this, grounds] {
    if (--*grounds == 0) dealayClosePanel();
  };
  // One extra count held by the loop itself, so pictures that finish while rows are still being
  // read cannot bring the count to 0 early.
  ++*grounds;
  for (const CropListData& row : list) {
    const int p = PlotOf(row);
    if (p < 0) continue;
    PlantObj* plot = mCtrl->plants[p].Get();
    if (!plot) continue;
    const char* ground = row.crop_unlock != 0 ? "Other/td_hese.png" : "Other/td_lvse.png";
    if (plot->plant) {
      ++*grounds;
      ResourceManager::Instance()->GetImageAndSet(ground, plot->plant.Get(), groundDrawn);
    }
    const CropInfo* crop = row.crop_id != 0 && cropConfig ? (*cropConfig)[row.crop_id] : nullptr;
    // A crop with less than 1 left in end_time is ripe: its tap harvests. Any other crop is still
    // growing and its tap opens the accelerate panel.
    if (row.crop_id != 0 && row.end_time < 1) {
      cropId[p] = row.crop_id;
      if (crop) ShowLook(p, crop->crop_effect2, {crop->crop_effect2}, false);
      std::string name = crop ? crop->crop_name : "";
      SetTap(p, [p, name] { MainPanelFunction::HarvestPlant(p, name); });
    } else if (row.crop_id != 0) {
      cropId[p] = row.crop_id;
      // Allows RefreshPlant to ripen this plot once more.
      upgrade[p] = false;
      if (crop) ShowLook(p, crop->crop_effect1, {crop->crop_effect1, crop->crop_effect2}, false);
      int id = row.crop_id;
      SetTap(p, [id] { MainPanelFunction::OpenAcceleratePanel(id); });
    } else if (row.crop_unlock != 0) {
      // An unlocked plot without a crop drops its look, including one still loading, before the
      // planting tap is set.
      ClearLooks(p);
      if (plot->plantRoot) plot->plantRoot->SetActive(false);
      SetTap(p, [p] { MainPanelFunction::OpenPlantPanel(p); });
    } else {
      SetTap(p, [] { MainPanelFunction::OpenUnlockPanel(); });
    }
  }
  // Gives up the loop's own count; with no ground to draw, this call is what brings it to 0.
  groundDrawn();
}

void MainSceneLogic::RefreshPlant(int idx) {
  // The upgrade flag makes repeated calls for the same crop harmless: the look and its sound come
  // once, until RefreshLandList sees a growing crop there again.
  if (idx < 0 || idx >= 6 || upgrade[idx] || !mCtrl) return;
  const CropInfo* crop = cropConfig ? (*cropConfig)[cropId[idx]] : nullptr;
  if (crop) ShowLook(idx, crop->crop_effect2, {crop->crop_effect2}, true);
  upgrade[idx] = true;
}

void MainSceneLogic::dealayClosePanel() {
  // Asked once, and only while there is a splash: a lookup of a closed panel waits for ever.
  if (splashCloseAsked_ || !UIManager::Instance()->FindGroup(SplashPanel::kPanelName)) return;
  // Set before the lookup, so another refresh arriving while it is pending does not ask again.
  splashCloseAsked_ = true;
  UIManager::Instance()->GetUI<SplashPanel>([] {
    if (auto* splash = UIManager::Instance()->GetUI<SplashPanel>()) splash->ClosePanel();
  });
}

void MainSceneLogic::update() {
  // By default the day lasts 90 seconds and the night 30; each switch loads countdown with the
  // length of the phase it begins.
  countdown -= eng::Time::deltaTime();
  if (countdown <= 0) {
    if (GameManager::Instance()->EventState() == EEventType::NIGHT)
      SwitchDay();
    else
      SwitchNight();
  }
  if (eng::SceneObject* clouds = mCtrl ? mCtrl->cloudsObj.Get() : nullptr) {
    auto& t = clouds->GetTransform();
    auto pos = t.position();
    pos.x -= cloudMoveSpeed * eng::Time::deltaTime();
    // At 1.5 units a second the clouds need about 22.7 seconds from 0 to -34, then start over from
    // the origin.
    if (pos.x < -34) pos = {0, 0, 0};
    t.SetPosition(pos);
  }
}

namespace {
// Empty references are ignored, so a template may leave out a group or effect.
void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
void SetEff(const std::vector<eng::Ref<eng::SceneObject>>& effs, size_t i, bool on) {
  if (i < effs.size()) SetActive(effs[i], on);
}
}  // namespace

std::vector<eng::SpriteRenderer*> MainSceneLogic::NightSprites(bool fadedOnly) const {
  std::vector<eng::SpriteRenderer*> out;
  if (!mCtrl) return out;
  for (auto& s : mCtrl->nighteffs)
    if (s) out.push_back(s.Get());
  // The sprites in nighteffs are the ones that fade; the rest below are simply switched on and off
  // with their objects.
  if (fadedOnly) return out;
  if (mCtrl->effObj.size() > 1 && mCtrl->effObj[1])
    if (auto* moon = mCtrl->effObj[1]->GetComponent<eng::SpriteRenderer>()) out.push_back(moon);
  // Walks the whole group tree with an explicit stack, so sprites on nested nodes are found at
  // whatever depth.
  std::vector<eng::SceneObject*> todo;
  if (mCtrl->nightEffGroup) todo.push_back(mCtrl->nightEffGroup.Get());
  while (!todo.empty()) {
    eng::SceneObject* o = todo.back();
    todo.pop_back();
    if (auto* s = o->GetComponent<eng::SpriteRenderer>()) out.push_back(s);
    for (eng::SceneObject* c : o->Children()) todo.push_back(c);
  }
  return out;
}

void MainSceneLogic::UnloadSprite(eng::SpriteRenderer* s) {
  s->Unload();
  // Pairs giving up the sprite's picture with releasing it in the cache, whereas InitScene cancels
  // loads that have only just been asked for.
  if (!s->SpriteAddress().empty()) eng::TextureCache::Get().Release(s->SpriteAddress());
}

void MainSceneLogic::SwitchNight() {
  // Decoded off the main thread; they fade in from nothing, so the first frames need no picture.
  for (eng::SpriteRenderer* s : NightSprites(false)) s->Reload();
  for (auto& s : mCtrl->nighteffs)
    if (s) eng::DOFade(s.Get(), 1.f, 1.f);
  GameManager::Instance()->SetEventState(EEventType::NIGHT);
  // Despite its name's first word, this is the length of the night: the time until SwitchDay.
  countdown = switchDayInterve;
  SetEff(mCtrl->effObj, 0, false);
  SetEff(mCtrl->effObj, 1, true);
  MusicManager::Instance()->PlayBkMusic("Audio/BGM_N.ogg");
  if (StopGenerateNPC) StopGenerateNPC();
  SetActive(mCtrl->cloudsObj, false);
  SetActive(mCtrl->dayEffGroup, false);
  SetActive(mCtrl->nightEffGroup, true);
}

void MainSceneLogic::SwitchDay() {
  for (auto& s : mCtrl->nighteffs) {
    if (!s) continue;
    eng::Ref<eng::SpriteRenderer> sprite = s;
    // The fade takes a second, so the sprite may be gone or night may have returned by its end; in
    // either case the picture is left alone.
    eng::DOFade(s.Get(), 0.f, 1.f)->OnComplete([sprite] {
      if (sprite && GameManager::Instance()->EventState() == EEventType::DAY) UnloadSprite(sprite.Get());
    });
  }
  GameManager::Instance()->SetEventState(EEventType::DAY);
  countdown = switchNightInterve;
  SetEff(mCtrl->effObj, 0, true);
  SetEff(mCtrl->effObj, 1, false);
  MusicManager::Instance()->PlaySound("Audio/Good_Morning.ogg");
  MusicManager::Instance()->PlayBkMusic("Audio/BGM_W.ogg");
  if (StartGenerateNPC) StartGenerateNPC();
  if (mCtrl->cloudsObj) {
    mCtrl->cloudsObj->SetActive(true);
    mCtrl->cloudsObj->GetTransform().SetPosition({0, 0, 0});
  }
  SetActive(mCtrl->dayEffGroup, true);
  SetActive(mCtrl->nightEffGroup, false);
  // Fading sprites still need their pictures for a second and are unloaded by the callback above.
  // The others are hidden already, so they are let go now, skipping a sprite of the group that is
  // also fading.
  auto faded = NightSprites(true);
  for (eng::SpriteRenderer* s : NightSprites(false))
    if (std::find(faded.begin(), faded.end(), s) == faded.end()) UnloadSprite(s);
}
