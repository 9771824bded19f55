#pragma once

// A queued piece of main-thread work: work() is polled once per dispatch until it reports
// finished; workComplate() then runs once.
class ITask {
 public:
  virtual ~ITask() = default;
  virtual bool work() = 0;
  virtual void workComplate() = 0;
};
