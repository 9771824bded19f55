#include "game/core/launch/GameBoot.h"

#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/platform/PauseWatch.h"
#include "engine/ui/UIComponents.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/core/launch/Launcher.h"
#include "game/net/NetTools.h"
#include "game/ui/widgets/GameWidgets.h"

eng::SceneObject* StartGame(std::string* error, const char* scene) {
  static bool registered = false;
  if (!registered) {
    eng::RegisterUIComponents();
    RegisterGameWidgets();
    RegisterLaunch();
    registered = true;
  }
  NetTools::ApplyTrustSettings();
  // Built at once: the Launcher's Init (and with it the Splash state) runs inside this call.
  eng::SceneObject* root = eng::AssetLoader::InstantiateNow(scene, nullptr, error);
  if (!root) {
    eng::Log::Error(std::string("first scene \"") + scene + "\" could not be made: " + (error ? *error : ""));
    return nullptr;
  }
  // The scene file's top nodes are the scene's roots (the UI draws from root canvases only).
  std::vector<eng::SceneObject*> nodes(root->Children().begin(), root->Children().end());
  for (eng::SceneObject* node : nodes) {
    node->SetParent(nullptr);
    node->SetSurviveSceneChange(true);
  }
  return root;
}

std::unique_ptr<eng::PauseWatch> WatchPauses() {
  return std::make_unique<eng::PauseWatch>([](bool paused) {
    if (Launcher::HasInstance()) Launcher::Instance()->OnApplicationPause(paused);
  });
}
