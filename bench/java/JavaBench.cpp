// Cost of the Java bridge: by-name calls, Java-thread answers reaching the main thread, VM start-up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/SanitizerNotes.h"
#include "game/sdk/SdkTasks.h"

namespace {

// Resident memory in kB, from Linux's process status. For "VmRSS:   51200 kB", substr(6) drops the
// label, and stol skips the blanks and stops at the unit, giving 51200. Without such a line, or
// where the file cannot be opened, the result is 0.
long RssKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

struct VmFacts {
  double startMs = 0;
  long rssBeforeKb = 0, rssAfterKb = 0;
};

// The static initialiser runs once per process. Every benchmark here calls this before its timed
// loop, so whichever runs first pays for the start outside its own timing and the others get the
// stored facts.
const VmFacts& StartVm() {
  static VmFacts facts = [] {
    VmFacts f;
    // Must be read before the VM starts, as it is the baseline for the memory comparison.
    f.rssBeforeKb = RssKb();
    auto dir = std::filesystem::temp_directory_path() / "hs-bench-java";
    std::filesystem::create_directories(dir);
    eng::DesktopJvmSettings s;
    s.dataDir = dir.string();
    auto t0 = std::chrono::steady_clock::now();
    if (!eng::StartDesktopJvm(s)) std::abort();
    // First use of the stand-in classes belongs to start-up too.
    eng::JavaClass("com.homestead.standin.Probe").CallStatic<std::string>("concat", "a", "b");
    f.startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    f.rssAfterKb = RssKb();
    return f;
  }();
  return facts;
}

void BM_VmStartAndMemory(benchmark::State& state) {
  const VmFacts& f = StartVm();
  // The loop only satisfies the framework; the start-up cost is in the counters, not in the
  // reported time.
  for (auto _ : state) benchmark::DoNotOptimize(f.startMs);
  state.counters["start_ms"] = f.startMs;
  state.counters["rss_without_vm_MB"] = f.rssBeforeKb / 1024.0;
  state.counters["rss_with_vm_MB"] = f.rssAfterKb / 1024.0;
}
BENCHMARK(BM_VmStartAndMemory)->Iterations(1);

void BM_InstanceCallTwoTexts(benchmark::State& state) {
  StartVm();
  // Created once outside the loop, so the time covers the call and its two text arguments but not
  // the construction.
  eng::JavaObject probe = eng::JavaClass("com.homestead.standin.Probe").New("");
  for (auto _ : state) probe.Call("touch", "land_101", "crop_20001");
}
BENCHMARK(BM_InstanceCallTwoTexts);

void BM_InstanceCallTwoTextsReturningText(benchmark::State& state) {
  StartVm();
  eng::JavaObject probe = eng::JavaClass("com.homestead.standin.Probe").New("");
  for (auto _ : state) benchmark::DoNotOptimize(probe.Call<std::string>("join", "land_101", "crop_20001"));
}
BENCHMARK(BM_InstanceCallTwoTextsReturningText);

void BM_StaticCallInt(benchmark::State& state) {
  StartVm();
  eng::JavaClass probe("com.homestead.standin.Probe");
  for (auto _ : state) benchmark::DoNotOptimize(probe.CallStatic<int64_t>("add", 1, int64_t{2}));
}
BENCHMARK(BM_StaticCallInt);

// Each answer records when the Java thread called; the main thread's dispatch measures the wait.
class TimedProxy : public eng::JavaProxy {
 public:
  TimedProxy() : JavaProxy("com.homestead.standin.ProbeCallBack") {
    On("onAnswer", [this](const eng::JavaArgs& a) {
      // Taken on the calling Java thread before the push, so the latency covers queueing and
      // dispatch, not the way from Java into this handler.
      auto at = std::chrono::steady_clock::now();
      int thread = a.Int(0), seq = a.Int(1);
      // The values are copied because the argument list is only a reference here and the task runs
      // later. The results are touched only inside the task, on the dispatching thread, so they
      // need no lock. The raw this means the proxy must outlive its queued tasks; the benchmarks
      // hold it until the expected count is delivered.
      PushMainThreadTask([this, at, thread, seq] {
        latencyNs.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - at).count());
        // After a mismatch the expectation moves on: expecting 5 and getting 7 counts once and
        // then expects 8, so one gap is not counted again for each later answer.
        if (seq != next[thread]) outOfOrder++;
        next[thread] = seq + 1;
        delivered++;
      });
      return eng::JavaValue{};
    });
  }
  std::vector<double> latencyNs;
  // Indexed directly by the thread number from Java, which therefore has to stay within 0 to 7.
  std::vector<int> next = std::vector<int>(8, 0);
  int outOfOrder = 0;
  int delivered = 0;
};

// 10,000 answers from 8 Java threads while the main thread dispatches; every one arrives, in order per thread.
void BM_FloodToMainThread(benchmark::State& state) {
  StartVm();
  eng::JavaClass probe("com.homestead.standin.Probe");
  double worstUs = 0, medianUs = 0;
  int outOfOrder = 0, delivered = 0;
  for (auto _ : state) {
    auto proxy = std::make_shared<TimedProxy>();
    // 8 threads with 1,250 answers each make the 10,000 that the loop below waits for.
    probe.CallStatic("floodAsync", proxy, 8, 1250);
    while (proxy->delivered < 10000) DispatchSdkTasks();
    // Sorted as a copy, since the proxy keeps its list in arrival order. The figures are
    // overwritten each time, so the counters show the last iteration.
    auto l = proxy->latencyNs;
    std::sort(l.begin(), l.end());
    medianUs = l[l.size() / 2] / 1000;
    worstUs = l.back() / 1000;
    outOfOrder = proxy->outOfOrder;
    delivered = proxy->delivered;
  }
  state.counters["delivered"] = delivered;
  state.counters["out_of_order"] = outOfOrder;
  state.counters["handoff_median_us"] = medianUs;
  state.counters["handoff_worst_us"] = worstUs;
}
BENCHMARK(BM_FloodToMainThread)->Iterations(3)->Unit(benchmark::kMillisecond);

// One answer at a time, main thread polling as a 60 fps frame loop would at its dispatch point.
void BM_SingleAnswerHandoff(benchmark::State& state) {
  StartVm();
  eng::JavaClass probe("com.homestead.standin.Probe");
  auto proxy = std::make_shared<TimedProxy>();
  for (auto _ : state) {
    proxy->next.assign(8, 0);
    // delivered keeps counting across iterations, so the wait looks for a change from this value,
    // while next starts over for each call.
    int before = proxy->delivered;
    probe.CallStatic("flood", proxy, 1, 1);
    while (proxy->delivered == before) DispatchSdkTasks();
  }
  auto l = proxy->latencyNs;
  std::sort(l.begin(), l.end());
  state.counters["handoff_median_us"] = l[l.size() / 2] / 1000;
}
BENCHMARK(BM_SingleAnswerHandoff)->Unit(benchmark::kMicrosecond);

}  // namespace
