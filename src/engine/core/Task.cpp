/*
 * Runs coroutines hosted on components and decides in each pass which may go on. Start takes over
 * the frame and Run resumes it until an awaitable notes, through Arm, where and on what the task
 * waits. Resume later tests each record with Ready and runs those whose wait ended. Nested tasks
 * share one record, so a stop or an error ends the whole chain. Because resumed code may start or
 * stop tasks, depth_ counts the nesting, and records are erased only when it is back at zero.
 */
#include "engine/core/Task.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
TaskScheduler* gCurrentScheduler = nullptr;

TaskRecord* RecordOf(Task::Handle h) {
  TaskRecord* r = h.promise().record;
  if (!r) Log::Error("A task awaited outside a scheduler; start it with Component::StartTask");
  return r;
}

// Clears what the previous wait left behind, so callers must set their deadline, condition or
// operation after this call. The handle may belong to a nested task, and resuming continues there
// rather than at the root.
void Arm(Task::Handle h, WaitKind kind) {
  if (TaskRecord* r = RecordOf(h)) {
    r->resumePoint = h;
    r->wait = kind;
    r->waitFrame = Clock::Current().frameCount();
    r->condition = nullptr;
    r->op.reset();
  }
}

// Frame times are sums of doubles and durations often floats: a wait of 0.1f s at 0.01 s frames
// must end after 10 frames, not 11. A microsecond of slack covers both.
constexpr double kTimeSlack = 1e-6;

bool Ready(TaskRecord& r) {
  const Clock& c = Clock::Current();
  // Keeps a zero wait from ending at once: armed in frame 5, it is ready in frame 6 at the
  // earliest. An operation is exempt and may be picked up in the frame it was awaited.
  bool nextFrame = c.frameCount() > r.waitFrame;
  switch (r.wait) {
    case WaitKind::None:
    case WaitKind::Frame:
      return nextFrame;
    case WaitKind::Seconds:
      return nextFrame && c.time() >= r.deadline - kTimeSlack;
    case WaitKind::RealSeconds:
      return nextFrame && c.realtimeSinceStartup() >= r.deadline - kTimeSlack;
    case WaitKind::Until:
      return nextFrame && (!r.condition || r.condition());
    case WaitKind::Operation:
      return !r.op || r.op->IsDone();
  }
  return false;
}
}  // namespace

// ---- Task ----

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = std::exchange(o.h_, {});
  }
  return *this;
}

Task::~Task() {
  if (h_) h_.destroy();
}

void Task::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    // Rethrows the exception being handled, just to learn its type and text.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("Task stopped by an error: " + what);
  // FinalAwaiter reads this and does not resume the parent, so a parent task cannot catch its
  // child's error; Run then ends the whole task.
  if (record) record->failed = true;
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // A finished child passes control straight to the task awaiting it. A root has no continuation,
  // and the no-op handle returns control to Run.
  if (p.continuation && !(p.record && p.record->failed)) return p.continuation;
  return std::noop_coroutine();
}

std::coroutine_handle<> Task::ChildAwaiter::await_suspend(Handle parent) noexcept {
  // With the parent's record, waits inside the child suspend the task as a whole. Returning the
  // child's handle starts it at once.
  child.promise().record = parent.promise().record;
  child.promise().continuation = parent;
  if (child.promise().record) child.promise().record->resumePoint = child;
  return child;
}

// ---- Awaitables ----

void NextFrame::await_suspend(Task::Handle h) noexcept { Arm(h, WaitKind::Frame); }

void WaitForSeconds::await_suspend(Task::Handle h) noexcept {
  Arm(h, WaitKind::Seconds);
  if (auto* r = h.promise().record) r->deadline = Clock::Current().time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Task::Handle h) noexcept {
  Arm(h, WaitKind::RealSeconds);
  if (auto* r = h.promise().record) r->deadline = Clock::Current().realtimeSinceStartup() + seconds;
}

void WaitUntil::await_suspend(Task::Handle h) noexcept {
  Arm(h, WaitKind::Until);
  if (auto* r = h.promise().record) r->condition = std::move(condition);
}

void WaitFor::await_suspend(Task::Handle h) noexcept {
  Arm(h, WaitKind::Operation);
  if (auto* r = h.promise().record) r->op = op;
}

// ---- Operation ----

void Operation::SetOnCancel(std::function<void()> onCancel) {
  std::lock_guard lock(mutex_);
  onCancel_ = std::move(onCancel);
}

void Operation::Cancel() {
  // The exchange lets just one caller through, even when two threads cancel together.
  if (IsDone() || cancelled_.exchange(true)) return;
  std::function<void()> fn;
  {
    std::lock_guard lock(mutex_);
    fn = std::move(onCancel_);
  }
  // Called outside the lock, so the callback may use SetOnCancel without a deadlock.
  if (fn) fn();
}

// ---- TaskHandle ----

