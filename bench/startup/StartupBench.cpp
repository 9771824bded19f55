// Whole-process start-up: the desktop game launched headless against the local server on loopback,
// the stand-in answering at once and no splash advert filled. Reports the time from launch to
// Game.OnEnter and to the first frame drawn after it, paced at 60 fps and unpaced, with and without
// the Java class-data archive and the stand-in's warm-up, and prints the game's own per-step
// breakdown (mean of the runs).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BuildPaths.h"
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
  double toGame = -1, toFrame = -1;                   // ms from launch
  std::vector<std::pair<std::string, double>> steps;  // name, ms since the step before
};

// "start-up: <name> at <ms> ms (+<delta> ms)"
bool ParseStep(const std::string& line, std::pair<std::string, double>& step) {
  const size_t from = line.find("start-up: "), at = line.rfind(" at "), plus = line.rfind("(+");
  if (from == std::string::npos || at == std::string::npos || plus == std::string::npos || at < from) return false;
  step = {line.substr(from + 10, at - from - 10), std::atof(line.c_str() + plus + 2)};
  return true;
}

// Launches the game and reads its log until the first frame after Game.OnEnter.
Run Launch(int fps, bool classData, bool warmup) {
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
    std::vector<std::string> args = {
        exe,         "--headless",      "--no-server",      "--server", server,
        "--ca-file", s.server.CaFile(), "--standin-dir",    standin,    "--quit-after-game",
        "1",         "--fps",           std::to_string(fps)};
    if (!classData) args.push_back("--no-class-data");
    if (!warmup) args.insert(args.end(), {"--java-option", "-Dhomestead.standin.warmup=false"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  Run r;
  FILE* f = fdopen(out[0], "r");
  char line[4096];
  while (f && std::fgets(line, sizeof line, f)) {
    std::string l = line;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (std::pair<std::string, double> step; ParseStep(l, step)) r.steps.push_back(step);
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
  const bool classData = state.range(1) != 0, warmup = state.range(2) != 0;
  double game = 0, frame = 0;
  int n = 0;
  std::vector<std::string> order;
  std::map<std::string, double> stepSum;
  for (auto _ : state) {
    Run r = Launch(fps, classData, warmup);
    if (r.toFrame < 0) {
      state.SkipWithError("the game did not reach Game.OnEnter");
      return;
    }
    game += r.toGame;
    frame += r.toFrame;
    ++n;
    state.SetIterationTime(r.toFrame / 1000.0);
    for (const auto& [name, ms] : r.steps) {
      if (!stepSum.count(name)) order.push_back(name);
      stepSum[name] += ms;
    }
  }
  state.counters["to_Game_OnEnter_ms"] = game / n;
  state.counters["to_first_frame_ms"] = frame / n;
  state.counters["java_vm_ms"] = stepSum["Java VM"] / n;
  state.counters["guest_login_ms"] = stepSum["guest login"] / n;
  std::fprintf(stderr, "-- per-step breakdown (fps %d, class data %d, warm-up %d, mean of %d runs):\n", fps, classData,
               warmup, n);
  for (const auto& name : order) std::fprintf(stderr, "   start-up: %s +%.1f ms\n", name.c_str(), stepSum[name] / n);
}

// fps (0: unpaced), class-data archive, stand-in warm-up.
BENCHMARK(BM_LaunchToGame)
    ->ArgNames({"fps", "archive", "warmup"})
    ->Args({60, 1, 1})
    ->Args({60, 0, 0})
    ->Args({0, 1, 1})
    ->Args({0, 0, 1})
    ->Args({0, 1, 0})
    ->Args({0, 0, 0})
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
