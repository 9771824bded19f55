#pragma once
#include "engine/core/SceneObject.h"
#include "engine/render/ViewMath.h"

namespace eng {

// The UI placement of a scene object: anchors, pivot, size and offsets in the parent's units. The
// object's transform keeps position (the pivot), rotation and scale; the layout pass writes the
// position from the anchors, and a position moved by code (a tween) carries over into the
// anchored position, so both ways of moving agree.
class RectTransform : public Component {
 public:
  RectSpec rectShape;
  // Extra scale about the pivot that only changes the look (a pressed button), not the transform.
  float visualScale = 1.0f;

  Point2 AnchoredPosition() const { return rectShape.anchoredPosition; }
  void SetAnchoredPosition(Point2 p);
  Point2 SizeDelta() const { return rectShape.sizeDelta; }
  void SetSizeDelta(Point2 s) { rectShape.sizeDelta = s; }
  void SetAnchors(Point2 min, Point2 max) { rectShape.anchorMin = min, rectShape.anchorMax = max; }
  void SetPivot(Point2 p) { rectShape.pivot = p; }
  // Sets the size for the current anchors (the size along a stretched axis adds to the span).
  void SetSize(float w, float h);
  // Fills the parent: anchors 0..1, no offsets.
  void Stretch();

  // From the last layout pass.
  LocalRect Rect() const { return rect_; }
  float Width() const { return rect_.w; }
  float Height() const { return rect_.h; }
  const Affine2& LocalToUI() const { return world_; }  // to UI space (screen pixels from centre, y up)
  // As LocalToUI, with the look-only scales of this node and its ancestors (drawing uses this).
  const Affine2& VisualToUI() const { return visual_; }
  // Corners in UI space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Point2 out[4]) const;
  Point2 WorldPosition() const { return world_.Apply({0, 0}); }
  // UI space point to this rect's local space (relative to the pivot).
  Point2 UIToLocal(Point2 ui) const { return world_.Inverse().Apply(ui); }

  // Layout pass (UISystem): places the rect inside its parent's rect.
  void Place(const LocalRect& parentRect, const Affine2& parentToUI, const Affine2& parentVisual);
  // The root of a UI tree: a given rect and matrix.
  void PlaceRoot(float w, float h, const Affine2& toUI);
  void RecomputeMatrix(const Affine2& parentToUI, const Affine2& parentVisual);
  bool Placed() const { return placed_; }

 private:
  LocalRect rect_;
  Affine2 world_;
  Affine2 visual_;
  Point2 parentRefLast_{};
  Vec3 lastWritten_{};
  bool placed_ = false;
};

// The rect of a scene object (null for a world object).
RectTransform* RectOf(SceneObject* obj);
// The object's rect, made (100 x 100, centred) if it has none yet. Code that builds UI objects uses
// this rather than AddComponent, so an object never carries two rects.
RectTransform* EnsureRect(SceneObject* obj);

}  // namespace eng
