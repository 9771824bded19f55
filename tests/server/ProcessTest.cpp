// The executable as a process: kill -9 in the middle of a burst of writes from many players, with one
// process or one of three sharing the store (after a restart every answered request is in the
// database and each player's rows agree), the same spending request to two processes at once,
// SIGTERM, the log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <latch>
#include <regex>

#include "BuildPaths.h"
#include "TestServer.h"
#include "server/Store.h"

namespace {
using hstest::json;
namespace fs = std::filesystem;

// The store of a test folder, shared by every server process started on it: its SQLite file, or a
// PostgreSQL schema made on first use.
hsrv::Settings StoreOf(const fs::path& dir) {
  hsrv::Settings s;
  fs::path url = dir / "store.url";
  std::ifstream in(url);
  if (!std::getline(in, s.store)) {
    hstest::UseTestStore(s, dir);
    std::ofstream(url) << s.store << "\n";
  }
  s.db = (dir / "game.db").string();
  return s;
}

// The real executable, started as a child process on a free port.
class ServerProcess {
 public:
  ServerProcess(const fs::path& dir, bool dev, const fs::path& log = {}, int index = 0) {
    fs::path portFile = dir / ("port" + std::to_string(index));
    fs::remove(portFile);
    std::vector<std::string> args = {std::string(HS_BINARY_DIR) + "/server/homestead-server",
                                     "--port",
                                     "0",
                                     "--port-file",
                                     portFile.string(),
                                     "--db",
                                     (dir / "game.db").string(),
                                     "--cert",
                                     (dir / "cert.pem").string(),
                                     "--key",
                                     (dir / "key.pem").string(),
                                     "--token-secret",
                                     (dir / "secret.key").string(),
                                     "--data",
                                     std::string(HS_SOURCE_DIR) + "/server/data",
                                     "--threads",
                                     "48",
                                     "--sync",
                                     "full"};
    if (dev) args.push_back("--dev");
    if (log.empty()) args.push_back("--quiet");
    if (std::string store = StoreOf(dir).store; !store.empty())
      args.insert(args.end(), {"--store", store, "--store-pool", "8"});
    pid_ = fork();
    if (pid_ == 0) {
      if (!log.empty()) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
      }
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    for (int i = 0; i < 200 && port_ == 0; ++i) {
      std::ifstream in(portFile);
      if (!(in >> port_)) {
        port_ = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
    }
    if (port_ == 0) throw std::runtime_error("server did not start");
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int Terminate() {  // SIGTERM; the exit status
    int status = -1;
    ::kill(pid_, SIGTERM);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  void KillHard() {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

struct Progress {
  std::atomic<bool> loggedIn{false};
  std::atomic<int> plants{0}, harvests{0};
};

// kPlayers players write as fast as they can, each request going to the next of `processes` server
// processes on one store (so sessions and the game clock must be shared); the first process is
// killed with SIGKILL mid-burst and every answered write must still be there.
void KillOneMidBurst(int processes) {
  std::signal(SIGPIPE, SIG_IGN);  // connections die with the server; writes must fail, not kill the test
  fs::path dir = hstest::MakeTempDir();
  hstest::MakeCredentials(dir);
  constexpr int kPlayers = 24;
  std::vector<Progress> answered(kPlayers);
  {
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < processes; ++i) servers.push_back(std::make_unique<ServerProcess>(dir, true, fs::path(), i));
    ServerProcess& server = *servers[0];
    std::atomic<bool> stop{false};
    std::vector<std::thread> players;
    for (int i = 0; i < kPlayers; ++i) {
      players.emplace_back([&, i] {
        std::vector<std::unique_ptr<hstest::Client>> conns;
        for (auto& s : servers) conns.push_back(std::make_unique<hstest::Client>(s->Port(), dir / "cert.pem"));
        size_t next = size_t(i);
        auto c = [&]() -> hstest::Client& {  // the next process in turn, with the player's session
          hstest::Client& to = *conns[next++ % conns.size()];
          to.uid = conns[0]->uid;
          to.token = conns[0]->token;
          return to;
        };
        if (conns[0]->Login(5000 + i).Status() != 200) return;
        answered[i].loggedIn = true;
        while (!stop) {
          if (c().Post("/operate/crops", {{"crop_id", 20001}, {"land_id", 101}}).Status() != 200) return;
          ++answered[i].plants;
          if (c().Post("/dev/clock", {{"advance_seconds", 10}}).Status() != 200) return;
          if (c().Post("/operate/land/gain_crop", {{"shouhuo_type", 1}, {"shouhuo_id", 101}}).Status() != 200) return;
          ++answered[i].harvests;
        }
      });
    }
    // Let the burst get going (slow disks take longer), then kill it mid-flight.
    auto harvested = [&] {
      int n = 0;
      for (auto& a : answered) n += a.harvests;
      return n;
    };
    auto start = std::chrono::steady_clock::now();
    while (harvested() < 4 * kPlayers && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.KillHard();  // requests are in flight on every connection
    stop = true;
    for (auto& t : players) t.join();
  }

  int total = 0;
  for (auto& a : answered) total += a.harvests;
  ASSERT_GT(total, kPlayers) << "the burst did not get going";
  std::printf("answered harvests before the kill: %d\n", total);

  ServerProcess restarted(dir, false);
  auto store = hsrv::OpenStore(StoreOf(dir));
  for (int i = 0; i < kPlayers; ++i) {
    SCOPED_TRACE("player " + std::to_string(5000 + i));
    std::optional<hsrv::Player> p;
    store->Transact(false, [&](hsrv::StoreTx& tx) { p = tx.LoadPlayer(5000 + i); });
    if (!answered[i].loggedIn && !p) continue;  // its login was still in flight at the kill
    ASSERT_TRUE(p.has_value());
    int plants = answered[i].plants, harvests = answered[i].harvests;
    int64_t stored = p->items.count(20001) ? p->items[20001] / 2 : 0;
    // Every answered harvest is stored; at most the one in flight is there unanswered.
    EXPECT_GE(stored, harvests);
    EXPECT_LE(stored, harvests + 1);
    // One transaction per request: the balance and the warehouse moved together.
    EXPECT_EQ(p->copperCoin, 500 + 25 * stored);
    // The plot is either empty after a harvest or growing after a plant.
    bool growing = p->plots[0].item == 20001;
    EXPECT_TRUE(growing || p->plots[0].item == 0);
    EXPECT_EQ(stored + (growing ? 1 : 0) >= plants, true);
    // The restarted server serves the player.
    hstest::Client c(restarted.Port(), dir / "cert.pem");
    ASSERT_EQ(c.Login(5000 + i).Status(), 200);
    EXPECT_EQ(c.Get("/operate/wechat_user").Data()["copper_coin"], p->copperCoin);
  }
  fs::remove_all(dir);
}

TEST(Crash, KillNineDuringAWriteBurstLosesNothingAnswered) { KillOneMidBurst(1); }
TEST(Crash, KillNineOfOneOfThreeProcessesLosesNothingAnswered) { KillOneMidBurst(3); }

// Two processes get the same sale of the last item at the same moment: one sells it, the other is
// refused, and the coins match the one sale. Repeated, so the two really meet.
TEST(Race, TheSameSpendingRequestToTwoProcessesSucceedsOnce) {
  fs::path dir = hstest::MakeTempDir();
  hstest::MakeCredentials(dir);
  ServerProcess a(dir, true, fs::path(), 0), b(dir, true, fs::path(), 1);
  hstest::Client ca(a.Port(), dir / "cert.pem"), cb(b.Port(), dir / "cert.pem");
  ASSERT_EQ(ca.Login(6100).Status(), 200);
  cb.uid = ca.uid;
  cb.token = ca.token;
  int64_t coins = ca.Get("/operate/wechat_user").Data()["copper_coin"];
  const json sale = {{"crop_id", 20001}, {"count", 1}, {"type", 0}};
  int sold = 0;
  int64_t earned = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(ca.Post("/dev/grant", {{"uid", 6100}, {"items", {{"20001", 1}}}}).Status(), 200);
    std::latch go(2);
    hstest::Reply ra, rb;
    std::thread ta([&] {
      go.arrive_and_wait();
      ra = ca.Post("/operate/stores/crops_sell", sale);
    });
    std::thread tb([&] {
      go.arrive_and_wait();
      rb = cb.Post("/operate/stores/crops_sell", sale);
    });
    ta.join();
    tb.join();
    EXPECT_EQ((ra.Status() == 200) + (rb.Status() == 200), 1) << ra.body.dump() << " " << rb.body.dump();
    EXPECT_TRUE(ra.Status() == 4001 || rb.Status() == 4001) << ra.body.dump() << " " << rb.body.dump();
    for (const auto* r : {&ra, &rb})
      if (r->Status() == 200) {
        ++sold;
        earned += r->Data()["copper_coin"].get<int64_t>();
      }
  }
  EXPECT_EQ(sold, 12);
  EXPECT_GT(earned, 0);
  // Nothing sold twice and no sale lost: the balance moved by exactly what the answers said.
  EXPECT_EQ(cb.Get("/operate/wechat_user").Data()["copper_coin"].get<int64_t>(), coins + earned);
  auto store = hsrv::OpenStore(StoreOf(dir));
  std::optional<hsrv::Player> p;
  store->Transact(false, [&](hsrv::StoreTx& tx) { p = tx.LoadPlayer(6100); });
  ASSERT_TRUE(p);
  EXPECT_EQ(p->items.count(20001), 0u);
  EXPECT_EQ(p->copperCoin, coins + earned);
  fs::remove_all(dir);
}

TEST(Shutdown, SigtermStopsCleanlyAndKeepsTheData) {
  fs::path dir = hstest::MakeTempDir();
  hstest::MakeCredentials(dir);
  {
    ServerProcess server(dir, false);
    hstest::Client c(server.Port(), dir / "cert.pem");
    ASSERT_EQ(c.Login(8080).Status(), 200);
    ASSERT_EQ(c.Post("/operate/crops", {{"crop_id", 20002}, {"land_id", 102}}).Status(), 200);
    int status = server.Terminate();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ServerProcess again(dir, false);
  hstest::Client c(again.Port(), dir / "cert.pem");
  ASSERT_EQ(c.Login(8080).Status(), 200);
  EXPECT_EQ(c.Post("/operate/land/land_lists", {{"type", 1}}).Data()["list"][1]["crop_id"], 20002);
  fs::remove_all(dir);
}
TEST(RequestLog, OneLinePerRequestAndNoTokens) {
  fs::path dir = hstest::MakeTempDir();
  hstest::MakeCredentials(dir);
  std::string session;
  {
    ServerProcess server(dir, false, dir / "server.log");
    hstest::Client c(server.Port(), dir / "cert.pem");
    ASSERT_EQ(c.Login(9090).Status(), 200);
    session = c.token;
    c.Get("/operate/wechat_user");
    c.Post("/operate/crops", {{"crop_id", 20001}, {"land_id", 104}});  // refused: plot locked
    c.Post("/operate/crops", "not json");
    server.Terminate();
  }
  std::ifstream in(dir / "server.log");
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("POST /operate/wechat_user 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /operate/wechat_user 200"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /operate/crops 200 game 4003"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /operate/crops 400"), std::string::npos) << log;
  EXPECT_NE(log.find("ms\n"), std::string::npos);
  EXPECT_EQ(log.find(session), std::string::npos);
  // Session tokens, SDK signatures and the secret are all 64 hex digits; none may show up.
  EXPECT_FALSE(std::regex_search(log, std::regex("[0-9a-f]{64}"))) << log;
  fs::remove_all(dir);
}
}  // namespace
