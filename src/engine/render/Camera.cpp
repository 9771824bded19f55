/*
 * Finds the first world and UI cameras and converts points between the screen and world or UI
 * space. Each conversion builds a new OrthoView through View(), so a changed screen size or a
 * moved camera object takes effect at the next call. WorldMatrixOf supplies the position on which
 * a world camera is centred.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"

namespace eng {

void Camera::Awake() { Enlist(this); }
void Camera::OnDestroy() { Delist(this); }

Camera* Camera::World() {
  for (Camera* c : All())
    if (c->kind == CameraKind::World) return c;
  return nullptr;
}
Camera* Camera::UI() {
  for (Camera* c : All())
    if (c->kind == CameraKind::UI) return c;
  return nullptr;
}

OrthoView Camera::View() const {
  OrthoView v;
  v.screenW = static_cast<float>(Screen::Width());
  v.screenH = static_cast<float>(Screen::Height());
  if (kind == CameraKind::UI) {
    v.orthographicSize = v.screenH * 0.5f;  // one unit per pixel
    return v;
  }
  Point2 p = WorldPositionOf(Owner());
  v.center = p;
  // A zero or negative size becomes 1, so the view keeps a height to divide by.
  v.orthographicSize = orthographicSize > 0 ? orthographicSize : 1;
  return v;
}

Point2 Camera::WorldToScreenPoint(Point2 w) const { return View().WorldToScreen(w); }
Point2 Camera::ScreenToWorldPoint(Point2 s) const { return View().ScreenToWorld(s); }
Affine2 Camera::WorldToScreenMatrix() const { return View().WorldToScreenMatrix(); }

Affine2 WorldMatrixOf(SceneObject* obj) {
  if (!obj) return {};
  // A placed rect ends the climb through the parents, as its matrix already leads to UI space; an
  // unplaced one is treated as a plain transform.
  if (RectTransform* rt = RectOf(obj); rt && rt->Placed()) return rt->LocalToUI();
  const Transform& t = obj->GetTransform();
  Affine2 local = ProjectTRS(t.localPosition.x, t.localPosition.y, t.localEulerAngles.x, t.localEulerAngles.y,
                             t.localEulerAngles.z, t.localScale.x, t.localScale.y);
  return obj->Parent() ? WorldMatrixOf(obj->Parent()) * local : local;
}

Point2 WorldPositionOf(SceneObject* obj) { return WorldMatrixOf(obj).Apply({0, 0}); }

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Point2 screen, const Camera* cam, Point2* out) {
  if (!rect || !out) return false;
  // Without a camera the origin is the screen centre and y is flipped: on 750 x 1624, (375, 0)
  // becomes (0, 812).
  Point2 world = cam ? cam->ScreenToWorldPoint(screen)
                     : Point2{screen.x - Screen::Width() * 0.5f, Screen::Height() * 0.5f - screen.y};
  Affine2 inv = rect->LocalToUI().Inverse();
  // A rect scaled to nothing has no inverse: the call fails and leaves *out untouched.
  if (rect->LocalToUI().Determinant() == 0) return false;
  *out = inv.Apply(world);
  return true;
}

}  // namespace eng
