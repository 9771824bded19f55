#pragma once
// One cooker slot of the kitchen: locked, idle, cooking (progress bar and count-down) or done.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"

namespace eng {
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng

class Cooker : public eng::Component {
 public:
  eng::Ref<eng::Button> cooker_btn;
  eng::Ref<eng::SceneObject> unlock_obj, unused_Obj, completed_obj;
  eng::Ref<eng::SceneObject> fire_obj;  // the lit firebox while a dish cooks
  eng::Ref<eng::Image> food_img;
  eng::Ref<eng::Slider> cookProgress_sldr;
  eng::Ref<eng::Text> lastTime_txt;

  int cookerId = 0;
  int lastTime = 0;   // seconds left
  int totalTime = 0;  // the dish's cooking time in milliseconds
  eng::TaskHandle timingCoro;

  void UpdateInfo(const CFoodConfig& foodConfig, const CookerData& data);
  // The tap handler; it gets this slot's cooker id as it is at the tap.
  void AddCookerClickEvent(std::function<void(int)> onClick);
  void UpdateProgress();
  eng::Task TimingCoro();
};
