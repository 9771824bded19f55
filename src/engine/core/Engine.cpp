#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Guard.h"

namespace eng {
namespace {
Engine* gCurrentEngine = nullptr;
}

const char* PhaseName(Phase phase) {
  static const char* names[] = {"Events",  "Net",         "Update",   "Tasks",  "Tweens",
                                "Destroy", "RenderWorld", "RenderUI", "Present"};
  return phase < Phase::Count ? names[size_t(phase)] : "?";
}

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(gCurrentEngine) {
  gCurrentEngine = this;
  Clock::SetCurrent(clock_.get());
  Scene::SetCurrent(&scene_);
  TaskScheduler::SetCurrent(&tasks_);
}

Engine::~Engine() {
  // Tasks go first: their frames may hold handles into the scene.
  tasks_.StopAll();
  for (auto& list : hooks_) list.clear();
  // The scene goes while this engine is still current, so OnDestroy code reaches this engine's
  // scene and tasks rather than another's; whatever it starts is stopped before the scheduler goes.
  scene_.Clear();
  tasks_.StopAll();
  gCurrentEngine = previous_;
  Clock::SetCurrent(previous_ ? &previous_->GetClock() : nullptr);
  Scene::SetCurrent(previous_ ? &previous_->GetScene() : nullptr);
  TaskScheduler::SetCurrent(previous_ ? &previous_->Tasks() : nullptr);
}

Engine* Engine::Current() { return gCurrentEngine; }

Engine::HookId Engine::AddPhaseHook(Phase phase, std::function<void()> hook) {
  HookId id = nextHook_++;
  hooks_[size_t(phase)].push_back({id, std::move(hook)});
  return id;
}

void Engine::RemovePhaseHook(HookId id) {
  // Emptied, not erased: the list may be running right now. RunHooks sweeps.
  for (auto& list : hooks_)
    for (auto& h : list)
      if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(Phase phase) {
  phase_ = phase;
  auto& list = hooks_[size_t(phase)];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    auto fn = list[i].fn;  // a copy: the hook may remove itself or add others
    if (fn) Guarded(PhaseName(phase), fn);
  }
  std::erase_if(list, [](const Hook& h) { return !h.fn; });
}

void Engine::RunFrame() {
  clock_->Tick();
  RunHooks(Phase::Events);
  RunHooks(Phase::Net);
  phase_ = Phase::Update;
  scene_.UpdateComponents();
  RunHooks(Phase::Update);
  phase_ = Phase::Tasks;
  tasks_.Resume();
  RunHooks(Phase::Tasks);
  RunHooks(Phase::Tweens);
  RunHooks(Phase::Destroy);
  scene_.FlushDestroyed();
  RunHooks(Phase::RenderWorld);
  RunHooks(Phase::RenderUI);
  RunHooks(Phase::Present);
}

int Engine::Run() {
  using Steady = std::chrono::steady_clock;
  auto next = Steady::now();
  while (!quit_) {
    RunFrame();
    if (targetFps_ > 0) {
      next += std::chrono::microseconds(1000000 / targetFps_);
      auto now = Steady::now();
      if (next > now)
        std::this_thread::sleep_until(next);
      else
        next = now;  // behind: do not try to catch up with a burst of frames
    }
  }
  return exitCode_;
}

void Engine::Quit(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

}  // namespace eng