bool TaskHandle::IsRunning() const {
  // The handle does not keep the record alive; once the scheduler has dropped it, the task reads
  // as not running.
  auto r = record_.lock();
  return r && !r->finished && !r->stopped;
}

void TaskHandle::Stop() {
  if (auto r = record_.lock(); r && r->scheduler) r->scheduler->Stop(r);
}

// ---- TaskScheduler ----

TaskScheduler* TaskScheduler::Current() { return gCurrentScheduler; }
void TaskScheduler::SetCurrent(TaskScheduler* s) { gCurrentScheduler = s; }

TaskScheduler::~TaskScheduler() {
  StopAll();
  // Nothing may outlive the scheduler: a frame left here would never be freed.
  for (auto& r : records_) {
    if (r->root && !r->running) std::exchange(r->root, {}).destroy();
    r->scheduler = nullptr;
  }
}

TaskHandle TaskScheduler::Start(Task task, Component* host, int group) {
  Task::Handle h = task.Release();
  if (!h) return {};
  auto r = std::make_shared<TaskRecord>();
  r->scheduler = this;
  r->root = h;
  r->resumePoint = h;
  r->host = host;
  r->group = group;
  h.promise().record = r.get();
  // Listed before it runs, so code in its first stretch can already stop it through its host or
  // group.
  records_.push_back(r);
  Run(r);  // up to the first wait, as the caller expects
  return TaskHandle(r);
}

void TaskScheduler::Run(const std::shared_ptr<TaskRecord>& r) {
  r->running = true;
  ++depth_;
  r->resumePoint.resume();
  --depth_;
  r->running = false;
  // After a child's error the root is not done but merely suspended, so the failed flag has to be
  // tested as well.
  if (r->failed || r->root.done()) {
    Finish(r);
  } else if (r->stopped) {
    // Stopped from inside: it may have gone on to await an operation before suspending.
    if (r->op) r->op->Cancel();
    r->op.reset();
    r->condition = nullptr;
    auto root = std::exchange(r->root, {});
    root.destroy();
  }
  if (depth_ == 0) Compact();
}

void TaskScheduler::Finish(const std::shared_ptr<TaskRecord>& r) {
  // Set before the frame is destroyed, so a destructor in it that calls Stop on this task returns
  // early.
  r->finished = true;
  if (r->root) {
    auto root = std::exchange(r->root, {});
    root.destroy();
  }
  r->condition = nullptr;
  r->op.reset();
}

void TaskScheduler::Stop(const std::shared_ptr<TaskRecord>& r) {
  if (r->finished || r->stopped) return;
  r->stopped = true;
  if (r->op) r->op->Cancel();
  // A running frame is still executing further up the call stack and must not be destroyed here.
  // It is only marked, and Run destroys it once it suspends.
  if (!r->running && r->root) {
    // Destroying the frame runs its locals' destructors, which may start or stop other tasks.
    auto root = std::exchange(r->root, {});
    ++depth_;
    root.destroy();
    --depth_;
  }
  r->condition = nullptr;
  r->op.reset();
  if (depth_ == 0) Compact();
}

template <class Pred>
void TaskScheduler::StopWhere(Pred pred) {
  // Compaction waits for the end of the sweep: erasing while walking would skip every other task.
  // Tasks started meanwhile (by a frame's destructors) are appended and visited too.
  ++depth_;
  // The shared_ptr copy keeps the record valid when a destructor starts a task and the vector
  // reallocates.
  for (size_t i = 0; i < records_.size(); ++i)
    if (auto r = records_[i]; pred(*r)) Stop(r);
  --depth_;
  if (depth_ == 0) Compact();
}

void TaskScheduler::StopHost(const Component* host) {
  StopWhere([host](const TaskRecord& r) { return r.host == host; });
}

void TaskScheduler::StopGroup(const Component* host, int group) {
  StopWhere([host, group](const TaskRecord& r) { return r.host == host && r.group == group; });
}

void TaskScheduler::StopAll() {
  StopWhere([](const TaskRecord&) { return true; });
}

void TaskScheduler::Resume() {
  ++depth_;
  // Tasks started during this pass have already run to their first wait, so they are left for the
  // next pass.
  size_t n = records_.size();
  for (size_t i = 0; i < n && i < records_.size(); ++i) {
    auto r = records_[i];
    if (r->finished || r->stopped || r->running) continue;
    if (Ready(*r)) Run(r);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void TaskScheduler::Compact() {
  // A stopped record that still has its root is one Run has yet to clean up, so it stays.
  std::erase_if(records_, [](const auto& r) { return r->finished || (r->stopped && !r->root); });
}

size_t TaskScheduler::Count() const {
  return std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->finished && !r->stopped; });
}

size_t TaskScheduler::CountOn(const Component* host, int group) const {
  return std::count_if(records_.begin(), records_.end(), [&](const auto& r) {
    // A negative group counts the host's tasks in all groups.
    return !r->finished && !r->stopped && r->host == host && (group < 0 || r->group == group);
  });
}

}  // namespace eng
