// The homestead's frame: six plots growing, the main panel, a toast and a currency effect, on the
// real client logged in to the real server. Logic only (no drawing), and drawn offscreen at
// 750 x 1624 against a bare SDL software loop copying one full-screen picture, in the same run.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "LocalServer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestDriver.h"
#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"
#include "engine/platform/Services.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/View.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/StateMachine.h"
#include "game/core/Timer.h"
#include "game/core/launch/GameBoot.h"
#include "game/core/launch/GameManager.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/login/NetDataManager.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanel.h"
#include "game/guide/GuideModule.h"
#include "game/scene/SceneModule.h"
#include "game/sdk/SdkMain.h"
#include "game/sdk/TaskQueue.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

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

// Server, stand-in VM and data folder, once for the process.
struct Backend {
  fs::path dir;
  app::LocalServer server;
  bool ok = false;
  Backend() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    dir = fs::temp_directory_path() / ("hs_bench_homestead_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string d = dir.string();
    if (std::system(("HOMESTEAD_VAR=" + d + " " HS_SOURCE_DIR "/scripts/local-setup.sh >/dev/null").c_str()) != 0) return;
    std::ofstream(dir / "standin.properties") << "delay_ms=1\nad.fill=fail\nad.load_ms=1\n";
    const int port = FreePort();
    std::string error;
    if (!server.Ensure("127.0.0.1", port, HS_BINARY_DIR "/server/homestead-server",
                       {"--db", d + "/game.db", "--cert", d + "/server-cert.pem", "--key", d + "/server-key.pem",
                        "--token-secret", d + "/sdk-token.key", "--data", HS_SOURCE_DIR "/server/data", "--port",
                        std::to_string(port), "--quiet"},
                       15000, &error))
      return;
    eng::DesktopJvmSettings js;
    js.dataDir = d;
    if (!eng::StartDesktopJvm(js, &error)) return;
    AppConfig config = AppConfig::Get();
    config.uri = "127.0.0.1:" + std::to_string(port);
    config.caFile = d + "/server-cert.pem";
    AppConfig::Use(config);
    eng::Prefs::ConfigureShared({dir / "prefs"});
    ok = true;
  }
  ~Backend() {
    server.Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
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
    eng::InstallServices(driver.GetEngine());
    eng::ViewOptions vo;
    vo.backend = backend;
    vo.width = 750;
    vo.height = 1624;
    vo.readDisplaySettings = false;
    std::string error;
    if (!eng::View::Start(driver.GetEngine(), vo, &error)) return;
    eng::Prefs::Shared().DeleteAll();
    RegisterHomestead();
    RegisterGuide();
    if (!StartGame(&error)) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < end && !Ready()) {
      driver.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!Ready()) return;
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
    Reset();
  }
  static bool Ready() {
    IState* s = StateMachine::HasInstance() ? StateMachine::Instance()->CurrentState() : nullptr;
    return s && s->GetStateId() == 2 && UIManager::Instance()->GetUI<MainPanel>() && GameManager::Instance()->LoginSuccess;
  }
  // A frame; every second a toast and a currency effect start again, so one is always on screen.
  void Frame() {
    if (frame++ % 60 == 0) {
      Global::ShowCommonTips("小麦+2");
      Global::ShowCommonEffs(30, 25, 0);
    }
    driver.Step(1);
  }
  static void Reset() {
    UIManager::ResetForTests();
    EventManager::ClearAllEvent();
    Timer::RemoveUpdate("GameManager");
    Timer::RemoveUpdate("CommonTips");
    Timer::RemoveUpdate("MainSceneLogic");
    Timer::RemoveUpdate("MainPanel");
    GameSceneManager::ResetAll();
    GameSceneManager::DestroyInstance();
    StateMachine::DestroyInstance();
    GameManager::DestroyInstance();
    DataManager::DestroyInstance();
    NetDataManager::DestroyInstance();
    TaskQueue::DestroyInstance();
    SdkMain::DestroyInstance();
    HttpHeaders::Shared().Clear();
    eng::Prefs::Shared().DeleteAll();
  }
};

// The floor: one software renderer copying a full-screen picture each frame.
struct BareLoop {
  BareLoop() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 750, 1624, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* pic = IMG_Load(HS_SOURCE_DIR "/assets/UI/splash_bg.png");
    texture = SDL_CreateTextureFromSurface(renderer, pic);
    SDL_FreeSurface(pic);
  }
  ~BareLoop() {
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Frame() {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderFlush(renderer);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SDL_Texture* texture;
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
  BareLoop bare;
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

}  // namespace
