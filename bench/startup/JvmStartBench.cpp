// The desktop VM's share of start-up, each run in a fresh child process: creating the VM, and the
// first guest-login token after the stand-in has loaded and the game has spent a while on other
// start-up work. Arguments: class-data archive off/on, stand-in warm-up off/on.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"
#include "engine/java/Jvm.h"

namespace fs = std::filesystem;

namespace {

// The game reads its tables between the stand-in's first call and the guest login.
constexpr auto kOtherStartUpWork = std::chrono::milliseconds(250);

struct Times {
  double vm = -1, login = -1;
};

double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

Times RunChild(bool archive, bool warmup, const fs::path& dataDir) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Times t;
    auto t0 = std::chrono::steady_clock::now();
    eng::DesktopJvmSettings s;
    s.dataDir = dataDir.string();
    if (!archive) s.classDataArchive.clear();
    if (!warmup) s.extraOptions.push_back("-Dhomestead.standin.warmup=false");
    if (eng::StartDesktopJvm(s)) {
      t.vm = MsSince(t0);
      try {
        eng::JavaClass("com.homestead.standin.StandIn").CallStatic<std::string>("dataDir");
        std::this_thread::sleep_for(kOtherStartUpWork);
        auto t1 = std::chrono::steady_clock::now();
        std::string token = eng::JavaClass("com.homestead.standin.Tokens").CallStatic<std::string>("issue", "100001");
        if (token.size() > 64) t.login = MsSince(t1);
      } catch (...) {
      }
    }
    (void)!write(fds[1], &t, sizeof t);
    _exit(0);
  }
  close(fds[1]);
  Times t;
  if (read(fds[0], &t, sizeof t) != sizeof t) t = {};
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return t;
}

void BM_JvmStartAndFirstToken(benchmark::State& state) {
  if (eng::Jvm::IsRunning()) {
    state.SkipWithError("this process already runs a VM; its children cannot start a fresh one");
    return;
  }
  const bool archive = state.range(0) != 0, warmup = state.range(1) != 0;
  const fs::path dir = fs::temp_directory_path() / ("hs-bench-jvm-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  double vm = 0, login = 0;
  int n = 0;
  for (auto _ : state) {
    Times t = RunChild(archive, warmup, dir);
    if (t.login < 0) {
      state.SkipWithError("the child VM did not start or sign a token");
      break;
    }
    vm += t.vm;
    login += t.login;
    ++n;
    state.SetIterationTime((t.vm + t.login) / 1000.0);
  }
  if (n > 0) {
    state.counters["vm_start_ms"] = vm / n;
    state.counters["first_token_ms"] = login / n;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_JvmStartAndFirstToken)
    ->ArgNames({"archive", "warmup"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
