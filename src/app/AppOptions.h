#pragma once
// Command line of the desktop game.
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;  // no window: logic only (CI, benchmarks)
  bool startServer = true;
  bool help = false;
  long frames = -1;                      // stop after this many frames (-1: until quit)
  std::string server;                    // host:port of the game server instead of the settings' one
  std::string caFile;                    // the server's certificate instead of the settings' one
  std::string standinDir;                // the stand-in's settings and files (default: the data folder)
  std::string dataDir;                   // the local data folder (default: the checkout's var/)
  std::string assetsDir;                 // the asset folder (default: HOMESTEAD_ASSETS, then the build's)
  long quitAfterGame = -1;               // frames after Game.OnEnter before quitting (benchmarks)
  long reachGameLimit = 60;              // seconds --quit-after-game waits for the game (a failure box waiting)
  int fps = 60;                          // frame pacing; 0 runs frames back to back
  std::string screenshot;                // a PNG of the last frame before --frames ends (or of frame 120)
  bool javaClassData = true;             // map the build's class-data archive into the Java VM
  std::vector<std::string> javaOptions;  // extra Java VM options (diagnostics, benchmarks)
};

// Parses the arguments after the program name. On a bad argument returns false and says why in
// `error`, so the game stops with a clear message instead of starting with a guessed setting.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);

// The --help text.
const char* AppUsage();

}  // namespace app
