#pragma once
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"

namespace eng {

// Drags its content inside its own rect (the viewport), with inertia and a spring back at the ends.
// The content is anchored at the viewport's top-left; its position runs from 0 to the overflow.
class ScrollRect : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;
  bool horizontal = false, vertical = true;
  bool inertia = true, elastic = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  UnityEventLike<Point2> onValueChanged;

  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  // Mouse wheel on the desktop: one step moves 60 units.
  void OnScroll(const PointerEvent& e) override;
  void Update() override;

  // Scroll offset of the content (x to the left, y upwards), in UI units.
  Point2 Offset() const;
  void SetOffset(Point2 offset);
  Point2 MaxOffset() const;
  bool Dragging() const { return dragging_; }
  // Frame time used for inertia; set by the view each frame.
  static inline float frameTime = 1.f / 60;

 private:
  Point2 velocity_{0, 0};
  bool dragging_ = false;
};

}  // namespace eng
