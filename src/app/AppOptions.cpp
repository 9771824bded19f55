/*
 * Turns the game's command line into an AppOptions through two lookup tables: one for options that
 * stand alone, one for options that consume the next argument. Entries write into the caller's
 * struct as they are met, except the frame rate, which is copied over at the end. Parsing stops at
 * the first bad argument, and the options before it have by then been applied.
 */
#include "AppOptions.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

namespace app {
namespace {

// Accepts text only when all of it reads as a decimal number from min to max, both included;
// otherwise out keeps its value. With 0 to 1000, "60" passes, "60x" stops at the x and "1001" is
// out of range.
bool ToLong(const std::string& text, long min, long max, long& out) {
  if (text.empty()) return false;
  // strtol reports overflow through errno but does not clear it on success, so an old error would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

const char* AppUsage() {
  return "usage: homestead [options]\n"
         "  --headless              run without a window (logic only)\n"
         "  --frames N              stop after N frames\n"
         "  --fps N                 frames per second (0: back to back; default 60)\n"
         "  --screenshot FILE.png   save the last frame (or frame 120) as a PNG\n"
         "  --quit-after-game N     quit N frames after the game is reached\n"
         "  --reach-game-limit S    give up --quit-after-game after S seconds (default 60)\n"
         "  --server HOST:PORT      use this game server instead of the settings' one\n"
         "  --ca-file FILE          trust this certificate for the game server\n"
         "  --no-server             do not start the local game server\n"
         "  --data-dir DIR          local data folder (default: the checkout's var/)\n"
         "  --assets DIR            asset folder (default: $HOMESTEAD_ASSETS, then the build's)\n"
         "  --standin-dir DIR       the SDK stand-in's settings and files\n"
         "  --java-option OPT       pass OPT to the Java VM (repeatable), e.g.\n"
         "                          -Dhomestead.standin.warmup=false\n"
         "  --no-class-data         start the Java VM without the build's class-data archive\n"
         "  --help                  show this text\n";
}

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
  using Flag = std::function<void()>;
  using Value = std::function<bool(const std::string&)>;
  const std::map<std::string, Flag> flags = {
      {"--headless", [&] { o.headless = true; }},
      {"--no-server", [&] { o.startServer = false; }},
      {"--no-class-data", [&] { o.javaClassData = false; }},
      {"--help", [&] { o.help = true; }},
      {"-h", [&] { o.help = true; }},
  };
  const auto text = [](std::string& field) {
    return [&field](const std::string& v) {
      field = v;
      return !v.empty();
    };
  };
  // The returned lambda refers to the caller's own variable, which must therefore live as long as
  // the table.
  const auto number = [](long& field, long min, long max) {
    return [&field, min, max](const std::string& v) { return ToLong(v, min, max, field); };
  };
  // The number helper writes to a long while o.fps is an int; the limit of 1000 keeps the cast
  // back lossless.
  long fps = o.fps;
  const std::map<std::string, Value> values = {
      {"--frames", number(o.frames, 0, 1L << 40)},
      {"--fps", number(fps, 0, 1000)},
      {"--quit-after-game", number(o.quitAfterGame, 0, 1L << 40)},
      {"--reach-game-limit", number(o.reachGameLimit, 1, 86400)},
      {"--server", text(o.server)},
      {"--ca-file", text(o.caFile)},
      {"--standin-dir", text(o.standinDir)},
      {"--data-dir", text(o.dataDir)},
      {"--assets", text(o.assetsDir)},
      {"--screenshot", text(o.screenshot)},
      {"--java-option",
       [&](const std::string& v) {
         // Only VM options: anything else would be taken for a class path or main class.
         if (v.empty() || v[0] != '-') return false;
         o.javaOptions.push_back(v);
         return true;
       }},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (auto f = flags.find(a); f != flags.end()) {
      f->second();
      continue;
    }
    auto v = values.find(a);
    if (v == values.end()) {
      error = "unknown argument " + a + " (see --help)";
      return false;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value (see --help)";
      return false;
    }
    // The next argument is the value whatever it looks like, so --java-option can receive text
    // starting with a dash. Advancing i here keeps the loop from reading it again as an option.
    if (!v->second(args[++i])) {
      error = "bad value for " + a + ": \"" + args[i] + "\"";
      return false;
    }
  }
  o.fps = static_cast<int>(fps);
  return true;
}

}  // namespace app
