#pragma once
// Entry points into subsystems that sit above the start-up chain (the homestead world, the
// tutorial). Those subsystems set them when they register; an unset hook means the subsystem is
// not in this build and the step is skipped.
#include <functional>

class CNew_guide_Config;

struct GameHooks {
  // Creates the scene object registry (GameSceneManager), third in the start-up order.
  static inline std::function<void()> CreateSceneManager;
  // Loads the homestead world (GameSceneManager.AddSceneObj<MainSceneLogic>()).
  static inline std::function<void()> LoadHomestead;
  // GuideManager.isGuiding.
  static inline std::function<bool()> IsGuiding;
  // GuideManager.AddClick(), on resume while the tutorial runs.
  static inline std::function<void()> GuideAddClick;
  // GuideManager.InitGuideConfig(table), when the tutorial table has arrived.
  static inline std::function<void(const CNew_guide_Config&)> InitGuideConfig;
  // GuideManager.ContinueGuide(), when game code finished what a step asked for.
  static inline std::function<void()> GuideContinue;
  // GuideManager.DoGuide(id), a step started by game code.
  static inline std::function<void(int)> GuideDoGuide;
  // Opens OrderDetailPanel with the main panel's current order state (the guide task card's jump).
  static inline std::function<void()> OpenOrderDetail;

  static bool Guiding() { return IsGuiding && IsGuiding(); }
};
