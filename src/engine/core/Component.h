#pragma once
// A behaviour attached to a scene object. The object owns it; others hold Ref<...>.
#include "engine/core/Ref.h"

namespace eng {

class SceneObject;
class Transform;
class Task;
class TaskHandle;

class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject* Owner() const { return owner_; }
  Transform& GetTransform() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy and not being destroyed.
  bool IsActiveAndEnabled() const;

  // Hosts a resumable task on this component. It runs at once up to its first wait, and stops for
  // good when the group or all tasks are stopped, the host object goes inactive or is destroyed.
  TaskHandle StartTask(Task task, int group = 0);
  void StopTasks(int group);
  void StopAllTasks();

  // Lifecycle, called by the scene tree: Awake once when the object first is active, OnEnable and
  // OnDisable on every change of IsActiveAndEnabled, Start once before the first Update,
  // Update every frame while active and enabled, OnDestroy when destroyed (if Awake ran).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool dying_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace eng
