#pragma once
// The hand-over point from other threads (Java callbacks) to the main thread. PushTask from any
// thread; Dispatch on the main thread, once per frame: one task makes progress per call.
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "game/core/SingletonTemplate.h"
#include "game/sdk/ITask.h"

class TaskQueueBase {
 public:
  // A task already waiting is not queued twice; the one being polled may be pushed again.
  void PushTask(std::shared_ptr<ITask> task);
  void Dispatch();
  size_t WaitingCount() const;
  const std::shared_ptr<ITask>& CurrentTask() const { return currentTask; }
  // Drops every waiting task (not the one being polled).
  void Clear();
  // Hands over an object to be destroyed on the main thread (a proxy the Java collector let go of):
  // the next dispatch drops it before polling, outside the one-task-per-frame budget.
  void DropOnMainThread(std::shared_ptr<void> object);

 protected:
  TaskQueueBase() = default;
  ~TaskQueueBase() = default;

 private:
  mutable std::mutex mutex_;  // guards tasks, waiting_ and dropped_, held only to check, append or take
  std::deque<std::shared_ptr<ITask>> tasks;
  std::unordered_set<const ITask*> waiting_;
  std::vector<std::shared_ptr<void>> dropped_;
  std::shared_ptr<ITask> currentTask;  // main thread only
};

class TaskQueue : public TaskQueueBase, public SingletonTemplate<TaskQueue> {};

// A second, separate queue (the SDK test console's).
class OnceTaskQueue : public TaskQueueBase, public SingletonTemplate<OnceTaskQueue> {};
