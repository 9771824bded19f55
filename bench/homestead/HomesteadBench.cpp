// The homestead's frame: six plots growing, the main panel, a toast and a currency effect, on the
// real client logged in to the real server. Logic only (no drawing), and drawn offscreen at
// 750 x 1624 against a bare SDL software loop copying one full-screen picture, in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/java/SanitizerNotes.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/View.h"
#include "game/core/EventManager.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanel.h"
#include "game/scene/MainSceneLogic.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"
#include "support/BareSdlLoop.h"
#include "support/HeadlessGame.h"
#include "support/LocalServerFixture.h"

namespace {

// Server, stand-in VM and data folder, once for the process.
struct Backend {
  hstest::LocalServerFixture server;
  bool ok = false;
  Backend() {
    std::string error;
    ok = server.Start(hstest::LocalServerOptions("hs_bench_homestead", false), &error) && server.ConnectGame(&error);
    if (!ok) std::fprintf(stderr, "bench_homestead: %s\n", error.c_str());
  }
};

Backend& TheBackend() {
  static Backend b;
  return b;
}

// One run of the game up to the homestead, with six plots growing, on the chosen back-end.
struct Homestead {
  eng::TestDriver driver{1.0 / 60};
  bool ok = false;
  int frame = 0;

  explicit Homestead(eng::RenderBackend backend) {
    if (!TheBackend().ok) return;
    std::string error;
    if (!hstest::StartHeadlessGame(driver, backend, &error, 40)) {
      std::fprintf(stderr, "bench_homestead: %s\n", error.c_str());
      return;
    }
    LandListResponse lands;
    for (int p = 0; p < 6; ++p) {
      CropListData row;
      row.shouhuo_id = 101 + p;
      row.crop_id = 20001 + p;
      row.end_time = 3600 + p * 60;  // an hour and more: growing through the whole run
      row.crop_unlock = 1;
      lands.list.push_back(row);
    }
    EventManager::SprotoBroadcastMessage<LandListResponse>(lands);
    for (int i = 0; i < 240; ++i) {  // looks arrive from the pool, pictures decode
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ok = true;
  }
  ~Homestead() {
    for (auto* root : std::vector<eng::SceneObject*>(eng::Scene::Current().Roots())) eng::SceneObject::Destroy(root);
    driver.Step(1);
    eng::View::Stop();
    hstest::ResetGameForTests();
  }
  // A frame; every second a toast and a currency effect start again, so one is always on screen.
  void Frame() {
    if (frame++ % 60 == 0) {
      Global::ShowCommonTips("小麦+2");
      Global::ShowCommonEffs(30, 25, 0);
    }
    driver.Step(1);
  }
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;

// Logging in takes seconds: one session per back-end, kept while the benchmark calls again. The
// last one is left to the process exit (static destruction order would tear the engine first).
Homestead& Session(eng::RenderBackend backend) {
  static Homestead* session = nullptr;
  static eng::RenderBackend current{};
  if (!session || current != backend) {
    delete session;
    session = new Homestead(backend);
    current = backend;
  }
  return *session;
}

void BM_HomesteadLogicFrame(benchmark::State& state) {
  Homestead& game = Session(eng::RenderBackend::None);
  if (!game.ok) {
    state.SkipWithError("the game did not reach the homestead");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    game.Frame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["median_ms"] = Median(ms);
}
BENCHMARK(BM_HomesteadLogicFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Both loops alternate in one measurement, so machine noise hits them alike.
void BM_HomesteadOffscreenVsBare(benchmark::State& state) {
  Homestead& game = Session(eng::RenderBackend::Offscreen);
  if (!game.ok) {
    state.SkipWithError("the game did not reach the homestead");
    return;
  }
  hstest::BareSdlLoop bare;
  std::vector<double> gameMs, bareMs;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    game.Frame();
    const auto t1 = Clock::now();
    bare.Frame();
    const auto t2 = Clock::now();
    gameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    bareMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  const double g = Median(gameMs), b = Median(bareMs);
  state.counters["game_ms"] = g;
  state.counters["bare_ms"] = b;
  state.counters["ratio"] = b > 0 ? g / b : 0;
}
BENCHMARK(BM_HomesteadOffscreenVsBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Night falling, drawn offscreen: the longest of the 90 frames after the switch (the night pictures
// decode and become textures meanwhile) against the median frame of the same stretch, and the same
// for the day coming back (the night pictures are let go).
void BM_HomesteadNightfallFrames(benchmark::State& state) {
  Homestead& game = Session(eng::RenderBackend::Offscreen);
  MainSceneLogic* world = nullptr;
  GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>([&](MainSceneLogic* l, int) { world = l; });
  game.Frame();
  if (!game.ok || !world) {
    state.SkipWithError("the game did not reach the homestead");
    return;
  }
  double nightMax = 0, nightMedian = 0, dayMax = 0, dayMedian = 0;
  for (auto _ : state) {
    for (int phase = 0; phase < 2; ++phase) {
      if (phase == 0)
        world->SwitchNight();
      else
        world->SwitchDay();
      std::vector<double> ms;
      for (int i = 0; i < 90; ++i) {
        const auto t0 = Clock::now();
        game.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // decodes run on their thread meanwhile
      }
      const double longest = *std::max_element(ms.begin(), ms.end());
      (phase == 0 ? nightMax : dayMax) = std::max(phase == 0 ? nightMax : dayMax, longest);
      (phase == 0 ? nightMedian : dayMedian) = Median(ms);
    }
  }
  world->countdown = 100000;  // stays day for whatever runs next
  state.counters["night_longest_ms"] = nightMax;
  state.counters["night_median_ms"] = nightMedian;
  state.counters["day_longest_ms"] = dayMax;
  state.counters["day_median_ms"] = dayMedian;
}
BENCHMARK(BM_HomesteadNightfallFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
