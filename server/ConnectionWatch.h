#pragma once
// The server's workers, one connection each, with limits on how long a connection may hold one:
// a request's headers and body must arrive within a bound, an idle keep-alive connection is closed
// after a while, and both bounds shrink to a fraction of a second when workers run short, so slow
// or idle clients cannot lock new players out. Under that pressure the newest connection is served
// first. At shutdown every connection that is not being answered is closed at once.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace hsrv {

struct ConnectionLimits {
  int threads = 96;
  double requestSeconds = 10;  // headers and body of one request
  double idleSeconds = 30;     // between two requests of a keep-alive connection
  double pressedRequestSeconds = 0.5;
  double pressedIdleSeconds = 0.2;
  double reserveShare = 0.25;  // share of workers kept free for new connections
};

class ConnectionWatch final : public httplib::TaskQueue {
 public:
  explicit ConnectionWatch(ConnectionLimits limits);
  ~ConnectionWatch() override;

  void enqueue(std::function<void()> fn) override;
  void shutdown() override;

  // Called on the worker thread that serves the connection; each reaches the watch of that worker's
  // own server, so a process may run several servers.
  static void OnHeadersRead(bool expectsBody);  // the request's headers are in
  static void OnBodyRead();                     // its body is in; our handler runs
  static void OnAnswered();                     // the answer is out; waiting for the next request

  // Connections closed by a limit so far (for tests and the log).
  static int ClosedByLimit();
  // Whether the shorter bounds apply: the connections being served and those waiting for a worker
  // reach the share of workers kept back for new ones.
  static bool ShortOfWorkers(size_t serving, size_t waiting, const ConnectionLimits& limits);

 private:
  enum class Phase { Reading, Body, Handling, Idle };
  struct Conn {
    Phase phase = Phase::Reading;
    std::chrono::steady_clock::time_point since;
    bool closed = false;
    // A duplicate of the socket, held until the worker is done with it: the HTTP library closes its
    // own descriptor first, and the number may then go to a new connection that the watch must not
    // shut down.
    int fd = -1;
  };
  struct Job {
    int fd = -1;
    std::function<void()> fn;
  };

  void Work();
  void Watch();
  void Mark(uint64_t id, Phase phase);

  ConnectionLimits limits_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::map<uint64_t, Conn> conns_;  // while a worker serves it
  uint64_t nextId_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::thread watcher_;
  std::condition_variable watchWake_;
};

}  // namespace hsrv
