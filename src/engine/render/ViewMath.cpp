/*
 * Turns anchored rectangles into a pivot position plus a local rect, screen sizes into one scale
 * factor, and Euler rotations into 2D affine maps, all without shared state.
 */
#include "engine/render/ViewMath.h"

#include <algorithm>

namespace eng {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

Point2 AnchorReference(const RectSpec& s, const LocalRect& p) {
  float ax0 = p.x + p.w * s.anchorMin.x, ax1 = p.x + p.w * s.anchorMax.x;
  float ay0 = p.y + p.h * s.anchorMin.y, ay1 = p.y + p.h * s.anchorMax.y;
  return {Lerp(ax0, ax1, s.pivot.x), Lerp(ay0, ay1, s.pivot.y)};
}

RectPlacement PlaceRect(const RectSpec& s, const LocalRect& p) {
  RectPlacement out;
  float ax0 = p.x + p.w * s.anchorMin.x, ax1 = p.x + p.w * s.anchorMax.x;
  float ay0 = p.y + p.h * s.anchorMin.y, ay1 = p.y + p.h * s.anchorMax.y;
  // With stretched anchors a negative sizeDelta acts as a margin: parent width 200, anchors 0 to 1
  // and -20 give 180. A larger inset stops at zero, so the size never goes negative.
  out.width = std::max(0.f, ax1 - ax0 + s.sizeDelta.x);
  out.height = std::max(0.f, ay1 - ay0 + s.sizeDelta.y);
  Point2 ref = AnchorReference(s, p);
  out.localPosition = {ref.x + s.anchoredPosition.x, ref.y + s.anchoredPosition.y};
  out.rect = {-s.pivot.x * out.width, -s.pivot.y * out.height, out.width, out.height};
  return out;
}

float CanvasScaleFactor(ScaleMode mode, float sw, float sh, float rw, float rh, float match, float constant) {
  if (sw <= 0 || sh <= 0 || rw <= 0 || rh <= 0) return 1.0f;
  switch (mode) {
    case ScaleMode::ConstantPixelSize:
      return constant;
    case ScaleMode::MatchWidthOrHeight: {
      // Blending logs lets opposite ratios cancel: 2 and 0.5 at match 0.5 give logs 1 and -1, so
      // the scale is 1, where a plain average would give 1.25.
      float lw = std::log2(sw / rw), lh = std::log2(sh / rh);
      return std::pow(2.0f, Lerp(lw, lh, std::clamp(match, 0.f, 1.f)));
    }
    case ScaleMode::Expand:
      return std::min(sw / rw, sh / rh);
    case ScaleMode::Shrink:
      return std::max(sw / rw, sh / rh);
  }
  return 1.0f;
}

Affine2 ProjectTRS(float px, float py, float ex, float ey, float ez, float sx, float sy) {
  if (ex == 0 && ey == 0 && ez == 0) return {sx, 0, 0, sy, px, py};  // most UI nodes: no trigonometry
  constexpr float k = 3.14159265358979f / 180.f;
  float cx = std::cos(ex * k), snx = std::sin(ex * k);
  float cy = std::cos(ey * k), sny = std::sin(ey * k);
  float cz = std::cos(ez * k), snz = std::sin(ez * k);
  // R = Ry * Rx * Rz; only the x/y rows and columns reach the screen.
  float r00 = cy * cz + sny * snx * snz, r01 = -cy * snz + sny * snx * cz;
  float r10 = cx * snz, r11 = cx * cz;
  // Each scale multiplies a whole column, so it applies before the rotation. A y turn of 60
  // degrees alone makes r00 0.5 and halves the width.
  return {r00 * sx, r10 * sx, r01 * sy, r11 * sy, px, py};
}

}  // namespace eng
