#pragma once
// Entry points into subsystems that sit above their callers (the homestead world, the tutorial,
// the game-wide state). Those subsystems set them when they register or are made; an unset hook
// means the subsystem is not there and the step is skipped.
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace eng {
class RawImage;
}

class CAdvertConfig;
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

  // MainPanel.RefreshHeadIcon() on the open main panel, after a WeChat link.
  static inline std::function<void()> RefreshHeadIcon;
  // NetTools.GetWxHeadImage(image, address), started in the UI work group.
  static inline std::function<void(const std::string& url, eng::Ref<eng::RawImage> image)> LoadWxHeadImage;
  // The advert table, once the preload has it (GameManager keeps it for the cool-downs).
  static inline std::function<void(const CAdvertConfig&)> AdvertTable;
  // GameManager's advert cool-downs: may the scene's advert show now, what is left of its
  // cool-down (for the log), and start one.
  static inline std::function<bool(const std::string&)> AdMayShow;
  static inline std::function<std::string(const std::string&)> AdCoolDownLeft;
  static inline std::function<void(const std::string&)> StartAdCoolDown;

  static bool Guiding() { return IsGuiding && IsGuiding(); }
};
