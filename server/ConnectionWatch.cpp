#include "server/ConnectionWatch.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "server/Log.h"

namespace {
// The HTTP library hands its queue a task per accepted socket without the socket itself; the accept
// below notes it on the accepting thread, which queues the task right after.
thread_local int tAccepted = -1;
// The watch and the connection this worker thread serves.
thread_local hsrv::ConnectionWatch* tWatch = nullptr;
thread_local uint64_t tServing = 0;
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

ConnectionWatch::ConnectionWatch(ConnectionLimits limits) : limits_(limits) {
  for (int i = 0; i < limits_.threads; ++i) workers_.emplace_back([this] { Work(); });
  watcher_ = std::thread([this] { Watch(); });
}

ConnectionWatch::~ConnectionWatch() {
  if (!workers_.empty() || watcher_.joinable()) shutdown();
}

void ConnectionWatch::enqueue(std::function<void()> fn) {
  // Without a duplicate (out of descriptors) the connection runs unwatched rather than risking a
  // shutdown of whoever gets its number next.
  Job job{tAccepted >= 0 ? ::fcntl(tAccepted, F_DUPFD_CLOEXEC, 0) : -1, std::move(fn)};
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
    uint64_t id = 0;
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
      if (job.fd >= 0) {
        id = ++nextId_;
        conns_[id] = Conn{Phase::Reading, std::chrono::steady_clock::now(), false, job.fd};
      }
    }
    tWatch = this;
    tServing = id;
    job.fn();
    tServing = 0;
    tWatch = nullptr;
    if (id) {
      std::lock_guard lock(mutex_);
      conns_.erase(id);
    }
    if (job.fd >= 0) ::close(job.fd);
  }
}

void ConnectionWatch::Mark(uint64_t id, Phase phase) {
  std::lock_guard lock(mutex_);
  auto it = conns_.find(id);
  if (it == conns_.end()) return;
  it->second.phase = phase;
  it->second.since = std::chrono::steady_clock::now();
}

void ConnectionWatch::OnHeadersRead(bool expectsBody) {
  if (tWatch && tServing) tWatch->Mark(tServing, expectsBody ? Phase::Body : Phase::Handling);
}
void ConnectionWatch::OnBodyRead() {
  if (tWatch && tServing) tWatch->Mark(tServing, Phase::Handling);
}
void ConnectionWatch::OnAnswered() {
  if (tWatch && tServing) tWatch->Mark(tServing, Phase::Idle);
}
int ConnectionWatch::ClosedByLimit() { return gClosedByLimit.load(); }

// A connection not picked up yet while workers are free is no shortage: on a busy machine a woken
// worker can take a while to run, and counting that as pressure cut healthy clients off.
bool ConnectionWatch::ShortOfWorkers(size_t serving, size_t waiting, const ConnectionLimits& limits) {
  return serving + waiting >= size_t(limits.threads * (1 - limits.reserveShare));
}

// Closing the socket's both directions wakes the worker blocked on it; the HTTP library then ends
// the connection and frees the worker.
void ConnectionWatch::Watch() {
  using namespace std::chrono;
  std::unique_lock lock(mutex_);
  for (;;) {
    const bool stopping = stopping_;
    const auto now = steady_clock::now();
    const bool pressed = ShortOfWorkers(conns_.size(), jobs_.size(), limits_);
    for (auto& [id, c] : conns_) {
      if (c.closed || c.phase == Phase::Handling) continue;
      double limit = 0;
      if (!stopping) {
        const bool idle = c.phase == Phase::Idle;
        limit = idle ? (pressed ? limits_.pressedIdleSeconds : limits_.idleSeconds)
                     : (pressed ? limits_.pressedRequestSeconds : limits_.requestSeconds);
      }
      if (duration<double>(now - c.since).count() < limit) continue;
      ::shutdown(c.fd, SHUT_RDWR);
      c.closed = true;
      if (!stopping) ++gClosedByLimit;
    }
    if (stopping && conns_.empty() && jobs_.empty()) return;
    watchWake_.wait_for(lock, milliseconds(stopping ? 5 : 50));
  }
}

}  // namespace hsrv
