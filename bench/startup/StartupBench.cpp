// Whole-process start-up: the desktop game launched headless against the local server on loopback,
// the stand-in answering at once and no splash advert filled. Reports the time from launch to
// Game.OnEnter and to the first frame drawn after it, paced at 60 fps and unpaced, and prints the
// game's own per-step breakdown of one run.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LocalServer.h"

namespace fs = std::filesystem;

namespace {

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

struct Setup {
  fs::path dir;
  int port = 0;
  app::LocalServer server;
  bool ok = false;
  Setup() {
    dir = fs::temp_directory_path() / ("hs_bench_startup_" + std::to_string(getpid()));
    fs::create_directories(dir / "standin");
    const std::string setup =
        "HOMESTEAD_VAR=" + dir.string() + " " + HS_SOURCE_DIR + "/scripts/local-setup.sh >/dev/null";
    if (std::system(setup.c_str()) != 0) return;
    std::ofstream(dir / "standin" / "standin.properties") << "delay_ms=0\nad.fill=fail\nad.load_ms=0\n";
    fs::copy_file(dir / "sdk-token.key", dir / "standin" / "sdk-token.key", fs::copy_options::overwrite_existing);
    port = FreePort();
    const std::string d = dir.string();
    std::string error;
    ok = server.Ensure("127.0.0.1", port, std::string(HS_BINARY_DIR) + "/server/homestead-server",
                       {"--db", d + "/game.db", "--cert", d + "/server-cert.pem", "--key", d + "/server-key.pem",
                        "--token-secret", d + "/sdk-token.key", "--data", std::string(HS_SOURCE_DIR) + "/server/data",
                        "--port", std::to_string(port), "--quiet"},
                       15000, &error);
    if (!ok) std::fprintf(stderr, "bench_startup: server: %s\n", error.c_str());
  }
  ~Setup() {
    server.Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

struct Run {
  double toGame = -1, toFrame = -1;  // ms from launch
  std::vector<std::string> steps;
};

// Launches the game and reads its log until the first frame after Game.OnEnter.
Run Launch(int fps) {
  Setup& s = TheSetup();
  int out[2];
  if (pipe(out) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDERR_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    const std::string exe = std::string(HS_BINARY_DIR) + "/src/app/homestead";
    const std::string server = "127.0.0.1:" + std::to_string(s.port);
    const std::string standin = (s.dir / "standin").string();
    const std::string fpsText = std::to_string(fps);
    execl(exe.c_str(), exe.c_str(), "--headless", "--no-server", "--server", server.c_str(), "--ca-file",
          (s.dir / "server-cert.pem").c_str(), "--standin-dir", standin.c_str(), "--quit-after-game", "1", "--fps",
          fpsText.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  Run r;
  FILE* f = fdopen(out[0], "r");
  char line[4096];
  while (f && std::fgets(line, sizeof line, f)) {
    std::string l = line;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (l.find("start-up: ") != std::string::npos) r.steps.push_back(l.substr(l.find("start-up: ")));
    if (l.find("start-up: Game.OnEnter") != std::string::npos) r.toGame = ms;
    if (l.find("start-up: first frame after Game.OnEnter") != std::string::npos) {
      r.toFrame = ms;
      break;
    }
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (f) fclose(f);
  return r;
}

void BM_LaunchToGame(benchmark::State& state) {
  if (!TheSetup().ok) {
    state.SkipWithError("no local server");
    return;
  }
  const int fps = static_cast<int>(state.range(0));
  double game = 0, frame = 0;
  int n = 0;
  Run last;
  for (auto _ : state) {
    Run r = Launch(fps);
    if (r.toFrame < 0) {
      state.SkipWithError("the game did not reach Game.OnEnter");
      return;
    }
    game += r.toGame;
    frame += r.toFrame;
    ++n;
    state.SetIterationTime(r.toFrame / 1000.0);
    last = std::move(r);
  }
  state.counters["to_Game_OnEnter_ms"] = game / n;
  state.counters["to_first_frame_ms"] = frame / n;
  std::fprintf(stderr, "-- per-step breakdown (fps %d, last run):\n", fps);
  for (const auto& s : last.steps) std::fprintf(stderr, "   %s", s.c_str());
}

BENCHMARK(BM_LaunchToGame)->Arg(60)->Arg(0)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
