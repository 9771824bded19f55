/*
 * Creates the long-lived managers in turn, then hands control to the Splash state. The state is
 * entered last, when the managers already exist. From then on only two notices pass through here:
 * the frame step goes to SdkMain, pause and resume go to GameManager.
 */
#include "game/core/launch/Launcher.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/config/loader/DataManager.h"
#include "game/core/GameHooks.h"
#include "game/core/StateMachine.h"
#include "game/core/launch/GameManager.h"
#include "game/core/resource/ResourceManager.h"
#include "game/net/login/NetCheckManager.h"
#include "game/net/login/NetDataManager.h"
#include "game/sdk/SdkMain.h"
#include "game/ui/UIManager.h"

namespace {
constexpr float kDesignAspect = 750.f / 1624.f;
}

bool Launcher::IsWhitePack() { return Edition::IsWhitePack(); }

void Launcher::Init() {
  UIManager::CreateInstance();
  GameManager::CreateInstance();
  // The hook is optional; when none is set the chain goes on without it.
  if (GameHooks::CreateSceneManager) GameHooks::CreateSceneManager();
  ResourceManager::CreateInstance();
  DataManager::CreateInstance();
  NetDataManager::CreateInstance();
  SdkMain::Instance();
  NetCheckManager::CreateInstance();
  StateMachine::InitState<Splash>(nullptr);
}

void Launcher::Update() { SdkMain::Instance()->Update(); }

void Launcher::OnApplicationPause(bool paused) { GameManager::Instance()->OnApplicationPause(paused); }

void Launcher::FitCamera() {
  eng::Camera* cam = eng::Camera::World();
  if (!cam) return;
  const float w = static_cast<float>(eng::Screen::Width());
  const float h = static_cast<float>(eng::Screen::Height());
  if (w <= 0 || h <= 0) return;
  // Keeps the visible width of the design: a 1080 x 1920 screen has aspect 0.5625, so the size is
  // multiplied by 0.4618 / 0.5625, about 0.82. It scales the current size, so a second call scales
  // again.
  cam->orthographicSize *= kDesignAspect / (w / h);
}
