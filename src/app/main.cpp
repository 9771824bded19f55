// Desktop entry point: makes sure the local game server is up, starts the embedded JVM with the
// platform stand-in, opens the window and runs the game loop until the player quits.
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/java/DesktopJvm.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "game/net/AppConfig.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

struct Options {
  bool headless = false;  // no window: logic only (CI, benchmarks)
  bool startServer = true;
  long frames = -1;  // stop after this many frames (-1: until quit)
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless")
      o.headless = true;
    else if (a == "--no-server")
      o.startServer = false;
    else if (a == "--frames" && i + 1 < argc)
      o.frames = std::strtol(argv[++i], nullptr, 10);
    else
      eng::Log::Warning("homestead: unknown argument " + a);
  }
  return o;
}

// The server as scripts/server.sh starts it, with the checkout's local data.
std::vector<std::string> ServerArgs(int port) {
  const std::string root = HS_SOURCE_DIR;
  return {"--db",   root + "/var/homestead.db",   "--cert",         root + "/var/server-cert.pem",
          "--key",  root + "/var/server-key.pem", "--token-secret", root + "/var/sdk-token.key",
          "--data", root + "/server/data",        "--port",         std::to_string(port),
          "--quiet"};
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  const Options opt = Parse(argc, argv);

  app::LocalServer server;
  const AppConfig config = AppConfig::Load();
  std::string host;
  int port = 0;
  if (opt.startServer && app::SplitHostPort(config.uri, host, port) && (host == "127.0.0.1" || host == "localhost")) {
    std::string error;
    if (!server.Ensure(host, port, std::string(HS_BINARY_DIR) + "/server/homestead-server", ServerArgs(port), 10000,
                       &error)) {
      eng::Log::Error("homestead: local game server: " + error);
    } else if (server.Started()) {
      eng::Log::Message("homestead: started the local game server on port " + std::to_string(port));
    }
  }

  std::string jvmError;
  if (!eng::StartDesktopJvm(eng::DesktopJvmSettings{}, &jvmError)) {
    eng::Log::Error("homestead: Java stand-in not started: " + jvmError);
  }

  eng::RendererOptions ro;
  ro.backend = opt.headless ? eng::RenderBackend::None : eng::RenderBackend::Window;
  std::string renderError;
  std::unique_ptr<eng::Renderer> renderer = eng::Renderer::Create(ro, &renderError);
  if (!renderer) {
    eng::Log::Error("homestead: no renderer: " + renderError);
    return 1;
  }

  eng::Engine engine;
  long frame = 0;
  engine.AddPhaseHook(eng::Phase::Events, [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) engine.Quit(0);
    }
    if (gStop || eng::Platform::QuitRequested()) engine.Quit(0);
    if (opt.frames >= 0 && frame++ >= opt.frames) engine.Quit(0);
  });
  engine.AddPhaseHook(eng::Phase::Present, [&] {
    renderer->Present();
    renderer->Clear(eng::Color{0.55f, 0.78f, 0.45f, 1});
  });
  eng::Log::Message("Homestead started");
  const int code = engine.Run();
  eng::Log::Message("Homestead stopped");
  return code;
}
