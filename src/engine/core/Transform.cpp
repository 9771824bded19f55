/*
 * Works out matrices, world position and world rotation by walking the owner's parent chain on
 * each call; nothing is cached, so a parent's change shows in the next call.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace eng {

Affine2 Transform::LocalMatrix() const {
  return Affine2::TRS(localPosition.x, localPosition.y, localEulerAngles.z, localScale.x, localScale.y);
}

Affine2 Transform::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  // Each parent multiplies from the left, so a point passes through the innermost local matrix
  // first and the root's last.
  for (SceneObject* p = owner_->Parent(); p; p = p->Parent()) m = p->GetTransform().LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Affine2 m = WorldMatrix();
  float z = localPosition.z;
  for (SceneObject* p = owner_->Parent(); p; p = p->Parent()) z += p->GetTransform().localPosition.z;
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(const Vec3& world) {
  SceneObject* parent = owner_->Parent();
  if (!parent) {
    localPosition = world;
    return;
  }
  Point2 local = parent->GetTransform().InverseTransformPoint({world.x, world.y});
  // z bypasses the matrix: world z 5 under a parent at world z 3 is stored as 2.
  localPosition = {local.x, local.y, world.z - parent->GetTransform().position().z};
}

float Transform::worldRotation() const {
  float r = localEulerAngles.z;
  for (SceneObject* p = owner_->Parent(); p; p = p->Parent()) r += p->GetTransform().localEulerAngles.z;
  return r;
}

}  // namespace eng
