#pragma once
// Frame time. The engine ticks its clock once at the start of every frame; tests use TestClock.
#include <chrono>
#include <cstdint>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;

  // Advances one frame. Called by the engine only.
  void Tick();

  double deltaTime() const { return delta_; }                  // scaled, this frame
  double unscaledDeltaTime() const { return unscaledDelta_; }  // real, this frame
  double timeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  double time() const { return time_; }                  // scaled seconds since start
  double unscaledTime() const { return unscaledTime_; }  // frame-start real seconds since start
  virtual double realtimeSinceStartup() const = 0;       // real seconds now, also mid-frame
  uint64_t frameCount() const { return frames_; }

  // The clock of the running engine (a still clock at zero when none runs).
  static Clock& Current();
  static void SetCurrent(Clock* clock);

 protected:
  // Real seconds elapsed since the previous tick.
  virtual double NextFrameDelta() = 0;

 private:
  double delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1, time_ = 0, unscaledTime_ = 0;
  uint64_t frames_ = 0;
};

// Steady wall time. A long stall (debugger, suspended app) counts as at most maxDelta.
class RealClock : public Clock {
 public:
  explicit RealClock(double maxDelta = 1.0 / 3);
  double realtimeSinceStartup() const override;

 protected:
  double NextFrameDelta() override;

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point start_, last_;
  double maxDelta_;
};

// Frames of a fixed length, set by the test; real time is the sum of those frames.
class TestClock : public Clock {
 public:
  explicit TestClock(double step = 1.0 / 60) : step_(step) {}
  void SetStep(double step) { step_ = step; }
  double step() const { return step_; }
  // Moves real time on without a frame (time spent inside a frame).
  void AdvanceReal(double seconds) { real_ += seconds; }
  double realtimeSinceStartup() const override { return real_; }

 protected:
  double NextFrameDelta() override {
    real_ += step_;
    return step_;
  }

 private:
  double step_;
  double real_ = 0;
};

// Reads the current clock, for code that has no engine at hand.
struct Time {
  static double deltaTime() { return Clock::Current().deltaTime(); }
  static double unscaledDeltaTime() { return Clock::Current().unscaledDeltaTime(); }
  static double timeScale() { return Clock::Current().timeScale(); }
  static void SetTimeScale(double s) { Clock::Current().SetTimeScale(s); }
  static double time() { return Clock::Current().time(); }
  static double realtimeSinceStartup() { return Clock::Current().realtimeSinceStartup(); }
  static uint64_t frameCount() { return Clock::Current().frameCount(); }
};

}  // namespace eng
