// The SDK test console: a screen of its own, on the game's engine, bridge and stand-in, where every
// SDK function runs from a button or one after another, with an on-screen log. The game never
// opens it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/adoverlay/AdOverlay.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Services.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"
#include "game/sdk/SdkMain.h"
#include "game/sdk/SdkTasks.h"
#include "game/sdkconsole/FunctionTest.h"
#include "game/sdkconsole/SdkConsoleModule.h"
#include "game/sdkconsole/TestPlacements.h"

namespace {

struct Options {
  bool headless = false;
  bool runAll = false;
  std::string screenshot;
  std::string dataDir;
  int fps = 60;
};

const char* kUsage =
    "usage: homestead-sdk-console [options]\n"
    "  --headless        no window (an offscreen screen)\n"
    "  --run-all         start the automatic run at once; with --headless, print one line per function,\n"
    "                    write the screenshot and exit: 0 when every function the stand-in was told to\n"
    "                    pass passed, 1 otherwise\n"
    "  --screenshot F    the screen after the run (default with --headless --run-all: sdk-console.png)\n"
    "  --data-dir D      the stand-in's settings and files, and this program's preferences (default var/)\n"
    "  --fps N           frames per second (default 60)\n"
    "  --help            this text\n";

// Returns -1 when the program should carry on, otherwise the exit code for main: 0 after --help, 2
// for a bad argument. Arguments are applied from left to right, so a repeated option overwrites
// the earlier one, and --help ends the parse before anything behind it is looked at.
int ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances the loop's own i, so the value is not read again as an option. Whatever comes next
    // is taken as the value: "--screenshot --headless" names a file "--headless" and leaves the
    // window on.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "homestead-sdk-console: %s needs a value\n%s", name, kUsage);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--headless") {
      o->headless = true;
    } else if (a == "--run-all") {
      o->runAll = true;
    } else if (a == "--screenshot" || a == "--data-dir" || a == "--fps") {
      const char* v = value(a.c_str());
      if (!v) return 2;
      if (a == "--screenshot") o->screenshot = v;
      if (a == "--data-dir") o->dataDir = v;
      if (a == "--fps") {
        char* end = nullptr;
        long n = std::strtol(v, &end, 10);
        // An empty text, trailing characters ("60x") and values outside 1 to 1000 are refused. A
        // number too large for long is caught as well, because strtol then returns the largest
        // long.
        if (!*v || *end || n < 1 || n > 1000) {
          std::fprintf(stderr, "homestead-sdk-console: --fps needs a number from 1 to 1000, not \"%s\"\n", v);
          return 2;
        }
        o->fps = static_cast<int>(n);
      }
    } else {
      std::fprintf(stderr, "homestead-sdk-console: unknown argument \"%s\"\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  // Decided after the loop, so --headless and --run-all may come in either order and an explicit
  // --screenshot still wins.
  if (o->headless && o->runAll && o->screenshot.empty()) o->screenshot = "sdk-console.png";
  return -1;
}

// Whether the stand-in's settings tell this function to pass.
bool ToldToPass(const std::string& row) {
  eng::JavaClass standIn("com.homestead.standin.StandIn");
  auto get = [&](const std::string& key, const std::string& def) {
    return standIn.CallStatic<std::string>("get", key, def);
  };
  auto ad = [&](int index) {
    // The list is a local copy and p points into it, so the list has to live until the id has been
    // read.
    AdParamList list = sdkconsole::TestPlacementList();
    const AdParamBuilder* p = list.GetAdParamByIndex(index);
    // The key for this one advert wins over the general "ad.fill". With ad.fill=fail and
    // ad.fill.X=success, only the advert with id X counts as filled; with neither set, the answer
    // is "success". An index without a placement counts as "fail".
    std::string fill = p ? get("ad.fill." + p->GetAdId(), get("ad.fill", "success")) : "fail";
    return fill == "success" && get("ad.show", "success") == "success";
  };
  // The same layering for pages: "page.help" is asked first, then "page", then "success" is
  // assumed.
  auto page = [&](const char* name) { return get(std::string("page.") + name, get("page", "success")) == "success"; };
  if (row == "init3rd") return get("init3rd", "success") == "success";
  if (row == "init") return get("risk", "success") == "success";
  if (row == "touristLogin") return get("guest", "success") == "success";
  if (row == "authenti") return get("auth", "success") == "success";
  // Any delay other than the text "0" means the player is sent offline later, so the row is then
  // not expected to pass.
  if (row == "antiAddi") return get("anti", "success") == "success" && get("anti.offline_after_ms", "0") == "0";
  if (row == "about") return page("aboutUs");
  if (row == "help") return page("help");
  // A cancellation the game server must confirm is not counted either.
  if (row == "cancel") return page("cancleAccount") && get("account.delete", "server") != "server";
  if (row == "wxLogin") return get("wx", "success") == "success";
  // "server" pays only when a game server answers: not counted as told to pass.
  if (row == "withdrawal") return get("withdraw", "server") == "success" || get("withdraw", "server") == "empty";
  if (row == "splash") return ad(sdkconsole::kSplash);
  if (row == "reward") return ad(sdkconsole::kReward);
  if (row == "insertAd") return ad(sdkconsole::kInterstitial);
  if (row == "feedAd") return ad(sdkconsole::kFeed);
  // Rows without a setting above are expected to pass. A new function that can be told to fail
  // needs its own line here, or a failure that was asked for turns the exit code to 1.
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (int rc = ParseOptions(argc, argv, &opt); rc >= 0) return rc;
  // Has to happen before SDL opens its audio. A driver already chosen in the environment is kept.
  if (opt.headless && std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);

  AdParamList placements;
  std::string error;
  // Loaded ahead of the VM and the view, so a bad placement list ends the program with 2 before
  // either is started.
  if (!sdkconsole::LoadTestPlacements(&placements, &error)) {
    std::fprintf(stderr, "homestead-sdk-console: %s\n", error.c_str());
    return 2;
  }
  if (!opt.dataDir.empty()) eng::Prefs::ConfigureShared({std::filesystem::path(opt.dataDir) / "prefs"});
  eng::DesktopJvmSettings jvm;
  if (!opt.dataDir.empty()) jvm.dataDir = opt.dataDir;
  if (!eng::StartDesktopJvm(jvm, &error)) {
    std::fprintf(stderr, "homestead-sdk-console: Java stand-in not started: %s\n", error.c_str());
    return 1;
  }

  eng::Engine engine;
  engine.SetTargetFrameRate(opt.fps);
  eng::InstallServices(engine);
  eng::ViewOptions vo;
  vo.backend = opt.headless ? eng::RenderBackend::Offscreen : eng::RenderBackend::Window;
  vo.title = "Homestead SDK console";
  if (!eng::View::Start(engine, vo, &error)) {
    std::fprintf(stderr, "homestead-sdk-console: no view: %s\n", error.c_str());
    return 1;
  }
  eng::View::CreateCameras();
  eng::SceneObject* root = eng::View::CreateUIRoot();
  if (auto* canvas = root->GetComponent<eng::Canvas>()) canvas->referenceResolution = {750, 1624};
  // Adverts on the window's overlay, dismissed by the tester; without a window the stand-in plays
  // them by itself.
  std::unique_ptr<eng::AdOverlay> overlay;
  // Needs the renderer, so it follows View::Start. It registers its own RenderUI hook, and coming
  // after the view's is what puts adverts on top.
  if (!opt.headless) overlay = std::make_unique<eng::AdOverlay>(engine, eng::View::GetRenderer());
  SdkMain::CreateInstance();
  engine.AddPhaseHook(eng::Phase::Update, [] { DispatchSdkTasks(); });

  RegisterSdkConsole();
  eng::Ref<FunctionTest> run;
  bool started = false, loaded = false;
  int code = 0;
  // This only queues the request. The callback runs during a later poll of the loader, so the hook
  // below must cope with frames where loaded is still false. The locals captured by reference
  // outlive the loop because engine.Run returns before main ends.
  eng::AssetLoader::Instantiate("SdkConsole", root, [&](eng::SceneObject* console) {
    loaded = true;
    if (!console) {
      eng::Log::Error("homestead-sdk-console: the console's template did not load");
      engine.Quit(1);
      return;
    }
    if (eng::SceneObject* f = eng::Binder::FindNode(console, "FunctionTest"))
      run = eng::Ref<FunctionTest>(f->GetComponent<FunctionTest>());
  });
  // Frames left before quitting; -1 means no quit is planned.
  int quitIn = -1;
  engine.AddPhaseHook(eng::Phase::Events, [&] {
    // The old value is compared before it is lowered, so from 4 the checks see 4, 3, 2, 1 and 0,
    // and the fifth frame after the run quits. Closing the window quits at once with the code
    // gathered so far.
    if (eng::Platform::QuitRequested() || (quitIn >= 0 && quitIn-- == 0)) engine.Quit(code);
    if (!opt.runAll || !loaded || !run) return;
    if (!started) {
      run->StartRun();
      started = true;
      return;
    }
    // With a window, the finished run stays on screen for the tester; the lines and the automatic
    // exit are for headless runs.
    if (!opt.headless || run->Running()) return;
    // One line per function, and whether every function told to pass did.
    for (const auto& [name, row] : run->Rows()) {
      // A row without an object has an empty result, which counts as not passed.
      const std::string result = row ? row->Result() : "";
      const bool expected = ToldToPass(name);
      std::printf("%-12s %s%s\n", name.c_str(), result.c_str(),
                  expected && result != NorvRToggleEx::kPass ? "  (expected to pass)" : "");
      if (expected && result != NorvRToggleEx::kPass) code = 1;
    }
    std::fflush(stdout);
    if (!opt.screenshot.empty()) eng::View::CaptureAfterFrames(2, opt.screenshot);
    // Clearing the flag makes the early return above catch later frames, so the results are
    // printed once.
    opt.runAll = false;
    quitIn = 4;  // the capture is written two frames on
  });
  // Without a run there is no end to wait for, so the picture is taken after 120 frames, two
  // seconds at the default rate.
  if (!opt.runAll && !opt.screenshot.empty()) eng::View::CaptureAfterFrames(120, opt.screenshot);
  const int rc = engine.Run();
  // The overlay holds the renderer and textures made by it and unhooks itself from the engine, so
  // it goes before the view is stopped.
  overlay.reset();
  eng::View::Stop();
  // The VM's threads are left to the exit, as the game does.
  std::fflush(nullptr);
  // _Exit skips static destructors and exit handlers and does not flush the standard streams,
  // which is why everything is flushed just before.
  std::_Exit(rc);
}
