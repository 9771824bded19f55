/*
 * Turns pointer events into onClick calls and a pressed look, which SetPressedLook applies at once
 * as a scale or Update applies as a tint.
 */
#include "engine/ui/Button.h"

#include "engine/render/RectTransform.h"
#include "engine/ui/UIGraphic.h"

namespace eng {

void Button::Press() {
  if (!IsInteractable() || !Owner()->ActiveInHierarchy()) return;
  onClick.Invoke();
}

void Button::SetPressedLook(bool on) {
  // Stored before the early return because Update reads it for the Tint transition.
  pressed_ = on;
  if (transition != ButtonTransition::Scale) return;
  if (RectTransform* rt = RectOf(Owner())) rt->visualScale = on ? 0.92f : 1.0f;
}

void Button::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) SetPressedLook(true);
}
// Not gated on IsInteractable, so a button disabled while held still lets go of its pressed look.
void Button::OnPointerUp(const PointerEvent&) { SetPressedLook(false); }
void Button::OnPointerClick(const PointerEvent&) { Press(); }
void Button::OnDisable() {
  SetPressedLook(false);
  for (UIGraphic* g : Owner()->GetComponents<UIGraphic>()) g->stateTint = Color::White();
}

void Button::Update() {
  Color tint = !interactable                                      ? disabledColor
               : pressed_ && transition == ButtonTransition::Tint ? pressedColor
                                                                  : Color::White();
  for (UIGraphic* g : Owner()->GetComponents<UIGraphic>()) g->stateTint = tint;
}

}  // namespace eng
