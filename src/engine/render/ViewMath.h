#pragma once
#include <cmath>

#include "engine/core/Affine2.h"

namespace eng {

// A rectangle in a node's local space (y up): x, y is its lower-left corner.
struct LocalRect {
  float x = 0, y = 0, w = 0, h = 0;
  float XMax() const { return x + w; }
  float YMax() const { return y + h; }
  bool Contains(Point2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool operator==(const LocalRect&) const = default;
};

// What a rect transform says about a node, in its parent's units.
struct RectSpec {
  Point2 anchorMin{0.5f, 0.5f};
  Point2 anchorMax{0.5f, 0.5f};
  Point2 pivot{0.5f, 0.5f};
  Point2 anchoredPosition{0, 0};
  Point2 sizeDelta{100, 100};
};

struct RectPlacement {
  Point2 localPosition;  // the pivot, in the parent's local space (relative to the parent's pivot)
  float width = 0, height = 0;
  LocalRect rect;  // in the node's own space (relative to its pivot)
};

// Unity-style anchoring: the anchor rectangle is the parent's rect lerped by the anchors; the node's
// size is that rectangle's size plus sizeDelta; anchoredPosition places the pivot relative to the
// anchor reference point (the anchor rectangle lerped by the pivot).
RectPlacement PlaceRect(const RectSpec& rectShape, const LocalRect& parent);
// The anchor reference point in the parent's space (used to turn a moved position back into an
// anchored position).
Point2 AnchorReference(const RectSpec& rectShape, const LocalRect& parent);

enum class ScaleMode { ConstantPixelSize, MatchWidthOrHeight, Expand, Shrink };

// The UI root's scale factor for a screen: log-space blend of width and height ratios for
// MatchWidthOrHeight (0 = width, 1 = height); Expand keeps the whole reference area visible.
float CanvasScaleFactor(ScaleMode mode, float screenW, float screenH, float refW, float refH, float match,
                        float constantFactor = 1.0f);

// Screen space: pixels, origin top-left, y down. World space: units, y up.
struct OrthoView {
  Point2 center{0, 0};
  float orthographicSize = 8.12f;  // half the visible height in world units
  float screenW = 750, screenH = 1624;

  float PixelsPerUnit() const { return screenH / (2 * orthographicSize); }
  Point2 WorldToScreen(Point2 w) const {
    float ppu = PixelsPerUnit();
    return {(w.x - center.x) * ppu + screenW * 0.5f, screenH * 0.5f - (w.y - center.y) * ppu};
  }
  Point2 ScreenToWorld(Point2 s) const {
    float ppu = PixelsPerUnit();
    return {(s.x - screenW * 0.5f) / ppu + center.x, (screenH * 0.5f - s.y) / ppu + center.y};
  }
  // World -> screen as an affine map (for drawing).
  Affine2 WorldToScreenMatrix() const {
    float ppu = PixelsPerUnit();
    return {ppu, 0, 0, -ppu, screenW * 0.5f - center.x * ppu, screenH * 0.5f + center.y * ppu};
  }
};

// 2D projection of Euler angles in degrees (Unity order: z, then x, then y) with scale, as seen by
// an orthographic camera looking down -z: a y spin narrows the picture, an x tilt flattens it.
Affine2 ProjectTRS(float px, float py, float ex, float ey, float ez, float sx, float sy);

}  // namespace eng
