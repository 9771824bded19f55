// The desktop game's start of the local server: found when it answers, started when it does not,
// stopped again by the game that started it.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "LocalServer.h"
#include "support/FreePort.h"

namespace {

using hstest::FreePort;

// A listening loopback socket on a free port, closed with the object.
struct Listener {
  // Stays -1 until a socket exists; the destructor closes only descriptors from 0 up.
  int fd = -1;
  int port = 0;
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which lets the system pick a free one; getsockname
    // below reads back which it chose.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Nothing calls accept: the system completes connections into the backlog, which is enough for
    // the port to answer.
    listen(fd, 4);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() {
    if (fd >= 0) close(fd);
  }
};

// 99999 is refused because ports end at 65535, and "80x" because of its tail. Host and port are
// compared only for accepted input.
TEST(LocalServer, SplitsHostAndPort) {
  struct Case {
    const char* uri;
    bool ok;
    const char* host;
    int port;
  } cases[] = {{"127.0.0.1:8443", true, "127.0.0.1", 8443},
               {"localhost:1", true, "localhost", 1},
               {"127.0.0.1", false, "", 0},
               {"127.0.0.1:", false, "", 0},
               {"127.0.0.1:99999", false, "", 0},
               {"127.0.0.1:80x", false, "", 0},
               {":80", false, "", 0}};
  for (const auto& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(app::SplitHostPort(c.uri, host, port), c.ok) << c.uri;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

// /bin/false would exit at once without listening, so success here can only come from the listener
// already on the port.
TEST(LocalServer, ARunningServerIsUsedAsItIs) {
  Listener l;
  EXPECT_TRUE(app::PortAnswers("127.0.0.1", l.port));
  app::LocalServer s;
  std::string error;
  EXPECT_TRUE(s.Ensure("127.0.0.1", l.port, "/bin/false", {}, 1000, &error)) << error;
  EXPECT_FALSE(s.Started());
}

TEST(LocalServer, StartsTheServerWhenNothingAnswersAndStopsIt) {
  const int port = FreePort();
  ASSERT_FALSE(app::PortAnswers("127.0.0.1", port));
  // The script listens and then sleeps for 60 seconds, so that within the test it is Stop that
  // ends it, not the script running out.
  const std::string script =
      "import socket,time\ns=socket.socket()\ns.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
      "s.bind(('127.0.0.1'," +
      std::to_string(port) + "))\ns.listen(4)\ntime.sleep(60)\n";
  app::LocalServer s;
  std::string error;
  ASSERT_TRUE(s.Ensure("127.0.0.1", port, "/usr/bin/python3", {"-c", script}, 10000, &error)) << error;
  EXPECT_TRUE(s.Started());
  EXPECT_TRUE(app::PortAnswers("127.0.0.1", port));
  // The port is probed right after this call, so Stop must not return before the server has let go
  // of it.
  s.Stop();
  EXPECT_FALSE(s.Started());
  EXPECT_FALSE(app::PortAnswers("127.0.0.1", port));
}

// Covers a program that runs and exits, then one that does not exist, on the same object: a failed
// Ensure must leave it fit for another call.
TEST(LocalServer, AServerThatExitsAtOnceIsReported) {
  const int port = FreePort();
  app::LocalServer s;
  std::string error;
  EXPECT_FALSE(s.Ensure("127.0.0.1", port, "/bin/false", {}, 5000, &error));
  EXPECT_NE(error.find("exited"), std::string::npos) << error;
  EXPECT_FALSE(s.Started());
  std::string missing;
  EXPECT_FALSE(s.Ensure("127.0.0.1", port, "/no/such/program", {}, 500, &missing));
  EXPECT_FALSE(missing.empty());
}

}  // namespace
