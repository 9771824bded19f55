#pragma once
#include "engine/core/SceneObject.h"

// Spins its object about the y axis at 100 degrees a second (a coin turning on the spot).
class Rotate : public eng::Component {
 public:
  eng::Vec3 angle;
  void Start() override;
  void Update() override;
};

// Euler angles summed along the parent chain (the 2D tree's world rotation per axis).
eng::Vec3 WorldEulerAngles(eng::SceneObject* obj);
void SetWorldEulerAngles(eng::SceneObject* obj, eng::Vec3 world);
