/*
 * Accumulates frame time in Tick from whatever delta the concrete clock supplies, and gives global
 * access to the current clock, which is held by plain pointer and not owned.
 */
#include "engine/core/Clock.h"

#include <algorithm>

namespace eng {
namespace {
// Stands in when no engine runs: time stands still at zero.
class StillClock : public Clock {
 public:
  double realtimeSinceStartup() const override { return 0; }

 protected:
  double NextFrameDelta() override { return 0; }
};
Clock* gCurrentClock = nullptr;
}  // namespace

void Clock::Tick() {
  // Negative deltas count as 0, so time never runs backwards. At scale 0.5, a 0.02 s frame adds
  // 0.02 to unscaledTime_ and 0.01 to time_.
  unscaledDelta_ = std::max(0.0, NextFrameDelta());
  delta_ = unscaledDelta_ * timeScale_;
  unscaledTime_ += unscaledDelta_;
  time_ += delta_;
  ++frames_;
}

Clock& Clock::Current() {
  static StillClock still;
  return gCurrentClock ? *gCurrentClock : still;
}

void Clock::SetCurrent(Clock* clock) { gCurrentClock = clock; }

RealClock::RealClock(double maxDelta) : start_(Steady::now()), last_(start_), maxDelta_(maxDelta) {}

double RealClock::realtimeSinceStartup() const { return std::chrono::duration<double>(Steady::now() - start_).count(); }

double RealClock::NextFrameDelta() {
  auto now = Steady::now();
  double dt = std::chrono::duration<double>(now - last_).count();
  // Takes the uncapped time, so the rest of a stall is dropped, not carried into later frames.
  last_ = now;
  return std::min(dt, maxDelta_);
}

}  // namespace eng
