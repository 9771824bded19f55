/*
 * Times the game's core utilities in isolation: event broadcast and registration, tasks handed
 * from producer threads to the main thread, two text formatters, and an engine step over many
 * components and suspended tasks. The fixtures are built ahead of the timed loop, so that loop
 * covers just the call under test. The task queue case differs: it recreates the queue and starts
 * its threads in every iteration, so that cost is part of its time.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "game/core/EventManager.h"
#include "game/core/StringUtil.h"
#include "game/sdk/MainThreadTask.h"
#include "game/sdk/TaskQueue.h"

namespace {
struct Listener {
  int64_t sum = 0;
  void OnItem(int id, int count) { sum += id + count; }
};

// A broadcast to 10 listeners, the size of the busiest record events.
void BM_EventBroadcast10(benchmark::State& state) {
  FEvent<int, int> ev;
  std::vector<Listener> listeners(10);
  // Listeners are registered by address, so the vector gets its full size first and must not grow
  // afterwards; a reallocation would move them.
  for (auto& l : listeners) ev.AddEventListener(&l, &Listener::OnItem);
  int i = 0;
  for (auto _ : state) {
    ev.BroadcastMessage(20001, ++i);
    benchmark::DoNotOptimize(listeners[9].sum);
  }
  // One broadcast counts as 10 items, so the reported rate is listener calls per second, not
  // broadcasts.
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_EventBroadcast10);

// Register and unregister one listener among 10 (panels open and close).
void BM_EventAddRemove(benchmark::State& state) {
  FEvent<int, int> ev;
  std::vector<Listener> listeners(10);
  for (auto& l : listeners) ev.AddEventListener(&l, &Listener::OnItem);
  Listener extra;
  for (auto _ : state) {
    ev.AddEventListener(&extra, &Listener::OnItem);
    // Taking the same object and method out again returns the list to 10 entries, so the cost does
    // not grow with the iteration count.
    ev.RemoveListener(&extra, &Listener::OnItem);
  }
}
BENCHMARK(BM_EventAddRemove);

// Producers push from state.range(0) threads while the main thread dispatches one task per call.
void BM_TaskQueuePushDispatch(benchmark::State& state) {
  const int producers = int(state.range(0));
  constexpr int kPerThread = 2000;
  for (auto _ : state) {
    TaskQueue::DestroyInstance();
    TaskQueue* q = TaskQueue::Instance();
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < producers; ++t)
      threads.emplace_back([q, &ran] {
        // Producers only push; ran is raised when a task runs inside Dispatch on the main thread,
        // which is why a plain int is enough.
        for (int i = 0; i < kPerThread; ++i) q->PushTask(std::make_shared<MainThreadTask>([&ran] { ++ran; }));
      });
    while (ran < producers * kPerThread) q->Dispatch();
    // Destroying a thread that is still joinable terminates the process, so the join must come
    // before the vector goes out of scope.
    for (auto& th : threads) th.join();
  }
  state.SetItemsProcessed(state.iterations() * producers * kPerThread);
  TaskQueue::DestroyInstance();
}
BENCHMARK(BM_TaskQueuePushDispatch)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Numdispose(benchmark::State& state) {
  // The modulus in the loop must match the seven entries here, which run from two digits before
  // the point up to fifteen.
  const double amounts[] = {12.7, 9999, 12345, 123456.789, 1050000, 1234567890, 999999999999999};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringUtil::Numdispose(amounts[i++ % 7]));
  }
}
BENCHMARK(BM_Numdispose);

void BM_FormatTime(benchmark::State& state) {
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringUtil::FormatTime(t));
    t += 1.25f;
  }
}
BENCHMARK(BM_FormatTime);

// One engine frame with 1,000 updating components and 100 tasks waiting a frame each.
void BM_EngineFrame(benchmark::State& state) {
  struct Spin : eng::Component {
    int n = 0;
    void Update() override { ++n; }
  };
  eng::TestDriver driver;
  auto* root = eng::SceneObject::Create("Root");
  for (int i = 0; i < 1000; ++i) eng::SceneObject::Create("o", root)->AddComponent<Spin>();
  auto* host = root->AddComponent<Spin>();
  // The lambda captures nothing, so the suspended coroutines do not depend on the lambda object
  // itself.
  auto loop = []() -> eng::Task {
    for (;;) co_await eng::NextFrame{};
  };
  for (int i = 0; i < 100; ++i) host->StartTask(loop());
  for (auto _ : state) driver.Step();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
