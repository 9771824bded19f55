/*
 * Places UI rects inside their parents and keeps the matrices that lead from each rect to UI
 * space. Place reconciles the anchored position with the object's transform, writes the resulting
 * position back and then builds the matrices. Parents have to be placed before their children,
 * since their rect and matrices are inputs.
 */
#include "engine/render/RectTransform.h"

namespace eng {

RectTransform* RectOf(SceneObject* obj) { return obj ? obj->GetComponent<RectTransform>() : nullptr; }

RectTransform* EnsureRect(SceneObject* obj) {
  if (!obj) return nullptr;
  if (RectTransform* rt = obj->GetComponent<RectTransform>()) return rt;
  return obj->AddComponent<RectTransform>();
}

void RectTransform::SetAnchoredPosition(Point2 p) { rectShape.anchoredPosition = p; }

void RectTransform::SetSize(float w, float h) {
  // The span of the anchors is known after a layout pass; before that it is taken as zero.
  float spanW = placed_ ? rect_.w - rectShape.sizeDelta.x : 0;
  float spanH = placed_ ? rect_.h - rectShape.sizeDelta.y : 0;
  // Anchors that coincide on an axis span nothing, so sizeDelta is the size itself there.
  if (rectShape.anchorMin.x == rectShape.anchorMax.x) spanW = 0;
  if (rectShape.anchorMin.y == rectShape.anchorMax.y) spanH = 0;
  // A rect 280 wide with a sizeDelta of -20 has an anchor span of 300; asking for 200 stores -100.
  rectShape.sizeDelta = {w - spanW, h - spanH};
  if (placed_) {
    rect_.w = w;
    rect_.h = h;
    // Local space has the pivot at its origin: with a pivot of 0.5 and a width of 200, x is -100.
    rect_.x = -rectShape.pivot.x * w;
    rect_.y = -rectShape.pivot.y * h;
  }
}

void RectTransform::Stretch() {
  rectShape.anchorMin = {0, 0};
  rectShape.anchorMax = {1, 1};
  rectShape.anchoredPosition = {0, 0};
  rectShape.sizeDelta = {0, 0};
}

void RectTransform::GetWorldCorners(Point2 out[4]) const {
  out[0] = world_.Apply({rect_.x, rect_.y});
  out[1] = world_.Apply({rect_.x, rect_.YMax()});
  out[2] = world_.Apply({rect_.XMax(), rect_.YMax()});
  out[3] = world_.Apply({rect_.XMax(), rect_.y});
}

void RectTransform::Place(const LocalRect& parentRect, const Affine2& parentToUI, const Affine2& parentVisual) {
  Transform& t = Owner()->GetTransform();
  // Code (or a tween) moved the object since the last pass: keep that move.
  if (placed_ && (t.localPosition.x != lastWritten_.x || t.localPosition.y != lastWritten_.y)) {
    // Only the difference is added: a position written as 10 and found at 15 moves the anchored
    // position by 5.
    rectShape.anchoredPosition.x += t.localPosition.x - lastWritten_.x;
    rectShape.anchoredPosition.y += t.localPosition.y - lastWritten_.y;
  } else if (!placed_ && (t.localPosition.x != 0 || t.localPosition.y != 0)) {
    // Before the first layout there is no written position to compare with, so a non-zero position
    // counts as absolute and replaces the anchored one.
    Point2 ref = AnchorReference(rectShape, parentRect);
    rectShape.anchoredPosition = {t.localPosition.x - ref.x, t.localPosition.y - ref.y};
  }
  RectPlacement p = PlaceRect(rectShape, parentRect);
  rect_ = p.rect;
  t.localPosition.x = p.localPosition.x;
  t.localPosition.y = p.localPosition.y;
  // Remembering the layout's own write keeps the next pass from taking it for a move made by code.
  lastWritten_ = t.localPosition;
  placed_ = true;
  RecomputeMatrix(parentToUI, parentVisual);
}

void RectTransform::PlaceRoot(float w, float h, const Affine2& toUI) {
  rect_ = {-rectShape.pivot.x * w, -rectShape.pivot.y * h, w, h};
  world_ = visual_ = toUI;
  placed_ = true;
  // A root keeps its transform's position; it is recorded so that a later Place sees no move.
  lastWritten_ = Owner()->GetTransform().localPosition;
}

void RectTransform::RecomputeMatrix(const Affine2& parentToUI, const Affine2& parentVisual) {
  // Uses the transform as it stands, without running the layout, so a changed rotation or scale
  // reaches the matrices while rect_ stays the same.
  const Transform& t = Owner()->GetTransform();
  const Vec3& e = t.localEulerAngles;
  Affine2 local = ProjectTRS(t.localPosition.x, t.localPosition.y, e.x, e.y, e.z, t.localScale.x, t.localScale.y);
  world_ = parentToUI * local;
  // Taps keep hitting the full-size rect while a pressed button looks smaller.
  visual_ =
      visualScale == 1.0f ? parentVisual * local : parentVisual * local * Affine2::Scale(visualScale, visualScale);
}

}  // namespace eng
