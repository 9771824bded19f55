#pragma once
// The cut-out's geometry: takes a target rect into the canvas's local units and writes the hole
// onto the overlay's material. RectGuide is the rectangle form, the only one in use.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ViewMath.h"
#include "engine/ui/CutoutOverlay.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

enum class GuideType { Rect = 0, Circle = 1 };

class GuideBase : public eng::Component {
 public:
  eng::Material* material = nullptr;
  std::array<float, 3> center{0, 0, 0};
  eng::Ref<eng::RectTransform> target;
  std::array<eng::Point2, 4> targetCorners{};

  // Follows a target that moves after the step began (a scrolled list, a late layout, a new screen).
  void Update() override;
  virtual void Guide(eng::Canvas* canvas, eng::RectTransform* target);

 protected:
  // Target corners in the canvas's local units; false when there is no canvas or target.
  bool TakeCorners();
  eng::Ref<eng::Canvas> canvas_;
  bool hadTarget_ = false;
};

class RectGuide : public GuideBase {
 public:
  float width = 0, height = 0;    // half extents of the target
  float widths = 0, heights = 0;  // extra margin on each half extent (template data)

  void Guide(eng::Canvas* canvas, eng::RectTransform* target) override;
};
