// Whole-process start-up: the desktop game launched headless against the local server on loopback,
// the stand-in answering at once and no splash advert filled. Reports the time from launch to
// Game.OnEnter and to the first frame drawn after it, paced at 60 fps and unpaced, and prints the
// game's own per-step breakdown of one run.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/LocalServerFixture.h"

namespace fs = std::filesystem;

namespace {

// The server on loopback and a stand-in folder for the game process: answers at once, no advert.
struct Setup {
  hstest::LocalServerFixture server;
  fs::path standinDir;
  bool ok = false;
  Setup() {
    std::string error;
    ok = server.Start(hstest::LocalServerOptions("hs_bench_startup", false), &error);
    standinDir = server.Dir() / "standin";
    ok = ok && server.WriteStandInFolder(standinDir, "delay_ms=0\nad.fill=fail\nad.load_ms=0\n", &error);
    if (!ok) std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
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
    const std::string server = s.server.Host();
    const std::string standin = s.standinDir.string();
    const std::string fpsText = std::to_string(fps);
    execl(exe.c_str(), exe.c_str(), "--headless", "--no-server", "--server", server.c_str(), "--ca-file",
          s.server.CaFile().c_str(), "--standin-dir", standin.c_str(), "--quit-after-game", "1", "--fps",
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
