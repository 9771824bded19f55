/*
 * Sizes a UI root in design units for the current screen, and maps the screen's safe area onto a
 * node's anchors.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"

namespace eng {

void Canvas::Awake() { Enlist(this); }
void Canvas::OnDestroy() { Delist(this); }

void Canvas::Adapt(float sw, float sh) {
  scale_ = CanvasScaleFactor(scaleMode, sw, sh, referenceResolution.x, referenceResolution.y, matchWidthOrHeight,
                             constantScale);
  // Guards the divisions below against a zero or negative factor.
  if (scale_ <= 0) scale_ = 1;
  w_ = sw / scale_;
  h_ = sh / scale_;
}

void SafeArea::Apply() {
  RectTransform* rt = RectOf(Owner());
  if (!rt) return;
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  SDL_FRect safe = Screen::SafeArea();
  // Safe area in screen space (y down) -> anchors (y up).
  rt->rectShape.anchorMin = {safe.x / w, 1 - (safe.y + safe.h) / h};
  // On a screen 1000 high, safe.y = 100 puts the top anchor at 0.9.
  rt->rectShape.anchorMax = {(safe.x + safe.w) / w, 1 - safe.y / h};
  // With offset and size at zero the rect spans exactly its anchors.
  rt->rectShape.anchoredPosition = {0, 0};
  rt->rectShape.sizeDelta = {0, 0};
}

}  // namespace eng
