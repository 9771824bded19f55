/*
 * Wraps each function in a new MainThreadTask for TaskQueue, so the queue's check for duplicates
 * never merges two pushes.
 */
#include "game/sdk/SdkTasks.h"

#include <memory>

#include "game/sdk/MainThreadTask.h"
#include "game/sdk/TaskQueue.h"

void PushMainThreadTask(std::function<void()> work) {
  TaskQueue::Instance()->PushTask(std::make_shared<MainThreadTask>(std::move(work)));
}

void DispatchSdkTasks() { TaskQueue::Instance()->Dispatch(); }
