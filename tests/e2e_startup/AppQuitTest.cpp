// The desktop game, run as the player runs it (its own local server, the Java stand-in, frames at
// 60 per second), quits cleanly in every state: on SIGTERM and SIGINT, and by itself after
// --quit-after-game, stopping the server it started without having to kill it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "JvmPaths.h"
#include "LocalServer.h"
#include "support/FreePort.h"

namespace fs = std::filesystem;

namespace {

// The game process with its output read line by line.
class Game {
 public:
  Game(const fs::path& dir, int port, std::vector<std::string> extra) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      const std::string exe = std::string(HS_BINARY_DIR) + "/src/app/homestead";
      std::vector<std::string> args = {exe,          "--headless", "--data-dir",
                                       dir.string(), "--server",   "127.0.0.1:" + std::to_string(port)};
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    fd_ = out[0];
  }
  ~Game() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }

  // Reads output until a line holds `text`; false when the game ends or the time runs out first.
  bool WaitFor(const std::string& text, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (log_.find(text) != std::string::npos) return true;
      const int left =
          int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      if (left <= 0 || !ReadSome(left)) return false;
    }
  }

  // Waits for the process to end; its exit code, or -1 when it is still running after timeoutMs
  // (or ended by a signal).
  int WaitExit(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      ReadSome(20);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (ReadSome(50)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    return -1;
  }

  void Signal(int sig) { kill(pid_, sig); }
  const std::string& Log() const { return log_; }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[4096];
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    log_.append(buf, size_t(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
  std::string log_;
};

class AppQuit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("hs_app_quit_" + std::to_string(getpid())));
    fs::create_directories(*dir_);
    const std::string setup =
        "HOMESTEAD_VAR=" + dir_->string() + " " + HS_SOURCE_DIR + "/scripts/local-setup.sh >/dev/null 2>&1";
    ready_ = std::system(setup.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*dir_, ec);
    delete dir_;
  }
  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "scripts/local-setup.sh could not make the local data";
  }
  // The stand-in's answers for the next run.
  static void StandIn(const std::string& settings) {
    std::ofstream(*dir_ / "standin.properties") << "delay_ms=0\nad.fill=fail\nad.load_ms=0\n" << settings;
  }

  static fs::path* dir_;
  static bool ready_;
};
fs::path* AppQuit::dir_ = nullptr;
bool AppQuit::ready_ = false;

constexpr int kStartMs = 30000;  // generous: the machines running the tests are shared
constexpr int kQuitMs = 4000;    // below the game's own 5-second quit limit

