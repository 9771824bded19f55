/*
 * Brings the client up inside a test process in layers: first the view, then either the bare UI or
 * the whole game. It then drives the client by stepping frames and by pointer presses at points
 * computed from widgets. The game's state sits in singletons, so it carries over between runs in
 * one process until ResetGameForTests clears it. Two clocks are in play: game time advances by dt
 * per frame, while the waiting loops are bounded in real seconds.
 */
#include "support/HeadlessGame.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Services.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameHooks.h"
#include "game/core/StateMachine.h"
#include "game/core/Timer.h"
#include "game/core/launch/GameBoot.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/core/launch/Launcher.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuidePanel.h"
#include "game/net/HttpHeaders.h"
#include "game/net/login/NetDataManager.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanel.h"
#include "game/scene/SceneModule.h"
#include "game/sdk/SdkMain.h"
#include "game/sdk/TaskQueue.h"
#include "game/ui/CommonTips.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/GameWidgets.h"

namespace hstest {

bool StartHeadlessView(eng::TestDriver& driver, eng::RenderBackend backend, std::string* error, int width, int height) {
  // Both must be set before SDL starts its subsystems. The last argument differs: audio is forced
  // to dummy, while a video driver already chosen in the environment is kept.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::InstallServices(driver.GetEngine());
  eng::ViewOptions vo;
  vo.backend = backend;
  vo.width = width;
  vo.height = height;
  vo.readDisplaySettings = false;
  return eng::View::Start(driver.GetEngine(), vo, error);
}

eng::SceneObject* StartHeadlessUi(eng::TestDriver& driver, std::string* error, const HeadlessUiOptions& options) {
  if (!StartHeadlessView(driver, options.backend, error, options.width, options.height)) return nullptr;
  eng::RegisterUIComponents();
  RegisterGameWidgets();
  RegisterLaunch();
  UIManager::ResetForTests();
  if (options.cameras) eng::View::CreateCameras();
  eng::SceneObject* root = eng::View::CreateUIRoot();
  if (options.timer) eng::SceneObject::Create("Timer")->AddComponent<Timer>();
  return root;
}

bool InHomestead() {
  // Polled after every frame, also before the game has built its singletons; HasInstance lets the
  // question be asked without creating one.
  IState* s = StateMachine::HasInstance() ? StateMachine::Instance()->CurrentState() : nullptr;
  return s && s->GetStateId() == 2 && UIManager::Instance()->GetUI<MainPanel>() && GameManager::HasInstance() &&
         GameManager::Instance()->LoginSuccess;
}

bool StartHeadlessGame(eng::TestDriver& driver, eng::RenderBackend backend, std::string* error, double seconds,
                       int width, int height) {
  eng::Platform::ResetQuitForTest();
  if (!StartHeadlessView(driver, backend, error, width, height)) return false;
  eng::Prefs::Shared().DeleteAll();
  RegisterHomestead();
  RegisterGuide();
  if (!StartGame(error)) return false;
  // On a timeout nothing here stops the view, so the caller still has to.
  if (!RunFramesUntil(driver, InHomestead, seconds)) {
    if (error) *error = "the game did not reach the homestead within " + std::to_string(seconds) + " s";
    return false;
  }
  return true;
}

// A limit of zero seconds returns false without a frame. The sleep lasts at least 300 µs, so 20
// real seconds allow at most about 66,000 frames, or roughly 1,100 game seconds at 1/60.
bool RunFramesUntil(eng::TestDriver& driver, const std::function<bool()>& done, double seconds, double dt) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    driver.Step(1, dt);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return false;
}

