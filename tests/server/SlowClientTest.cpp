// Clients that send too much, too slowly or nothing at all: bodies over the limit are refused
// whatever their encoding, slow and idle connections cannot lock a new player out, and a stop does
// not wait for idle keep-alive connections.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "server/ConnectionWatch.h"

namespace {
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// One TLS connection written by hand, for what a well-behaved client never sends.
class RawTls {
 public:
  explicit RawTls(int port, int timeoutMs = 5000) {
    ctx_ = SSL_CTX_new(TLS_client_method());
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    ssl_ = SSL_new(ctx_);
    SSL_set_fd(ssl_, fd_);
    ok_ = SSL_connect(ssl_) == 1;
  }
  ~RawTls() {
    if (ssl_) SSL_free(ssl_);
    if (fd_ >= 0) close(fd_);
    SSL_CTX_free(ctx_);
  }
  bool Ok() const { return ok_; }
  bool Send(const std::string& s) { return ok_ && SSL_write(ssl_, s.data(), int(s.size())) == int(s.size()); }
  // One answer: its head and as many body bytes as it announces (or until the server closes).
  std::string ReadAnswer() {
    std::string out;
    char buf[4096];
    for (;;) {
      const size_t end = out.find("\r\n\r\n");
      if (end != std::string::npos) {
        const size_t at = out.find("Content-Length: ");
        const size_t want = at == std::string::npos ? 0 : std::strtoul(out.c_str() + at + 16, nullptr, 10);
        if (out.size() >= end + 4 + want) return out;
      }
      int n = SSL_read(ssl_, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, size_t(n));
    }
  }

 private:
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  int fd_ = -1;
  bool ok_ = false;
};

int StatusOf(const std::string& answer) {
  if (answer.rfind("HTTP/1.1 ", 0) != 0) return 0;
  return std::atoi(answer.c_str() + 9);
}

std::string Chunked(size_t total, size_t chunk) {
  std::string out;
  char head[32];
  for (size_t sent = 0; sent < total; sent += chunk) {
    const size_t n = std::min(chunk, total - sent);
    std::snprintf(head, sizeof head, "%zx\r\n", n);
    out += head;
    out.append(n, 'x');
    out += "\r\n";
  }
  return out + "0\r\n\r\n";
}

TEST(BodyLimits, EveryBodyOverTheLimitIsRefusedWhateverItsEncoding) {
  hstest::TestServer server;
  struct Case {
    const char* what;
    std::string head;
    std::string body;
    int status;
  } cases[] = {
      {"chunked, 1 MiB", "POST /operate/crops HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
       Chunked(1 << 20, 16 * 1024), 413},
      {"chunked, to a path without a body", "POST /nowhere HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
       Chunked(1 << 20, 16 * 1024), 411},
      {"a terabyte announced, nothing sent",
       "POST /operate/crops HTTP/1.1\r\nHost: x\r\nContent-Length: 1099511627776\r\n\r\n", "", 413},
      {"chunked, small", "POST /operate/crops HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
       "a\r\n{\"crop_id\"\r\n15\r\n:20001,\"land_id\":101}\r\n0\r\n\r\n", 401},  // read in full; no session
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawTls conn(server.Port());
    ASSERT_TRUE(conn.Ok());
    const auto start = Clock::now();
    ASSERT_TRUE(conn.Send(c.head));
    conn.Send(c.body);  // the server may close before all of it is taken
    const std::string answer = conn.ReadAnswer();
    EXPECT_EQ(StatusOf(answer), c.status) << answer.substr(0, 200);
    EXPECT_LT(SecondsSince(start), 3.0);
  }
  // Still serving.
  auto me = server.NewClient();
  EXPECT_EQ(me->Login(77).Status(), 200);
}

// Connections that drip one header byte now and then, or sit idle after the handshake, hold workers;
// a new player still logs in within a second.
TEST(SlowClients, ANewPlayerIsServedWhileManySlowConnectionsHoldOn) {
  hstest::TestServer server(true, [](hsrv::Settings& s) { s.threads = 32; });
  std::atomic<bool> stop{false};
  std::atomic<int> connected{0};
  std::vector<std::thread> slow;
  for (int i = 0; i < 70; ++i) {
    slow.emplace_back([&, i] {
      while (!stop) {
        RawTls conn(server.Port(), 2000);
        if (!conn.Ok()) continue;
        ++connected;
        const std::string line = "GET /operate/wechat_user HTTP/1.1\r\nHost: x\r\n";
        for (size_t at = 0; !stop; ++at) {
          // Half of them drip a byte every 100 ms, the other half never send anything.
          if (i % 2 == 0 && !conn.Send(std::string(1, line[at % line.size()]))) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (i % 2 == 1 && at % 5 == 4 && !conn.Send("")) break;
        }
      }
    });
  }
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (connected < 70 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int round = 0; round < 3; ++round) {
    auto me = server.NewClient();
    const auto start = Clock::now();
    EXPECT_EQ(me->Login(500 + round).Status(), 200);
    EXPECT_LT(SecondsSince(start), 1.0) << "round " << round;
  }
  EXPECT_GT(hsrv::ConnectionWatch::ClosedByLimit(), 0);
  stop = true;
  for (auto& t : slow) t.join();
}

// The shorter bounds are for a real shortage of workers. A connection that a free worker has not
// picked up yet (a busy machine runs woken threads late) once cut every idle and handshaking client off.
TEST(SlowClients, OnlyAShortageOfWorkersShortensTheBounds) {
  struct Case {
    int threads;
    size_t serving, waiting;
    bool short_;
  } cases[] = {
      {96, 5, 1, false},   // a game's few connections, one not picked up yet
      {96, 0, 8, false},   // a burst of new connections, workers free
      {96, 71, 0, false},  // just under the share kept back
      {96, 72, 0, true},   // the share kept back is in use
      {96, 40, 32, true},  // more waiting than the workers left outside the reserve
      {32, 32, 38, true},  // every worker held, more queued
  };
  for (const Case& c : cases) {
    hsrv::ConnectionLimits limits;
    limits.threads = c.threads;
    EXPECT_EQ(hsrv::ConnectionWatch::ShortOfWorkers(c.serving, c.waiting, limits), c.short_)
        << c.threads << " threads, " << c.serving << " serving, " << c.waiting << " waiting";
  }
}

TEST(SlowClients, AStopDoesNotWaitForIdleKeepAliveConnections) {
  auto server = std::make_unique<hstest::TestServer>();
  auto me = server->NewClient();
  ASSERT_EQ(me->Login(88).Status(), 200);  // the connection stays open, idle
  const auto start = Clock::now();
  server.reset();
  EXPECT_LT(SecondsSince(start), 3.0);
}

}  // namespace
