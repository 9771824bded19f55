#pragma once
// On the guide panel's full-screen overlay: moves the cut-out onto a target and, as the overlay's
// hit filter, lets taps through inside the target's screen rectangle only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/UIGraphic.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng
class RectGuide;

class GuideController : public eng::Component, public eng::HitFilter {
 public:
  eng::Ref<RectGuide> rectGuide;
  eng::Material rectMat;  // the cut-out material as laid out
  eng::Ref<eng::CutoutOverlay> mask;
  eng::Ref<eng::RectTransform> target;

  // Finds the overlay and the rectangle form on its object; false (logged "mask初始化失败")
  // when the overlay is missing.
  bool Setup();
  void Guide(eng::Canvas* canvas, eng::RectTransform* target);
  bool IsRaycastLocationValid(eng::Point2 screenPoint) const override;
};
