#include "game/sdk/TaskQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

void TaskQueueBase::PushTask(std::shared_ptr<ITask> task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  if (!waiting_.insert(task.get()).second) return;
  tasks.push_back(std::move(task));
}

void TaskQueueBase::DropOnMainThread(std::shared_ptr<void> object) {
  if (!object) return;
  std::lock_guard lock(mutex_);
  dropped_.push_back(std::move(object));
}

void TaskQueueBase::Dispatch() {
  std::vector<std::shared_ptr<void>> drop;
  {
    std::lock_guard lock(mutex_);
    drop.swap(dropped_);
  }
  drop.clear();  // destructors run here, outside the lock: they may push tasks
  for (;;) {
    if (!currentTask) {
      std::lock_guard lock(mutex_);
      if (tasks.empty()) return;
      currentTask = std::move(tasks.front());
      tasks.pop_front();
      waiting_.erase(currentTask.get());
    }
    try {
      if (currentTask->work()) {
        // Cleared first: the completion may push this very task again.
        auto done = std::move(currentTask);
        currentTask.reset();
        done->workComplate();
      }
      return;
    } catch (const std::exception& e) {
      eng::Log::Error(std::string("A queued task failed and was dropped: ") + e.what());
    } catch (...) {
      eng::Log::Error("A queued task failed and was dropped: unknown error");
    }
    currentTask.reset();  // not retried; the next task gets its turn in this same call
  }
}

size_t TaskQueueBase::WaitingCount() const {
  std::lock_guard lock(mutex_);
  return tasks.size();
}

void TaskQueueBase::Clear() {
  std::lock_guard lock(mutex_);
  tasks.clear();
  waiting_.clear();
}
