// The connection watch on plain loopback sockets, with the worker's part played by the test: what a
// worker marks reaches its own watch while another server's watch runs, and the watch never shuts
// down a socket that took the number of one its worker has already closed.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

#include "server/ConnectionWatch.h"

namespace {
using namespace std::chrono_literals;

// A loopback listener; each Connect() opens a client connection, Accept() takes the next one through
// the same accept the server uses.
class Loopback {
 public:
  Loopback() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0)
      throw std::runtime_error("no loopback listener");
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    addr_ = a;
  }
  ~Loopback() {
    for (int fd : clients_) ::close(fd);
    ::close(listener_);
  }
  void Connect() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr_), sizeof addr_) != 0)
      throw std::runtime_error("loopback connect failed");
    clients_.push_back(fd);
  }
  int Accept() { return ::accept(listener_, nullptr, nullptr); }

 private:
  int listener_ = -1;
  sockaddr_in addr_{};
  std::vector<int> clients_;
};

// Still open for reading: nothing to read yet, rather than the end a shutdown gives.
bool StillOpen(int fd) {
  char c;
  return ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
}

hsrv::ConnectionLimits Limits(double request, double idle) {
  hsrv::ConnectionLimits l;
  l.threads = 4;
  l.requestSeconds = l.pressedRequestSeconds = request;
  l.idleSeconds = l.pressedIdleSeconds = idle;
  return l;
}

TEST(ConnectionWatch, AWorkersMarksReachItsOwnWatchWhileAnotherRuns) {
  Loopback net;
  hsrv::ConnectionWatch older(Limits(0.05, 60));
  hsrv::ConnectionWatch newer(Limits(0.05, 60));  // a second server started later in the process
  net.Connect();
  const int fd = net.Accept();
  ASSERT_GE(fd, 0);
  std::promise<bool> open;
  older.enqueue([&] {
    hsrv::ConnectionWatch::OnHeadersRead(false);  // being answered: no request limit applies
    std::this_thread::sleep_for(400ms);           // many rounds of the watch
    open.set_value(StillOpen(fd));
    ::close(fd);
  });
  EXPECT_TRUE(open.get_future().get()) << "a connection being answered was cut by the request limit";
}

TEST(ConnectionWatch, ASocketThatTakesAClosedConnectionsNumberIsLeftAlone) {
  Loopback net;
  hsrv::ConnectionWatch watch(Limits(60, 0.05));
  net.Connect();
  net.Connect();
  const int first = net.Accept();
  ASSERT_GE(first, 0);
  std::promise<bool> open;
  watch.enqueue([&] {
    hsrv::ConnectionWatch::OnAnswered();  // idle: the short limit applies from now
    ::close(first);                       // the library is done with the connection...
    const int next = net.Accept();        // ...and the next one gets its number
    EXPECT_EQ(next, first) << "the descriptor number was not reused; the case is not shown";
    std::this_thread::sleep_for(400ms);  // the worker has not yet left the connection
    open.set_value(StillOpen(next));
    ::close(next);
  });
  EXPECT_TRUE(open.get_future().get()) << "the watch shut down a newer connection that reused the number";
}

}  // namespace
