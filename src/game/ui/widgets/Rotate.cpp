/*
 * Start takes the world angles once; from then on Update advances its own copy and writes it back
 * less the parents' sum, so a turning parent does not add to the spin.
 */
#include "game/ui/widgets/Rotate.h"

#include "engine/core/Clock.h"

eng::Vec3 WorldEulerAngles(eng::SceneObject* obj) {
  eng::Vec3 sum;
  for (eng::SceneObject* o = obj; o; o = o->Parent()) sum = sum + o->GetTransform().localEulerAngles;
  return sum;
}

void SetWorldEulerAngles(eng::SceneObject* obj, eng::Vec3 world) {
  eng::Vec3 parent = obj->Parent() ? WorldEulerAngles(obj->Parent()) : eng::Vec3{};
  obj->GetTransform().localEulerAngles = world - parent;
}

void Rotate::Start() { angle = WorldEulerAngles(Owner()); }

void Rotate::Update() {
  // A frame of 0.5 seconds adds 50 degrees.
  angle.y += 100.f * static_cast<float>(eng::Time::deltaTime());
  SetWorldEulerAngles(Owner(), {angle.x, angle.y, angle.z});
}
