#pragma once
// The desktop game plays against the local game server: if nothing answers on the configured
// loopback port, the game starts the server itself and stops it again when it quits.
#include <sys/types.h>

#include <string>
#include <vector>

namespace app {

// True when a TCP connection to host:port succeeds within timeoutMs.
bool PortAnswers(const std::string& host, int port, int timeoutMs = 300);

// "127.0.0.1:8443" -> host and port; false when the text has no port.
bool SplitHostPort(const std::string& uri, std::string& host, int& port);

class LocalServer {
 public:
  LocalServer() = default;
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Starts `program` with `args` (no shell) unless host:port already answers, then waits up to
  // waitMs for the port. False with `error` when it could not be started or never answered.
  bool Ensure(const std::string& host, int port, const std::string& program, const std::vector<std::string>& args,
              int waitMs, std::string* error);
  // The two halves of Ensure, so other start-up work can run while the server comes up. Spawn
  // returns at once; WaitReady is true at once when nothing was started. Call both on the thread
  // that lives as long as the game: the server is tied to it with the parent-death signal.
  bool Spawn(const std::string& host, int port, const std::string& program, const std::vector<std::string>& args,
             std::string* error);
  bool WaitReady(int waitMs, std::string* error);
  // Whether this object started the server (and will stop it).
  bool Started() const { return pid_ > 0; }
  // Asks the started server to stop (SIGTERM) and reaps it; nothing when it was already running.
  // A server still there after graceMs is killed; false then.
  bool Stop(int graceMs = 2000);
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string host_, program_;
  int port_ = 0;
};

}  // namespace app
