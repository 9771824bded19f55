/*
 * Maps a value to the anchors of a fill and a handle, and pointer positions back to a value.
 * Pointer down and drag both go through SetFromScreen into SetValue, which clamps, stores, updates
 * the visuals and notifies last, so listeners already see the new state.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace eng {

float Slider::NormalizedValue() const {
  if (maxValue <= minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetValue(float v, bool notify) {
  // std::clamp needs ordered bounds, so a reversed range is sorted first.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
  float n = NormalizedValue();
  if (RectTransform* f = fillRect.Get()) {
    f->rectShape.anchorMin = {0, 0};
    f->rectShape.anchorMax = vertical ? Point2{1, n} : Point2{n, 1};
  }
  if (RectTransform* h = handleRect.Get()) {
    h->rectShape.anchorMin = vertical ? Point2{0, n} : Point2{n, 0};
    h->rectShape.anchorMax = vertical ? Point2{1, n} : Point2{n, 1};
  }
}

void Slider::SetFromScreen(Point2 screen) {
  RectTransform* rt = RectOf(Owner());
  Point2 local;
  if (!rt || !ScreenPointToLocalPointInRectangle(rt, screen, Camera::UI(), &local)) return;
  LocalRect r = rt->Rect();
  // The floor of 1 avoids dividing by a zero-sized rect; 50 units into a 200-wide bar gives 0.25,
  // which on a 0 to 10 range sets 2.5.
  float t = vertical ? (local.y - r.y) / std::max(1.f, r.h) : (local.x - r.x) / std::max(1.f, r.w);
  SetValue(minValue + std::clamp(t, 0.f, 1.f) * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) {
  if (interactable) SetFromScreen(e.position);
}
void Slider::OnDrag(const PointerEvent& e) {
  if (interactable) SetFromScreen(e.position);
}

}  // namespace eng
