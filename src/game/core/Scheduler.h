#pragma once
// Runs a callback a number of times (or without end), a pause apart, after an optional delay, on
// a host component's scene object. Callers hold the shared pointer; s_container holds every
// scheduler that has not run to its end.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

class Scheduler;
using SchedulerPtr = std::shared_ptr<Scheduler>;

class Scheduler : public std::enable_shared_from_this<Scheduler> {
 public:
  // time: runs of cb (-1: without end); duration: seconds between runs, taken at the time scale of now.
  static SchedulerPtr Get(eng::Component* host, int time, float duration, std::function<void()> cb);
  // A started scheduler that runs cb once after daley seconds, hosted by CoroutineMgr.
  static SchedulerPtr DaleyScheduler(float daley, std::function<void()> cb);
  static void StopAllCoroutine();

  Scheduler* SetDaley(float d);
  Scheduler* SetComplate(std::function<void()> complate);
  Scheduler* StartScheduler();
  Scheduler* StopScheduler();

  bool IsStart() const { return isStart; }
  float Duration() const { return _duration; }

  static inline std::vector<SchedulerPtr> s_container;

 private:
  Scheduler() = default;
  eng::Task Run(SchedulerPtr self);
  void RemoveFromContainer();

  eng::Ref<eng::Component> _go;
  int _time = 0;
  float _duration = 0;
  std::function<void()> _cb;
  eng::TaskHandle _co;
  float _daley = 0;
  std::function<void()> _complate;
  bool isStart = false;
};
