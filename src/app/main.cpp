// Desktop entry point: makes sure the local game server is up, starts the embedded JVM with the
// platform stand-in, opens the window and runs the game until the player quits.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppOptions.h"
#include "BuildPaths.h"
#include "LocalServer.h"
#include "engine/adoverlay/AdOverlay.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/http/HttpClient.h"
#include "engine/java/DesktopJvm.h"
#include "engine/platform/PauseWatch.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Services.h"
#include "engine/ui/View.h"
#include "game/core/StartupTimeline.h"
#include "game/core/StateMachine.h"
#include "game/core/launch/GameBoot.h"
#include "game/guide/GuideModule.h"
#include "game/net/AppConfig.h"
#include "game/scene/SceneModule.h"

namespace {

// A quit asked for by a signal, and how long the quit may take before the process just leaves:
// a frame stuck in a platform call or a shutdown step that hangs must not keep the game alive.
constexpr auto kQuitGrace = std::chrono::seconds(5);
volatile std::sig_atomic_t gStop = 0;
int gQuitPipe[2] = {-1, -1};  // wakes the quit watchdog

void ArmQuitWatchdog() {
  const char c = 1;
  if (gQuitPipe[1] >= 0) (void)!write(gQuitPipe[1], &c, 1);
}

void OnSignal(int sig) {
  // A second signal means the player is done waiting.
  if (gStop) _exit(128 + sig);
  gStop = sig;
  ArmQuitWatchdog();
}

void InstallQuitHandling() {
  if (pipe2(gQuitPipe, O_CLOEXEC) == 0) {
    std::thread([] {
      char c = 0;
      while (read(gQuitPipe[0], &c, 1) < 0 && errno == EINTR) {
      }
      std::this_thread::sleep_for(kQuitGrace);
      const char msg[] = "[error] homestead: the quit did not finish in time; leaving now\n";
      (void)!write(STDERR_FILENO, msg, sizeof msg - 1);
      // The local server goes too: it was started with the parent-death signal.
      _exit(gStop ? 128 + gStop : 1);
    }).detach();
  }
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// The server as scripts/server.sh starts it, with the local data folder's files.
std::vector<std::string> ServerArgs(const std::string& var, int port) {
  const std::string root = HS_SOURCE_DIR;
  return {"--db",   var + "/homestead.db",   "--cert",         var + "/server-cert.pem",
          "--key",  var + "/server-key.pem", "--token-secret", var + "/sdk-token.key",
          "--data", root + "/server/data",   "--port",         std::to_string(port),
          "--quiet"};
}

// Every way out after the Java VM started: the local server is stopped first, and the process
// leaves without static destruction, since the VM cannot be unloaded and its threads would see the
// engine's singletons torn down under them.
[[noreturn]] void Leave(app::LocalServer& server, int code) {
  ArmQuitWatchdog();  // the shutdown is bounded too
  // Kept connections would hold the local server in its keep-alive wait until it is killed.
  eng::HttpClient::Shared().Reset();
  eng::View::Stop();
  if (server.Started()) {
    if (server.Stop())
      eng::Log::Message("homestead: stopped the local game server");
    else
      eng::Log::Warning("homestead: the local game server did not stop in time and was killed");
  }
  eng::Log::Message("Homestead stopped");
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  StartupTimeline::Begin();
  InstallQuitHandling();
  app::AppOptions opt;
  {
    std::string error;
    if (!app::ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
      std::fprintf(stderr, "homestead: %s\n", error.c_str());
      return 2;
    }
    if (opt.help) {
      std::fputs(app::AppUsage(), stdout);
      return 0;
    }
  }
  {
    // Everything below reads assets (the settings first), so the folder is settled before.
    std::filesystem::path assets;
    std::string from, error;
    if (!eng::AssetPaths::ChooseRoot(opt.assetsDir, std::getenv(eng::AssetPaths::kRootVariable), &assets, &from,
                                     &error)) {
      std::fprintf(stderr, "homestead: %s\n", error.c_str());
      return 2;
    }
    eng::AssetPaths::SetRoot(assets);
    eng::Log::Message("homestead: assets from " + assets.string() + " (" + from + ")");
  }
  const std::string var = opt.dataDir.empty() ? std::string(HS_SOURCE_DIR) + "/var" : opt.dataDir;

  app::LocalServer server;
  AppConfig config = AppConfig::Get();
  if (!opt.server.empty() || !opt.caFile.empty() || !opt.dataDir.empty()) {
    if (!opt.server.empty()) config.uri = opt.server;
    if (!opt.caFile.empty())
      config.caFile = opt.caFile;
    else if (!opt.dataDir.empty())
      config.caFile = var + "/server-cert.pem";
    AppConfig::Use(config);
  }
  // The server comes up in its own process while the Java VM starts and the window opens.
  std::string host;
  int port = 0;
  bool serverSpawned = false;
  std::string serverError;
  if (opt.startServer && app::SplitHostPort(config.uri, host, port) && (host == "127.0.0.1" || host == "localhost")) {
    serverSpawned = server.Spawn(host, port, std::string(HS_BINARY_DIR) + "/server/homestead-server",
                                 ServerArgs(var, port), &serverError);
    if (!serverSpawned) eng::Log::Error("homestead: local game server: " + serverError);
  }

  std::string jvmError;
  eng::DesktopJvmSettings jvm;
  if (!opt.standinDir.empty())
    jvm.dataDir = opt.standinDir;
  else if (!opt.dataDir.empty())
    jvm.dataDir = opt.dataDir;
  if (!opt.javaClassData) jvm.classDataArchive.clear();
  jvm.extraOptions = opt.javaOptions;
  if (!eng::StartDesktopJvm(jvm, &jvmError)) {
    eng::Log::Error("homestead: Java stand-in not started: " + jvmError);
  }
  StartupTimeline::Mark("Java VM");

  eng::Engine engine;
  engine.SetTargetFrameRate(opt.fps);
  eng::InstallServices(engine);
  eng::ViewOptions vo;
  vo.backend = opt.headless ? eng::RenderBackend::Offscreen : eng::RenderBackend::Window;
  std::string viewError;
  if (!eng::View::Start(engine, vo, &viewError)) {
    eng::Log::Error("homestead: no view: " + viewError);
    Leave(server, 1);
  }
  StartupTimeline::Mark("view");
  if (serverSpawned) {
    if (!server.WaitReady(10000, &serverError))
      eng::Log::Error("homestead: local game server: " + serverError);
    else if (server.Started())
      eng::Log::Message("homestead: started the local game server on port " + std::to_string(port));
    StartupTimeline::Mark("game server ready");
  }
  // Drawn after the UI: adverts cover the game.
  auto overlay = std::make_unique<eng::AdOverlay>(engine, eng::View::GetRenderer());
  // The phone's background notices; on desktop a minimised or hidden window counts too.
  std::unique_ptr<eng::PauseWatch> pauseWatch = WatchPauses();

  long frame = 0;
  long gameFrames = 0;
  const auto launched = std::chrono::steady_clock::now();
  engine.AddPhaseHook(eng::Phase::Events, [&] {
    if (gStop || eng::Platform::QuitRequested()) engine.Quit(0);
    if (opt.frames >= 0 && frame++ >= opt.frames) engine.Quit(0);
    if (opt.quitAfterGame < 0) return;
    if (StateMachine::Instance()->CurrentState() && StateMachine::Instance()->CurrentState()->GetStateId() == 2) {
      if (gameFrames++ >= opt.quitAfterGame) engine.Quit(0);
    } else if (gameFrames == 0 &&
               std::chrono::steady_clock::now() - launched > std::chrono::seconds(opt.reachGameLimit)) {
      // A run that waits for the game must not wait forever on a failure box.
      eng::Log::Error("homestead: the game was not reached within " + std::to_string(opt.reachGameLimit) +
                      " s; quitting");
      engine.Quit(3);
    }
  });

  std::string error;
  RegisterHomestead();
  RegisterGuide();
  if (!StartGame(&error)) {
    overlay.reset();
    Leave(server, 1);
  }
  StartupTimeline::Mark("first scene");
  eng::Log::Message("Homestead started");
  if (!opt.screenshot.empty())
    eng::View::CaptureAfterFrames(opt.frames > 1 ? int(opt.frames - 1) : 120, opt.screenshot);
  const int code = engine.Run();
  pauseWatch.reset();  // the exit skips destructors
  overlay.reset();
  Leave(server, code);
}
