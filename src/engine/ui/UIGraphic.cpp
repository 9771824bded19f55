/*
 * Hit-tests a graphic in its rect's own coordinates; a rect not yet placed misses.
 */
#include "engine/ui/UIGraphic.h"

namespace eng {

bool UIGraphic::HitTest(Point2 ui) const {
  RectTransform* r = Rect();
  if (!r || !r->Placed()) return false;
  Affine2 inv = r->LocalToUI().Inverse();
  if (inv.Determinant() == 0) return false;
  return r->Rect().Contains(inv.Apply(ui));
}

}  // namespace eng
