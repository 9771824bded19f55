#pragma once
// The game's UI on a headless view: the engine's and the start-up chain's panel types, the cameras,
// "UIRoot" and the Timer, as the first scene has them.
#include <string>

#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/core/Timer.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/GameWidgets.h"
#include "support/HeadlessGame.h"

namespace hstest {

// False with `error` when the view cannot start. Stop it with eng::View::Stop().
inline bool StartHeadlessUi(eng::TestDriver& driver, std::string* error) {
  if (!StartHeadlessView(driver, eng::RenderBackend::None, error)) return false;
  eng::RegisterUIComponents();
  RegisterGameWidgets();
  RegisterLaunch();
  UIManager::ResetForTests();
  eng::View::CreateCameras();
  eng::View::CreateUIRoot();
  eng::SceneObject::Create("Timer")->AddComponent<Timer>();
  return true;
}

}  // namespace hstest
