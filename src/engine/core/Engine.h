#pragma once
// The main loop. One frame, in this order:
//   Events (platform events, input) -> Net (HTTP progress) -> Update (component updates, then the
//   hooks: the Timer pass) -> Tasks (tasks whose wait ended, then hooks) -> Tweens -> Destroy (hooks,
//   then deferred destruction) -> RenderWorld -> RenderUI -> Present.
// Services plug into phases with AddPhaseHook; hooks of a phase run in the order they were added.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"

namespace eng {

enum class Phase { Events, Net, Update, Tasks, Tweens, Destroy, RenderWorld, RenderUI, Present, Count };

const char* PhaseName(Phase phase);

class Engine {
 public:
  using HookId = uint64_t;

  // Becomes the current engine (scene, clock and tasks that game code reaches without a pointer).
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<RealClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Scene& GetScene() { return scene_; }
  Clock& GetClock() { return *clock_; }
  TaskScheduler& Tasks() { return tasks_; }

  // A hook added during a phase first runs in the next frame; removing is safe at any time.
  HookId AddPhaseHook(Phase phase, std::function<void()> hook);
  void RemovePhaseHook(HookId id);

  void RunFrame();
  // Frames until Quit, paced to the target frame rate (0: no pacing, e.g. when the renderer waits
  // for vsync). Returns the exit code given to Quit.
  int Run();
  void Quit(int exitCode = 0);
  bool QuitRequested() const { return quit_; }
  void SetTargetFrameRate(int fps) { targetFps_ = fps; }
  Phase CurrentPhase() const { return phase_; }

 private:
  struct Hook {
    HookId id;
    std::function<void()> fn;
  };
  void RunHooks(Phase phase);

  std::unique_ptr<Clock> clock_;
  Scene scene_;
  TaskScheduler tasks_;
  std::vector<Hook> hooks_[size_t(Phase::Count)];
  HookId nextHook_ = 1;
  Phase phase_ = Phase::Events;
  bool quit_ = false;
  int exitCode_ = 0;
  int targetFps_ = 60;
  Engine* previous_ = nullptr;
};

}  // namespace eng
