// Renders a template offscreen and writes a PNG; no display needed.
//   hs-screenshot <Template> out.png [--size WxH] [--safe-area L,T,R,B] [--frames N] [--with <Template>]...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/RectTransform.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/View.h"
#include "game/ui/widgets/AdaptiveCanvas.h"
#include "game/ui/widgets/GameWidgets.h"

namespace {

// Returns 2 so that main can pass it straight on as the exit code, which keeps bad arguments apart
// from the 1 that main returns when starting, loading or saving fails.
int Usage() {
  std::fprintf(stderr,
               "usage: hs-screenshot <Template> <out.png> [--size WxH] [--safe-area L,T,R,B] [--frames N]\n"
               "                     [--with <Template>]...\n"
               "  renders assets/Templates/<Template>.json under the UI root (or in the world when the\n"
               "  template has no rect) at the given screen size (default 750x1624); --with adds more\n"
               "  templates, drawn in the order given (e.g. a world scene under a panel)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::vector<std::string> addresses{argv[1]};
  std::string out = argv[2];
  eng::ViewOptions opt;
  opt.backend = eng::RenderBackend::Offscreen;
  opt.width = 750;
  opt.height = 1624;
  opt.readDisplaySettings = false;
  opt.insets = eng::SafeInsets{};
  int frames = 3;
  // Each option takes the argument after it. An option that comes last without a value fails the i
  // + 1 < argc test and ends in the usage branch, as an unknown word does.
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) {
      // "1080x1920" yields two numbers, while "1080" yields one and is rejected, as are zero and
      // negative sizes.
      if (std::sscanf(argv[++i], "%dx%d", &opt.width, &opt.height) != 2 || opt.width <= 0 || opt.height <= 0)
        return Usage();
    } else if (a == "--safe-area" && i + 1 < argc) {
      eng::SafeInsets s;
      if (std::sscanf(argv[++i], "%d,%d,%d,%d", &s.left, &s.top, &s.right, &s.bottom) != 4) return Usage();
      opt.insets = s;
    } else if (a == "--with" && i + 1 < argc) {
      addresses.push_back(argv[++i]);
    } else if (a == "--frames" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, so "abc", "0" and "-4" all become 1 frame.
      frames = std::max(1, std::atoi(argv[++i]));
    } else {
      return Usage();
    }
  }
  eng::TestDriver driver(1.0 / 60);
  std::string error;
  if (!eng::View::Start(driver.GetEngine(), opt, &error)) {
    std::fprintf(stderr, "hs-screenshot: %s\n", error.c_str());
    return 1;
  }
  RegisterGameWidgets();
  // Game components (panel holders and the like) are not linked here: keep their data, draw the rest.
  eng::ComponentRegistry::SetUnknownTypeFactory(
      [](eng::SceneObject& o, const nlohmann::json& d, eng::BuildContext&) -> eng::Component* {
        // Static, so the set lasts across factory calls: insert reports true only the first time a
        // type is seen, which limits the warning to one per type however many objects use it.
        static std::set<std::string> told;
        std::string type = d.value("type", std::string());
        if (told.insert(type).second) eng::Log::Warning("hs-screenshot: component type \"" + type + "\" not drawn");
        return o.AddComponent<eng::Component>();
      });
  eng::View::CreateCameras();
  eng::SceneObject* root = eng::View::CreateUIRoot();
  // As in the game: the UI root picks its scaling rule for the screen's shape.
  root->AddComponent<AdaptiveCanvas>()->referenceResolutoin = {750, 1624};
  for (const std::string& address : addresses) {
    eng::TemplatePtr tpl = eng::AssetLoader::LoadTemplateNow(address, &error);
    // A null parent puts a template without a rect in the world instead of under the UI root. If
    // either loading or instantiating fails, obj is null and the run ends without a PNG.
    eng::SceneObject* obj =
        tpl ? eng::AssetLoader::InstantiateNow(address, tpl->root.hasRect ? root : nullptr, &error) : nullptr;
    if (!obj) {
      std::fprintf(stderr, "hs-screenshot: %s\n", error.c_str());
      return 1;
    }
  }
  // Let pictures arrive and components start, then a few frames more for layout to settle.
  for (int round = 0; round < 50 && !eng::View::LoadsIdle(); ++round) {
    // The cap of 50 rounds keeps a load that never finishes from hanging the tool; the picture is
    // then taken with whatever has arrived.
    eng::View::WaitForDecodes();
    driver.Step(1);
  }
  // These steps come on top of the loading rounds; the default 3 advance 3/60 = 0.05 s.
  driver.Step(frames);
  std::filesystem::path outDir = std::filesystem::path(out).parent_path();
  // A bare "out.png" has an empty parent path and needs no directory, while "a/b/out.png" creates
  // a/b first.
  if (!outDir.empty()) std::filesystem::create_directories(outDir);
  if (!eng::View::SaveScreenshot(out, &error)) {
    std::fprintf(stderr, "hs-screenshot: %s\n", error.c_str());
    return 1;
  }
  // Printed only once the save has succeeded, so a path on stdout means the image was written.
  std::printf("%s\n", out.c_str());
  eng::View::Stop();
  return 0;
}
