/*
 * Connects the scene data and the game states to the start-up code. RegisterLaunch makes the
 * Launcher and Timer components known by name, registers the core panels and sets the action that
 * each of the three states runs on entry. It has to run before the first scene is made, since that
 * builds the components by name and enters Splash within the same call. Each enter action first
 * marks the timeline, so the log shows when its state began.
 */
#include "game/core/launch/LaunchComponents.h"

#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/config/loader/DataManager.h"
#include "game/core/GameStates.h"
#include "game/core/StartupTimeline.h"
#include "game/core/Timer.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/launch/SplashPanel.h"
#include "game/net/login/NetDataManager.h"
#include "game/ui/CommonTips.h"
#include "game/ui/PanelRegistry.h"
#include "game/ui/UIManager.h"

namespace {

void SplashEnter(StateEvent*) {
  StartupTimeline::Mark("Splash.OnEnter");
  UIManager* ui = UIManager::Instance();
  ui->OpenUI<SplashPanel>(nullptr, true);
  ui->OpenUI<CommonTips>(nullptr, true);
  DataManager::Instance()->PreloadConfig();
}

void LoginEnter(StateEvent*) {
  StartupTimeline::Mark("Login.OnEnter");
  Launcher::FitCamera();
  NetDataManager::Instance()->LoginRequset();
}

void GameEnter(StateEvent*) {
  StartupTimeline::Mark("Game.OnEnter");
  GameManager::Instance()->EnterGame();
  if (eng::Engine* engine = eng::Engine::Current()) {
    // The hook needs its own id to remove itself, but the id is known only once AddPhaseHook has
    // returned, so both sides share it through one heap value. Removing itself on its first run
    // keeps the mark to a single frame.
    auto id = std::make_shared<eng::Engine::HookId>(0);
    *id = engine->AddPhaseHook(eng::Phase::Present, [engine, id] {
      StartupTimeline::Mark("first frame after Game.OnEnter");
      engine->RemovePhaseHook(*id);
    });
  }
}

}  // namespace

void RegisterLaunch() {
  eng::ComponentRegistry::Register(
      "Launcher", [](eng::SceneObject& o, const nlohmann::json& d, eng::BuildContext& ctx) -> eng::Component* {
        // The plain-edition flag is a build setting (scenePlainEdition starts as it); a scene may
        // state it too.
        if (auto it = d.find("isWhitePack"); it != d.end() && it->is_boolean())
          Launcher::scenePlainEdition = it->get<bool>();
        return o.AddComponent<Launcher>();
      });
  eng::ComponentRegistry::Register(
      "Timer", [](eng::SceneObject& o, const nlohmann::json&, eng::BuildContext&) -> eng::Component* {
        return o.AddComponent<Timer>();
      });
  RegisterCorePanels();
  Splash::EnterAction = SplashEnter;
  Login::EnterAction = LoginEnter;
  Game::EnterAction = GameEnter;
}
