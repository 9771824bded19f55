#pragma once
// Runs queued work one pair per frame: a work item, then its completion.
#include <deque>
#include <functional>

#include "engine/core/Task.h"
#include "game/core/SingletonTemplate.h"

class TaskLoader : public SingletonTemplate<TaskLoader> {
 public:
  void AddTaskLoader(std::function<void()> work, std::function<void()> result);
  void Init() override;
  void UnInit() override;

  std::deque<std::function<void()>> actions;
  std::deque<std::function<void()>> results;

 private:
  eng::Task Dispatch();
  eng::TaskHandle dispatch_;
};
