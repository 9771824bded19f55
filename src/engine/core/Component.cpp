/*
 * Switches a behaviour on and off and runs its tasks through the current scheduler. The component
 * passes itself as the host, and the stop calls match tasks by that pointer. With no scheduler
 * set, starting logs an error and stopping does nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"

namespace eng {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or on an inactive object, only the flag changes; Attach or
  // HierarchyActiveChanged reads it later.
  if (!owner_ || !awoken_ || dying_ || !owner_->ActiveInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    // Set before the callback, so a SetEnabled(false) inside OnEnable still gets its OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !dying_ && owner_ && !owner_->IsDestroying() && owner_->ActiveInHierarchy();
}

TaskHandle Component::StartTask(Task task, int group) {
  TaskScheduler* s = TaskScheduler::Current();
  if (!s) {
    Log::Error("A task cannot start: no engine is running");
    return {};
  }
  if (!owner_ || dying_ || owner_->IsDestroying() || !owner_->ActiveInHierarchy()) {
    Log::Warning("A task was not started: its host '" + (owner_ ? owner_->Name() : std::string("?")) +
                 "' is inactive or being destroyed");
    return {};
  }
  return s->Start(std::move(task), this, group);
}

void Component::StopTasks(int group) {
  if (auto* s = TaskScheduler::Current()) s->StopGroup(this, group);
}

void Component::StopAllTasks() {
  if (auto* s = TaskScheduler::Current()) s->StopHost(this);
}

}  // namespace eng
