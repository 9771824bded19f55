#pragma once
#include "engine/core/InstanceList.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ViewMath.h"

namespace eng {

// The root of a UI tree, with its scaler. UI space: screen pixels measured from the screen centre,
// y up; the root's rect is the screen divided by the scale factor, so children work in design units.
class Canvas : public Component, public InstanceList<Canvas> {
 public:
  Point2 referenceResolution{750, 1624};
  ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float constantScale = 1;
  int sortOrder = 0;  // canvases draw in this order

  float ScaleFactor() const { return scale_; }
  float Width() const { return w_; }
  float Height() const { return h_; }
  // Recomputes scale and size for the screen (the UI pass does this every frame).
  void Adapt(float screenW, float screenH);

  void Awake() override;
  void OnDestroy() override;

 private:
  float scale_ = 1, w_ = 750, h_ = 1624;
};

// Keeps a node inside the screen's safe area (away from a notch and the home bar).
class SafeArea : public Component {
 public:
  void Apply();
};

// Clips the node's children to its rect.
class RectMask : public Component {};

}  // namespace eng
