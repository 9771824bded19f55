#pragma once
// Local position, rotation about z (degrees) and scale of a scene object, and its world matrix.
#include "engine/core/Affine2.h"

namespace eng {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  Vec3 localPosition;
  Vec3 localEulerAngles;  // only z turns a 2D object
  Vec3 localScale{1, 1, 1};

  // Local to parent, then local to world (the parent chain's product).
  Affine2 LocalMatrix() const;
  Affine2 WorldMatrix() const;

  Vec3 position() const;  // world position (z is the local z summed along the chain)
  void SetPosition(const Vec3& world);
  float worldRotation() const;  // degrees about z, summed along the chain
  Point2 TransformPoint(Point2 local) const { return WorldMatrix().Apply(local); }
  Point2 InverseTransformPoint(Point2 world) const { return WorldMatrix().Inverse().Apply(world); }

  SceneObject* Owner() const { return owner_; }

 private:
  SceneObject* owner_;
};

}  // namespace eng
