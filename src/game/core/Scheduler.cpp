/*
 * Runs each started scheduler as one task on its host. Get() stores the settings and files the
 * scheduler in s_container, but nothing runs until StartScheduler() finds an active host. Run()
 * then waits out the delay, alternates callback and pause, and at the end calls the completion
 * callback and leaves the container. StopScheduler() alone keeps it filed, and a new start begins
 * again with the delay and the full count.
 */
#include "game/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/WaitForSecondsCache.h"

SchedulerPtr Scheduler::Get(eng::Component* host, int time, float duration, std::function<void()> cb) {
  SchedulerPtr s(new Scheduler());
  s->_go = eng::Ref<eng::Component>(host);
  s->_time = time;
  // Fixed at this moment: 0.5 at time scale 2 is stored as 1, and later scale changes do not alter
  // it.
  s->_duration = float(eng::Time::timeScale()) * duration;
  s->_cb = std::move(cb);
  s_container.push_back(s);
  return s;
}

SchedulerPtr Scheduler::DaleyScheduler(float daley, std::function<void()> cb) {
  SchedulerPtr s = Get(CoroutineMgr::Instance(), 1, 0, std::move(cb));
  s->SetDaley(daley)->StartScheduler();
  return s;
}

void Scheduler::StopAllCoroutine() {
  // Taken out first, so changes to s_container during the stops do not touch this loop.
  auto all = std::move(s_container);
  s_container.clear();
  for (auto& s : all) s->StopScheduler();
}

Scheduler* Scheduler::SetDaley(float d) {
  _daley = d;
  return this;
}

Scheduler* Scheduler::SetComplate(std::function<void()> complate) {
  _complate = std::move(complate);
  return this;
}

Scheduler* Scheduler::StartScheduler() {
  if (isStart) return this;
  eng::Component* host = _go.Get();
  if (!host || !host->Owner()->ActiveInHierarchy() || host->Owner()->IsDestroying()) {
    eng::Log::Warning("Scheduler go is not active");
    return this;
  }
  _co = host->StartTask(Run(shared_from_this()));
  isStart = true;
  return this;
}

Scheduler* Scheduler::StopScheduler() {
  eng::Component* host = _go.Get();
  if (!isStart || !host) return this;
  if (host->Owner()->ActiveInHierarchy()) _co.Stop();
  isStart = false;
  return this;
}

void Scheduler::RemoveFromContainer() {
  auto it = std::find(s_container.begin(), s_container.end(), shared_from_this());
  if (it != s_container.end()) s_container.erase(it);
}

// self keeps the scheduler alive for as long as its task runs.
eng::Task Scheduler::Run(SchedulerPtr self) {
  co_await WaitForSecondsCache::GetWaitForSeconds(_daley);
  int count = _time;
  for (;;) {
    // A time of 2 runs the callback on two passes, each followed by a pause, and completes on the
    // third; -1 skips both branches and never ends.
    if (count > 0) {
      --count;
    } else if (count != -1) {
      if (auto complate = _complate) complate();
      RemoveFromContainer();
      co_return;
    }
    if (auto cb = _cb) cb();  // a copy: the callback may replace or stop this scheduler
    if (_duration > 0)
      co_await WaitForSecondsCache::GetWaitForSeconds(_duration);
    else
      co_await eng::NextFrame{};
  }
}
