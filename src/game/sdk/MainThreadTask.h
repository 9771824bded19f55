#pragma once
// Runs a handler on the main thread: finished at its first poll.
#include <functional>

#include "game/sdk/ITask.h"

class MainThreadTask : public ITask {
 public:
  MainThreadTask() = default;
  explicit MainThreadTask(std::function<void()> cb) : callBack(std::move(cb)) {}
  bool work() override { return true; }
  void workComplate() override {
    if (callBack) callBack();
  }

  std::function<void()> callBack;
};
