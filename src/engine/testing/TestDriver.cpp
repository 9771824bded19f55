/*
 * Runs an engine frame by frame on a clock with a chosen step, keeping a plain pointer to the
 * clock after the engine has taken ownership of it.
 */
#include "engine/testing/TestDriver.h"

namespace eng {
namespace {
std::unique_ptr<Clock> MakeClock(double step, TestClock*& out) {
  auto c = std::make_unique<TestClock>(step);
  out = c.get();
  return c;
}
}  // namespace

TestDriver::TestDriver(double frameSeconds) : engine_(MakeClock(frameSeconds, clock_)) {
  engine_.SetTargetFrameRate(0);
}

void TestDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_.RunFrame();
}

void TestDriver::Step(int frames, double frameSeconds) {
  clock_->SetStep(frameSeconds);
  Step(frames);
}

void TestDriver::RunFor(double seconds) {
  // A small tolerance so 90 s at 1/60 s is 5400 frames, not 5401 from rounding.
  double end = clock_->unscaledTime() + seconds - 1e-9;
  while (clock_->unscaledTime() < end) engine_.RunFrame();
}

// A condition that already holds still costs one frame, and a maxFrames of 0 or less returns false
// without testing it.
bool TestDriver::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    engine_.RunFrame();
    if (condition()) return true;
  }
  return false;
}

}  // namespace eng