TEST_F(AppQuit, ASignalQuitsInEveryStateAndStopsTheLocalServer) {
  struct Case {
    const char* state;
    const char* standin;  // holds the game in that state
    const char* waitFor;
    int signal;
  } cases[] = {
      {"splash", "init3rd=fail\n", "init3rdSdk  失败", SIGTERM},
      {"login", "guest=fail\nguest.status=410001\n", "风控游客登陆失败", SIGINT},
      {"game", "", "start-up: first frame after Game.OnEnter", SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    StandIn(c.standin);
    const int port = hstest::FreePort();
    Game game(*dir_, port, {"--fps", "60"});
    ASSERT_TRUE(game.WaitFor(c.waitFor, kStartMs)) << game.Log();
    ASSERT_TRUE(game.WaitFor("started the local game server", 0));
    ASSERT_TRUE(app::PortAnswers("127.0.0.1", port));
    game.Signal(c.signal);
    EXPECT_EQ(game.WaitExit(kQuitMs), 0) << game.Log();
    EXPECT_NE(game.Log().find("homestead: stopped the local game server"), std::string::npos) << game.Log();
    EXPECT_EQ(game.Log().find("did not stop in time"), std::string::npos);
    EXPECT_FALSE(app::PortAnswers("127.0.0.1", port));
  }
}

TEST_F(AppQuit, QuitAfterGameEndsTheRunByItself) {
  StandIn("");
  const int port = hstest::FreePort();
  Game game(*dir_, port, {"--fps", "0", "--quit-after-game", "3"});
  EXPECT_EQ(game.WaitExit(kStartMs), 0) << game.Log();
  EXPECT_NE(game.Log().find("start-up: Game.OnEnter"), std::string::npos);
  EXPECT_NE(game.Log().find("homestead: stopped the local game server"), std::string::npos) << game.Log();
  EXPECT_FALSE(app::PortAnswers("127.0.0.1", port));
  // The VM skips an archive recorded under other flags or class path without failing; the game's
  // log says which it did. (A build that could not record one leaves it empty.)
  std::error_code ec;
  if (fs::file_size(HS_JVM_CDS_ARCHIVE, ec) > 0 && !ec) {
    EXPECT_NE(game.Log().find("with the class-data archive"), std::string::npos) << game.Log();
  }
  EXPECT_EQ(game.Log().find("without the class-data archive"), std::string::npos) << game.Log();
}

TEST_F(AppQuit, QuitAfterGameGivesUpWhenTheGameIsNotReached) {
  StandIn("guest=fail\nguest.status=410001\n");  // the retry box waits for a player
  const int port = hstest::FreePort();
  Game game(*dir_, port, {"--fps", "60", "--quit-after-game", "1", "--reach-game-limit", "1"});
  EXPECT_EQ(game.WaitExit(kStartMs), 3) << game.Log();
  EXPECT_NE(game.Log().find("the game was not reached within 1 s"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Log().find("start-up: Game.OnEnter"), std::string::npos);
  EXPECT_FALSE(app::PortAnswers("127.0.0.1", port));
}

// A Java VM that cannot start leaves no SDK: the SDK start's failure box comes up instead of an
// endless loading screen, and the player can still quit.
TEST_F(AppQuit, NoJavaVmOffersTheSdkStartBox) {
  StandIn("");
  const int port = hstest::FreePort();
  Game game(*dir_, port, {"--fps", "60", "--java-option", "-XX:+NoSuchVmOptionAtAll"});
  ASSERT_TRUE(game.WaitFor("Java stand-in not started", kStartMs)) << game.Log();
  ASSERT_TRUE(game.WaitFor("init3rdSdk  失败", kStartMs)) << game.Log();
  ASSERT_TRUE(game.WaitFor("(自定义)CommonTipsPanel界面打开埋点", kStartMs)) << game.Log();
  game.Signal(SIGTERM);
  EXPECT_EQ(game.WaitExit(kQuitMs), 0) << game.Log();
}

TEST_F(AppQuit, AssetsComeFromTheFolderGivenAtStart) {
  // A packaged layout: the asset folder away from the checkout (its entries linked, not copied).
  const fs::path packaged = *dir_ / "packaged-assets";
  fs::create_directories(packaged);
  for (const auto& e : fs::directory_iterator(fs::path(HS_SOURCE_DIR) / "assets")) {
    std::error_code ec;
    fs::create_symlink(e.path(), packaged / e.path().filename(), ec);
  }
  StandIn("");
  const int port = hstest::FreePort();
  Game game(*dir_, port, {"--fps", "0", "--quit-after-game", "3", "--assets", packaged.string()});
  EXPECT_EQ(game.WaitExit(kStartMs), 0) << game.Log();
  EXPECT_NE(game.Log().find("assets from " + fs::absolute(packaged).string() + " (--assets)"), std::string::npos)
      << game.Log();
  EXPECT_NE(game.Log().find("start-up: Game.OnEnter"), std::string::npos) << game.Log();

  // A folder that holds no assets stops the start with the reason, before anything runs.
  Game bad(*dir_, hstest::FreePort(), {"--assets", (*dir_ / "nowhere").string()});
  EXPECT_EQ(bad.WaitExit(kStartMs), 2) << bad.Log();
  EXPECT_NE(bad.Log().find("no asset folder at"), std::string::npos) << bad.Log();
}

}  // namespace
