/*
 * Draws a dimming rect with a hole and decides which taps it catches. The hole lives in the
 * material in canvas units; HoleOnScreen carries it through the canvas transform into screen
 * pixels, and Draw fills what is left around it. Tap filtering uses the target's rectangle
 * instead, so hole and target have to be set separately.
 */
#include "engine/ui/CutoutOverlay.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {
// UI (100, 50) on an 800 x 600 screen becomes (500, 250).
Point2 UIToScreen(Point2 p) { return {p.x + Screen::Width() * 0.5f, Screen::Height() * 0.5f - p.y}; }
SDL_FRect Bounds(const Point2* pts, int n) {
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, pts[i].x), x1 = std::max(x1, pts[i].x);
    y0 = std::min(y0, pts[i].y), y1 = std::max(y1, pts[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

SDL_FRect ScreenRectOf(const RectTransform* rt) {
  if (!rt) return {0, 0, 0, 0};
  Point2 c[4];
  rt->GetWorldCorners(c);
  for (auto& p : c) p = UIToScreen(p);
  return Bounds(c, 4);
}

void CutoutOverlay::SetHole(Point2 center, float hw, float hh) {
  material.SetVector("_Center", {center.x, center.y, 0, 0});
  material.SetFloat("_SliderX", hw);
  material.SetFloat("_SliderY", hh);
}

bool CutoutOverlay::HasHole() const { return material.GetFloat("_SliderX") > 0 && material.GetFloat("_SliderY") > 0; }

// Takes the nearest canvas at or above this object; without one, the overlay's own rect serves as
// the hole's frame.
RectTransform* CutoutOverlay::CanvasRect() const {
  for (SceneObject* o = Owner(); o; o = o->Parent()) {
    if (o->GetComponent<Canvas>()) return RectOf(o);
  }
  return Rect();
}

SDL_FRect CutoutOverlay::HoleOnScreen() const {
  RectTransform* canvas = CanvasRect();
  if (!HasHole() || !canvas) return {0, 0, 0, 0};
  auto c = material.GetVector("_Center");
  float hw = material.GetFloat("_SliderX"), hh = material.GetFloat("_SliderY");
  const Affine2& m = canvas->LocalToUI();
  // All four corners are mapped, so the bounding box still encloses the hole if the canvas
  // transform rotates it.
  Point2 pts[4] = {UIToScreen(m.Apply({c[0] - hw, c[1] - hh})), UIToScreen(m.Apply({c[0] - hw, c[1] + hh})),
                   UIToScreen(m.Apply({c[0] + hw, c[1] + hh})), UIToScreen(m.Apply({c[0] + hw, c[1] - hh}))};
  return Bounds(pts, 4);
}

void CutoutOverlay::Draw(UIDrawContext& ctx) {
  RectTransform* rt = Rect();
  if (!rt) return;
  Color tint = color_;
  tint.a *= ctx.alpha;
  SDL_FRect all = ScreenRectOf(rt);
  SDL_FRect hole = HoleOnScreen();
  if (hole.w <= 0 || hole.h <= 0) {
    ctx.renderer->FillRects(&all, 1, tint);
    return;
  }
  float x0 = all.x, x1 = all.x + all.w, y0 = all.y, y1 = all.y + all.h;
  // Clamping keeps the bands from getting negative sizes: with an overlay from 0 to 100 and a hole
  // from 80 to 120, hx1 is 100 and the right band is 0 wide.
  float hx0 = std::clamp(hole.x, x0, x1), hx1 = std::clamp(hole.x + hole.w, x0, x1);
  float hy0 = std::clamp(hole.y, y0, y1), hy1 = std::clamp(hole.y + hole.h, y0, y1);
  // The four bands around the hole, one fill.
  const SDL_FRect bands[4] = {{x0, y0, x1 - x0, hy0 - y0},
                              {x0, hy1, x1 - x0, y1 - hy1},
                              {x0, hy0, hx0 - x0, hy1 - hy0},
                              {hx1, hy0, x1 - hx1, hy1 - hy0}};
  // The bands do not overlap, so the translucent tint darkens no area twice.
  ctx.renderer->FillRects(bands, 4, tint);
}

bool CutoutOverlay::IsRaycastLocationValid(Point2 p) const {
  RectTransform* t = target_.Get();
  // Without a target every tap is caught, even one inside the hole.
  if (!t) return true;
  SDL_FRect r = ScreenRectOf(t);
  bool inside = p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
  return !inside;
}

}  // namespace eng
