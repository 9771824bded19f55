#pragma once
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Renderer.h"

namespace eng {

struct UIDrawContext {
  Renderer* renderer = nullptr;
  Affine2 uiToScreen;     // UI space (pixels from the screen centre, y up) -> screen
  float canvasScale = 1;  // UI units -> screen pixels at the root, for crisp text
  float alpha = 1;        // inherited group alpha
};

// A UI graphic: drawn in its rect, optionally a target for taps.
class UIGraphic : public Graphic {
 public:
  bool raycastTarget = true;
  // Set by a control for its state (pressed, disabled); multiplies the colour when drawn only, so
  // fades and game code keep owning the colour itself.
  Color stateTint = Color::White();
  Color DrawColor(float inheritedAlpha) const {
    Color c = color_ * stateTint;
    c.a *= inheritedAlpha;
    return c;
  }

  RectTransform* Rect() const { return RectOf(Owner()); }
  // A UI graphic always has a rect to draw in.
  void Awake() override { EnsureRect(Owner()); }
  virtual void Draw(UIDrawContext& ctx) = 0;
  // Whether a UI-space point hits this graphic (its rect by default).
  virtual bool HitTest(Point2 uiPoint) const;
};

// A component that can refuse a tap that would otherwise hit its object's graphic.
class HitFilter {
 public:
  virtual ~HitFilter() = default;
  virtual bool IsRaycastLocationValid(Point2 screenPoint) const = 0;
};

}  // namespace eng
