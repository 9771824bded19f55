#pragma once
// A task built from two callables: the poll and the completion.
#include <functional>

#include "game/sdk/ITask.h"

class DefaultTask : public ITask {
 public:
  DefaultTask() = default;
  DefaultTask(std::function<bool()> work, std::function<void()> complete)
      : workCb(std::move(work)), workComplateCB(std::move(complete)) {}
  bool work() override { return workCb ? workCb() : true; }
  void workComplate() override {
    if (workComplateCB) workComplateCB();
  }

  std::function<bool()> workCb;
  std::function<void()> workComplateCB;
};
