#include "game/core/launch/LaunchComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/config/loader/DataManager.h"
#include "game/core/GameStates.h"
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
  UIManager* ui = UIManager::Instance();
  ui->OpenUI<SplashPanel>(nullptr, true);
  ui->OpenUI<CommonTips>(nullptr, true);
  DataManager::Instance()->PreloadConfig();
}

void LoginEnter(StateEvent*) {
  Launcher::FitCamera();
  NetDataManager::Instance()->LoginRequset();
}

void GameEnter(StateEvent*) { GameManager::Instance()->EnterGame(); }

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
