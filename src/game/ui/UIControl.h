#pragma once
// Component on the root of every panel template and base of every widget holder (<Panel>Ctrl).
// Its settings are template data; the defaults below apply where a template sets nothing.
#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class BaseUI;

class UIControl : public eng::Component {
 public:
  enum class EUItype { UI = 100, POP = 500, TOP = 1000, TOOL = 5000 };

  EUItype Index = EUItype::UI;
  bool NeedMask = false;       // dimming backdrop and click shield
  bool NeedAnimation = false;  // opening scale animation
  bool NeedNetData = false;    // keep the click shield after the animation
  std::array<float, 3> scaleRate{0, 0, 0};
  std::array<float, 3> scaleRateback{1.1f, 1.1f, 0};  // z stays 0 on purpose
  float timepanel = 0.3f;
  float timepanelback = 0.2f;
  eng::Ref<eng::SceneObject> clickmask;

  // Adds mask and click shield and plays the opening animation. Holders that register tutorial
  // targets override it and call this first.
  virtual void Init(BaseUI* baseui);

  // Template data of the root component: Index, NeedMask, NeedAnimation, NeedNetData, scaleRate,
  // scaleRateback, timepanel, timepanelback. Unknown members are left to the holder.
  void ReadSettings(const nlohmann::json& data);

 protected:
  // Holders with fixed settings (the splash and tool panels) call this from their constructor.
  void UseLayerSettings(EUItype layer, std::array<float, 3> back, float open, float close);
};
