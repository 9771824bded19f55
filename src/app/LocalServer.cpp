/*
 * Starts a server program as a child process when its port is silent, waits until the port accepts
 * connections, and later stops and reaps the child. pid_ carries the state between the steps:
 * Spawn sets it only for a child it started itself, and WaitReady and Stop do nothing while it is
 * not positive. It goes back to -1 as soon as the child is reaped, so no signal can reach a reused
 * process id.
 */
#include "LocalServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace app {

// Splits at the last colon, and the port must be a whole number from 1 to 65535. "localhost:80x"
// fails because stoi uses two of the three characters; text that is no number, or too large, makes
// it throw.
bool SplitHostPort(const std::string& uri, std::string& host, int& port) {
  auto colon = uri.rfind(':');
  if (colon == std::string::npos || colon + 1 >= uri.size()) return false;
  host = uri.substr(0, colon);
  try {
    size_t used = 0;
    port = std::stoi(uri.substr(colon + 1), &used);
    if (used != uri.size() - colon - 1) return false;
  } catch (...) {
    return false;
  }
  return port > 0 && port < 65536 && !host.empty();
}

bool PortAnswers(const std::string& host, int port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0) return false;
  bool ok = false;
  for (addrinfo* a = res; a && !ok; a = a->ai_next) {
    // Non-blocking, so that poll limits the wait for connect. The limit counts for each resolved
    // address, not for the call as a whole.
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    int r = connect(fd, a->ai_addr, a->ai_addrlen);
    if (r == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, timeoutMs) == 1) {
        // poll also wakes when the connection is refused; only SO_ERROR tells success from
        // failure.
        int err = 0;
        socklen_t len = sizeof err;
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
      }
    }
    close(fd);
  }
  freeaddrinfo(res);
  return ok;
}

LocalServer::~LocalServer() { Stop(); }

bool LocalServer::Ensure(const std::string& host, int port, const std::string& program,
                         const std::vector<std::string>& args, int waitMs, std::string* error) {
  return Spawn(host, port, program, args, error) && WaitReady(waitMs, error);
}

bool LocalServer::Spawn(const std::string& host, int port, const std::string& program,
                        const std::vector<std::string>& args, std::string* error) {
  if (PortAnswers(host, port)) return true;
  // Built before the fork, because the child of a process with several threads should not allocate
  // memory before exec. The pointers borrow from program and args.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The exec failure travels back through a close-on-exec pipe: nothing read means it started.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    if (error) *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    if (error) *error = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    // A server left behind by a crashed game would hold the port: it goes with its parent.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no death signal would come, so the child checks
    // that it still has the same parent.
    if (getppid() != parent) _exit(127);
    execv(program.c_str(), argv.data());
    int err = errno;
    (void)!write(fds[1], &err, sizeof err);
    _exit(127);
  }
  // With the parent's write end closed, a successful exec closes the last one and the read below
  // returns 0 bytes instead of blocking.
  close(fds[1]);
  int childErr = 0;
  ssize_t got = read(fds[0], &childErr, sizeof childErr);
  close(fds[0]);
  if (got == static_cast<ssize_t>(sizeof childErr)) {
    waitpid(pid, nullptr, 0);
    if (error) *error = "cannot start " + program + ": " + std::strerror(childErr);
    return false;
  }
  pid_ = pid;
  host_ = host;
  port_ = port;
  program_ = program;
  return true;
}

bool LocalServer::WaitReady(int waitMs, std::string* error) {
  if (pid_ <= 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // An early exit is reported at once rather than after the full wait, and this call also reaps
    // the child.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      if (error) *error = program_ + " exited before it listened on port " + std::to_string(port_);
      return false;
    }
    if (PortAnswers(host_, port_, 100)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (error) *error = program_ + " did not listen on port " + std::to_string(port_) + " in time";
  Stop();
  return false;
}

bool LocalServer::Stop(int graceMs) {
  if (pid_ <= 0) return true;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
  // The child is checked at least once, even with a grace time of 0.
  do {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < deadline);
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return false;
}

}  // namespace app