void RunFrames(eng::TestDriver& driver, int frames, double dt) {
  for (int i = 0; i < frames; ++i) {
    driver.Step(1, dt);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
}

// The button can exist while hidden, so its active state decides, not its presence.
eng::Button* GuideSkipButton() {
  GuidePanel* panel = GuideManager::HasInstance() ? GuideManager::Instance()->Panel() : nullptr;
  if (!panel || !panel->mCtrl || !panel->mCtrl->skip_btn) return nullptr;
  eng::Button* b = panel->mCtrl->skip_btn.Get();
  return b->Owner()->ActiveInHierarchy() ? b : nullptr;
}

// Each of the three waits has its own real-time limit, so the default worst case is about 30 + 120
// + 30 = 180 seconds.
bool SkipTutorial(eng::TestDriver& driver, double startSeconds) {
  if (!RunFramesUntil(
          driver, [] { return GameHooks::Guiding(); }, startSeconds))
    return false;
  // Also stops when the tutorial ends by itself; the button is then null, no tap is sent, and the
  // last wait succeeds after one frame.
  if (!RunFramesUntil(
          driver, [] { return GuideSkipButton() != nullptr || !GameHooks::Guiding(); }, 120))
    return false;
  if (eng::Button* skip = GuideSkipButton()) TapWidget(driver, skip->Owner());
  return RunFramesUntil(
      driver, [] { return !GameHooks::Guiding(); }, 30);
}

eng::Point2 ScreenPointOf(eng::SceneObject* widget) {
  eng::Point2 c[4];
  // Corners 0 and 2 are taken as diagonal opposites, so their mean is the centre: (100, 200) and
  // (300, 260) give (200, 230).
  eng::RectOf(widget)->GetWorldCorners(c);
  return eng::Camera::UI()->WorldToScreenPoint({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
}

eng::Point2 ScreenPointOfWorld(eng::SceneObject* obj) {
  const eng::Vec3 p = obj->GetTransform().position();
  return eng::Camera::World()->WorldToScreenPoint({p.x, p.y});
}

void TapAt(eng::TestDriver& driver, eng::Point2 screen, int framesAfter) {
  eng::Input::Get().PointerDown(screen);
  // Keeps press and release in separate frames, so the game gets a step with the pointer held
  // down.
  driver.Step(1);
  eng::Input::Get().PointerUp(screen);
  driver.Step(framesAfter);
}

// True means the tap was sent, not that this widget received it; something drawn over it may have
// taken the press.
bool TapWidget(eng::TestDriver& driver, eng::SceneObject* widget, int framesAfter) {
  if (!widget || !widget->ActiveInHierarchy() || !eng::RectOf(widget)) return false;
  TapAt(driver, ScreenPointOf(widget), framesAfter);
  return true;
}

namespace {
// A parent is added before its children, and hidden objects are included; FindShownNamed relies on
// both, taking the first active match in tree order.
void CollectNamed(eng::SceneObject* root, const std::string& name, std::vector<eng::SceneObject*>& out) {
  if (!root) return;
  if (root->Name() == name) out.push_back(root);
  for (eng::SceneObject* c : root->Children()) CollectNamed(c, name, out);
}
}  // namespace

std::vector<eng::SceneObject*> FindAllNamed(eng::SceneObject* root, const std::string& name) {
  std::vector<eng::SceneObject*> out;
  CollectNamed(root, name, out);
  return out;
}

eng::SceneObject* FindShownNamed(eng::SceneObject* root, const std::string& name) {
  for (eng::SceneObject* o : FindAllNamed(root, name))
    if (o->ActiveInHierarchy()) return o;
  return nullptr;
}

std::vector<std::string> ToastTexts() {
  std::vector<std::string> out;
  auto* tips = UIManager::Instance()->GetUI<CommonTips>();
  if (!tips) return out;
  // Queued messages come before those on screen: with A showing and B, C waiting, the result is B,
  // C, A.
  for (const auto& m : tips->msgList) out.push_back(m);
  // The layer may hold other children, so one counts as a toast only if it is active and its first
  // child carries a Text.
  if (tips->uIControl)
    for (eng::SceneObject* child : tips->uIControl->Owner()->Children())
      if (child->ActiveSelf() && child->GetChild(0))
        if (auto* t = child->GetChild(0)->GetComponent<eng::Text>()) out.push_back(t->GetText());
  return out;
}

// Panels, listeners and timer steps are dropped before the singletons they may call into are
// destroyed; keep that order when adding to the list.
void ResetGameForTests() {
  eng::Platform::ResetQuitForTest();
  UIManager::ResetForTests();
  EventManager::ClearAllEvent();
  // Steps are removed by name, so a new per-frame step that can outlive a run needs its name here.
  for (const char* t : {"GameManager", "CommonTips", "MainSceneLogic", "MainPanel"}) Timer::RemoveUpdate(t);
  GameSceneManager::ResetAll();
  GameSceneManager::DestroyInstance();
  StateMachine::DestroyInstance();
  GameManager::DestroyInstance();
  DataManager::DestroyInstance();
  NetDataManager::DestroyInstance();
  TaskQueue::DestroyInstance();
  SdkMain::DestroyInstance();
  HttpHeaders::Shared().Clear();
  // A static value that destroying the singletons does not touch, so it is put back to the build's
  // setting by hand.
  Launcher::scenePlainEdition = HS_WHITE_PACK;
  eng::Prefs::Shared().DeleteAll();
}

}  // namespace hstest
