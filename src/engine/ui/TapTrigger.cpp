/*
 * Passes pointer events to the callbacks registered for them and tests world points against the
 * tap area.
 */
#include "engine/ui/TapTrigger.h"

#include "engine/render/Camera.h"
#include "engine/ui/SpriteRenderer.h"

namespace eng {

void TapTrigger::Fire(TriggerEvent e, const PointerEvent& p) {
  auto copy = triggers;  // a handler may replace the list
  for (auto& entry : copy) {
    if (entry.eventID == e && entry.callback) entry.callback(p);
  }
}

LocalRect TapTrigger::Bounds() const {
  // Both sides must be positive to count; {2, 1} gives {-1, -0.5, 2, 1}, centred on the object.
  if (size.x > 0 && size.y > 0) return {-size.x / 2, -size.y / 2, size.x, size.y};
  if (auto* s = Owner()->GetComponent<SpriteRenderer>()) return s->LocalBounds();
  return {};
}

bool TapTrigger::HitTest(Point2 world) const {
  Affine2 m = WorldMatrixOf(Owner());
  // A zero scale leaves no inverse, so nothing can be hit.
  if (m.Determinant() == 0) return false;
  return Bounds().Contains(m.Inverse().Apply(world));
}

}  // namespace eng
