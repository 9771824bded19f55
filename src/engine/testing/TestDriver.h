#pragma once
// A headless engine on a test clock, for tests: no window, no renderer, frames of a chosen length.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

class TestDriver {
 public:
  explicit TestDriver(double frameSeconds = 1.0 / 60);

  Engine& GetEngine() { return engine_; }
  TestClock& GetClock() { return *clock_; }
  Scene& GetScene() { return engine_.GetScene(); }

  void Step(int frames = 1);
  void Step(int frames, double frameSeconds);  // also becomes the frame length from here on
  // Frames until the real (unscaled) time has moved on by at least seconds.
  void RunFor(double seconds);
  // Frames until the condition holds (checked after each frame); false if maxFrames ran out.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 100000);

 private:
  TestClock* clock_;
  Engine engine_;
};

}  // namespace eng
