/*
 * Turns pointer drags, wheel steps and leftover velocity into a scroll offset of the content. The
 * offset is not stored: the handlers and Update read it back from the content's anchoredPosition
 * through Offset(), compute a new one and write it with SetOffset, which also raises
 * onValueChanged. While dragging_ is set, Update leaves the content alone; OnEndDrag then hands
 * velocity_ over to it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace eng {

namespace {
float UnitsPerPixel(SceneObject* obj) {
  // A drag in screen pixels moves the content by pixels / scale of the UI root.
  for (SceneObject* o = obj; o; o = o->Parent()) {
    // The floor of 0.01 keeps the division finite; at scale 2 a 10-pixel drag moves the content 5
    // units.
    if (auto* c = o->GetComponent<Canvas>()) return 1.f / std::max(0.01f, c->ScaleFactor());
  }
  return 1;
}
}  // namespace

Point2 ScrollRect::Offset() const {
  RectTransform* c = content.Get();
  if (!c) return {0, 0};
  return {-c->rectShape.anchoredPosition.x, c->rectShape.anchoredPosition.y};
}

Point2 ScrollRect::MaxOffset() const {
  RectTransform* c = content.Get();
  RectTransform* view = RectOf(Owner());
  if (!c || !view) return {0, 0};
  return {std::max(0.f, c->Width() - view->Width()), std::max(0.f, c->Height() - view->Height())};
}

void ScrollRect::SetOffset(Point2 o) {
  RectTransform* c = content.Get();
  if (!c) return;
  // Offset() measures from the viewport's top-left only with this anchor and pivot, so they are
  // forced before the position is compared or written.
  c->rectShape.anchorMin = c->rectShape.anchorMax = {0, 1};
  c->rectShape.pivot = {0, 1};
  Point2 before = Offset();
  c->rectShape.anchoredPosition = {horizontal ? -o.x : 0, vertical ? o.y : 0};
  if (before.x != Offset().x || before.y != Offset().y) onValueChanged.Invoke(Offset());
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
  dragging_ = true;
  velocity_ = {0, 0};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  float k = UnitsPerPixel(Owner());
  // Offsets grow as the content moves left and up: a finger moving up (screen y falls) scrolls on.
  Point2 d{horizontal ? -e.delta.x * k : 0, vertical ? -e.delta.y * k : 0};
  Point2 o = Offset();
  Point2 max = MaxOffset();
  // Elastic drags run at half speed past an end: from 0, a delta of -20 gives -10.
  auto rubber = [&](float value, float delta, float limit) {
    bool outside = value + delta < 0 || value + delta > limit;
    return value + (outside && elastic ? delta * 0.5f : delta);
  };
  o.x = rubber(o.x, d.x, max.x);
  o.y = rubber(o.y, d.y, max.y);
  if (!elastic) o = {std::clamp(o.x, 0.f, max.x), std::clamp(o.y, 0.f, max.y)};
  velocity_ = {d.x / std::max(frameTime, 1e-4f), d.y / std::max(frameTime, 1e-4f)};
  SetOffset(o);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
  if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::OnScroll(const PointerEvent& e) {
  Point2 o = Offset(), max = MaxOffset();
  velocity_ = {0, 0};
  if (vertical)
    o.y = std::clamp(o.y - e.delta.y * 60.f, 0.f, max.y);
  else if (horizontal)
    o.x = std::clamp(o.x - e.delta.y * 60.f, 0.f, max.x);
  SetOffset(o);
}

void ScrollRect::Update() {
  if (dragging_ || !content) return;
  float dt = frameTime;
  Point2 o = Offset(), max = MaxOffset();
  Point2 next = o;
  auto axis = [&](float& pos, float& vel, float limit, bool enabled) {
    if (!enabled) return;
    if (pos < 0 || pos > limit) {
      // Spring back over about a tenth of a second.
      float target = pos < 0 ? 0 : limit;
      // At 60 frames per second dt * 12 is 0.2, so each frame closes a fifth of the gap; the min
      // stops a long frame from overshooting.
      pos += (target - pos) * std::min(1.f, dt * 12);
      if (std::abs(target - pos) < 0.5f) pos = target;
      vel = 0;
      return;
    }
    if (std::abs(vel) < 1) {
      vel = 0;
      return;
    }
    pos += vel * dt;
    // Raising the rate to dt makes the decay independent of frame rate: at 0.135, 100 units per
    // second fall to 13.5 after one second.
    vel *= std::pow(decelerationRate, dt);
    if (!elastic) pos = std::clamp(pos, 0.f, limit);
  };
  axis(next.x, velocity_.x, max.x, horizontal);
  axis(next.y, velocity_.y, max.y, vertical);
  if (next.x != o.x || next.y != o.y) SetOffset(next);
}

}  // namespace eng
