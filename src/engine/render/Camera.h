#pragma once
#include <vector>

#include "engine/core/InstanceList.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/render/ViewMath.h"

namespace eng {

class RectTransform;

enum class CameraKind {
  World,  // orthographic, centred on its object's position
  UI,     // UI space: screen pixels from the screen centre, y up
};

// The engine's camera list, in creation order: the game's first camera is the world camera, the
// second the UI camera.
class Camera : public Component, public InstanceList<Camera> {
 public:
  CameraKind kind = CameraKind::World;
  // Half the visible height in world units; 8.12 shows 100 design pixels per unit at 750 x 1624.
  float orthographicSize = 8.12f;
  Color background{0.55f, 0.78f, 0.45f, 1};

  static Camera* World();  // first world camera
  static Camera* UI();     // first UI camera

  Point2 WorldToScreenPoint(Point2 world) const;
  Point2 ScreenToWorldPoint(Point2 screen) const;
  Affine2 WorldToScreenMatrix() const;
  OrthoView View() const;

  void Awake() override;
  void OnDestroy() override;
};

// A world object's local-to-world matrix (parents' transforms chained); for a UI object the
// rect's matrix into UI space.
Affine2 WorldMatrixOf(SceneObject* obj);
Point2 WorldPositionOf(SceneObject* obj);

// Screen point -> a point in the rect's local space (relative to its pivot), seen through `cam`.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Point2 screen, const Camera* cam, Point2* out);

}  // namespace eng
