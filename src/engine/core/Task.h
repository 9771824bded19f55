#pragma once
// Resumable tasks: C++20 coroutines hosted by a component and resumed by the engine's Tasks phase.
//
//   eng::Task Blink(Ref<Image> img) {
//     while (img) { img->Toggle(); co_await eng::WaitForSeconds(0.5); }
//   }
//   component->StartTask(Blink(image));
//
// A task may co_await another Task (it runs as a child and the caller goes on when it ends), the
// waits below, or an Operation that something else completes (an HTTP request, a load).
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

struct TaskRecord;
class TaskScheduler;

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    TaskRecord* record = nullptr;          // the root task this frame runs under
    std::coroutine_handle<> continuation;  // the caller awaiting this child, if any
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept;
  ~Task();
  explicit operator bool() const { return bool(h_); }

  // Awaiting a task runs it as a child of the awaiting one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
  };
  ChildAwaiter operator co_await() && noexcept { return {h_}; }
  ChildAwaiter operator co_await() & noexcept { return {h_}; }

 private:
  friend class TaskScheduler;
  explicit Task(Handle h) : h_(h) {}
  Handle Release() { return std::exchange(h_, {}); }
  Handle h_;
};

// Work finished by someone else. The producer keeps a shared_ptr and calls Complete (from any
// thread); the awaiting task resumes on the main thread in the next Tasks phase. If the task is
// stopped first, the cancel callback runs on the main thread so the work can be aborted.
// One task awaits an operation; awaiting one already complete goes on without a pause.
class Operation {
 public:
  virtual ~Operation() = default;
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  bool IsCancelled() const { return cancelled_.load(std::memory_order_acquire); }
  void Complete() { done_.store(true, std::memory_order_release); }
  void SetOnCancel(std::function<void()> onCancel);
  // Called by the scheduler when the awaiting task stops before completion.
  void Cancel();

 private:
  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  std::function<void()> onCancel_;
};

// An operation with a result.
template <class T>
class Pending : public Operation {
 public:
  void Complete(T value) {
    value_ = std::move(value);
    Operation::Complete();
  }
  // Valid once IsDone().
  T& Value() { return *value_; }

 private:
  std::optional<T> value_;
};

enum class WaitKind { None, Frame, Seconds, RealSeconds, Until, Operation };

// Awaitables. Every wait lasts at least until the next frame (an operation already done excepted).
struct NextFrame {
  bool await_ready() noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() noexcept {}
};

// Game seconds: scaled by the time scale.
struct WaitForSeconds {
  double seconds = 0;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds = 0;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() noexcept {}
};

// Checked once a frame in the Tasks phase.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() noexcept {}
};

struct WaitFor {
  std::shared_ptr<Operation> op;
  explicit WaitFor(std::shared_ptr<Operation> o) : op(std::move(o)) {}
  bool await_ready() noexcept { return !op || op->IsDone(); }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() noexcept {}
};

// A started task, seen from outside. Holds nothing alive.
class TaskHandle {
 public:
  TaskHandle() = default;
  bool IsRunning() const;
  void Stop();
  // Never given a task (a finished or stopped task's handle is not null).
  bool IsNull() const {
    std::weak_ptr<TaskRecord> none;
    return !record_.owner_before(none) && !none.owner_before(record_);
  }
  // The same started task.
  bool operator==(const TaskHandle& o) const {
    return !record_.owner_before(o.record_) && !o.record_.owner_before(record_);
  }

 private:
  friend class TaskScheduler;
  explicit TaskHandle(std::weak_ptr<TaskRecord> r) : record_(std::move(r)) {}
  std::weak_ptr<TaskRecord> record_;
};

class Component;

// Owns every running task; the engine calls Resume once a frame.
class TaskScheduler {
 public:
  TaskScheduler() = default;
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;
  ~TaskScheduler();  // destroys every task without resuming it

  // The running engine's scheduler; null when none runs.
  static TaskScheduler* Current();
  static void SetCurrent(TaskScheduler* s);

  TaskHandle Start(Task task, Component* host, int group);
  void StopHost(const Component* host);
  void StopGroup(const Component* host, int group);
  void StopAll();
  // Resumes each task whose wait ended (tasks started meanwhile wait for the next frame).
  void Resume();
  size_t Count() const;
  size_t CountOn(const Component* host, int group = -1) const;

 private:
  friend class TaskHandle;
  void Stop(const std::shared_ptr<TaskRecord>& r);
  template <class Pred>
  void StopWhere(Pred pred);
  void Run(const std::shared_ptr<TaskRecord>& r);
  void Finish(const std::shared_ptr<TaskRecord>& r);
  void Compact();
  std::vector<std::shared_ptr<TaskRecord>> records_;
  int depth_ = 0;  // Resume/Run nesting; compaction waits until the outermost ends
};

struct TaskRecord {
  TaskScheduler* scheduler = nullptr;
  Task::Handle root;
  std::coroutine_handle<> resumePoint;  // innermost suspended frame
  const Component* host = nullptr;
  int group = 0;
  WaitKind wait = WaitKind::None;
  uint64_t waitFrame = 0;
  double deadline = 0;
  std::function<bool()> condition;
  std::shared_ptr<Operation> op;
  bool running = false, finished = false, stopped = false, failed = false;
};

}  // namespace eng
