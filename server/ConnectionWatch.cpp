#include "server/ConnectionWatch.h"

#include <dlfcn.h>
#include <sys/socket.h>

#include <atomic>

#include "server/Log.h"

namespace {
// The HTTP library hands its queue a task per accepted socket without the socket itself; the accept
// below notes it on the accepting thread, which queues the task right after.
thread_local int tAccepted = -1;
thread_local int tServing = -1;
std::atomic<int> gClosedByLimit{0};
}  // namespace

extern "C" int accept(int fd, sockaddr* addr, socklen_t* len) {
  using Fn = int (*)(int, sockaddr*, socklen_t*);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "accept"));
  int s = real(fd, addr, len);
  tAccepted = s;
  return s;
}

namespace hsrv {

ConnectionWatch*& ConnectionWatch::Current() {
  static ConnectionWatch* current = nullptr;
  return current;
}

ConnectionWatch::ConnectionWatch(ConnectionLimits limits) : limits_(limits) {
  Current() = this;
  for (int i = 0; i < limits_.threads; ++i) workers_.emplace_back([this] { Work(); });
  watcher_ = std::thread([this] { Watch(); });
}

ConnectionWatch::~ConnectionWatch() {
  if (!workers_.empty() || watcher_.joinable()) shutdown();
  if (Current() == this) Current() = nullptr;
}

void ConnectionWatch::enqueue(std::function<void()> fn) {
  Job job{tAccepted, std::move(fn)};
  tAccepted = -1;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ConnectionWatch::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  watchWake_.notify_all();
  for (auto& t : workers_) t.join();
  workers_.clear();
  if (watcher_.joinable()) watcher_.join();
}

void ConnectionWatch::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      // Workers short: the newest connection first (adaptive LIFO), so a player who just connected
      // is not queued behind clients that hold their connections open.
      const bool pressed = conns_.size() + 1 >= size_t(limits_.threads * (1 - limits_.reserveShare));
      if (pressed) {
        job = std::move(jobs_.back());
        jobs_.pop_back();
      } else {
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      if (job.fd >= 0) conns_[job.fd] = Conn{Phase::Reading, std::chrono::steady_clock::now()};
    }
    tServing = job.fd;
    job.fn();
    tServing = -1;
    std::lock_guard lock(mutex_);
    if (job.fd >= 0) conns_.erase(job.fd);
  }
}

void ConnectionWatch::Mark(Phase phase) {
  if (tServing < 0) return;
  std::lock_guard lock(mutex_);
  auto it = conns_.find(tServing);
  if (it == conns_.end()) return;
  it->second.phase = phase;
  it->second.since = std::chrono::steady_clock::now();
}

void ConnectionWatch::OnHeadersRead(bool expectsBody) {
  if (ConnectionWatch* w = Current()) w->Mark(expectsBody ? Phase::Body : Phase::Handling);
}
void ConnectionWatch::OnBodyRead() {
  if (ConnectionWatch* w = Current()) w->Mark(Phase::Handling);
}
void ConnectionWatch::OnAnswered() {
  if (ConnectionWatch* w = Current()) w->Mark(Phase::Idle);
}
int ConnectionWatch::ClosedByLimit() { return gClosedByLimit.load(); }

// Closing the socket's both directions wakes the worker blocked on it; the HTTP library then ends
// the connection and frees the worker.
void ConnectionWatch::Watch() {
  using namespace std::chrono;
  std::unique_lock lock(mutex_);
  for (;;) {
    const bool stopping = stopping_;
    const auto now = steady_clock::now();
    const bool pressed = !jobs_.empty() || conns_.size() >= size_t(limits_.threads * (1 - limits_.reserveShare));
    for (auto& [fd, c] : conns_) {
      if (c.closed || c.phase == Phase::Handling) continue;
      double limit = 0;
      if (!stopping) {
        const bool idle = c.phase == Phase::Idle;
        limit = idle ? (pressed ? limits_.pressedIdleSeconds : limits_.idleSeconds)
                     : (pressed ? limits_.pressedRequestSeconds : limits_.requestSeconds);
      }
      if (duration<double>(now - c.since).count() < limit) continue;
      ::shutdown(fd, SHUT_RDWR);
      c.closed = true;
      if (!stopping) ++gClosedByLimit;
    }
    if (stopping && conns_.empty() && jobs_.empty()) return;
    watchWake_.wait_for(lock, milliseconds(stopping ? 5 : 50));
  }
}

}  // namespace hsrv
