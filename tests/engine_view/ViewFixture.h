/*
 * Gives each view test a running engine, a started view and an empty asset folder of its own, and
 * undoes all of it afterwards. SetUp points the global asset root at the folder before the view
 * starts, and TearDown puts the root back. Tests write pictures and files into the folder, place
 * images under the UI root and step the driver to let queued loads arrive.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BuildPaths.h"
#include "TestView.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Settings.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/RectTransform.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/View.h"

// A headless engine with the view running on a scratch asset folder.
class ViewFixture : public ::testing::Test {
 protected:
  // Only stores the choices; the view starts in SetUp, so a subclass picks its backend and size
  // here.
  explicit ViewFixture(eng::RenderBackend backend = eng::RenderBackend::None, int w = 750, int h = 1624)
      : backend_(backend), w_(w), h_(h) {}

  void SetUp() override {
    // The process id and test name keep tests running in parallel processes out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() / ("hs_view_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Templates");
    std::filesystem::create_directories(root_ / "Settings");
    std::filesystem::create_directories(root_ / "UI");
    eng::AssetPaths::SetRoot(root_);
    eng::Settings::Reload();
    std::string error;
    uiRoot_ = hstest::StartTestView(driver_, backend_, w_, h_, &error);
    // A fatal failure here makes gtest skip the test body, so tests can use uiRoot_ without
    // checking it. TearDown still runs.
    ASSERT_NE(uiRoot_, nullptr) << error;
  }

  void TearDown() override {
    // The view stops first, while its asset root and files still exist. The root and settings are
    // global, so they are restored for later tests in the same process.
    eng::View::Stop();
    eng::AssetLoader::ClearCache();
    eng::AssetPaths::SetRoot(std::filesystem::path(HS_SOURCE_DIR) / "assets");
    eng::Settings::Reload();
    std::filesystem::remove_all(root_);
  }

  void WriteFile(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  // A solid-colour PNG picture.
  void WritePng(const std::string& rel, int w, int h, SDL_Color c) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    IMG_SavePNG(s, (root_ / rel).string().c_str());
    SDL_FreeSurface(s);
  }
  // An image of `size` centred at `center`, measured from the parent's top-left corner, so that on a
  // canvas the size of the screen positions read like screen pixels.
  eng::Image* Img(const char* tex, eng::Point2 center, eng::Point2 size, eng::SceneObject* parent = nullptr) {
    eng::SceneObject* o = eng::SceneObject::Create("img", parent ? parent : uiRoot_);
    auto* rt = o->AddComponent<eng::RectTransform>();
    // Both anchors sit on the parent's top-left corner, where y grows upwards; hence the minus
    // sign below. A centre of {50, 50} becomes the offset {50, -50}.
    rt->rectShape.anchorMin = rt->rectShape.anchorMax = {0, 1};
    rt->rectShape.anchoredPosition = {center.x, -center.y};
    rt->rectShape.sizeDelta = size;
    auto* img = o->AddComponent<eng::Image>();
    if (tex) img->SetSprite(eng::TextureCache::Get().LoadNow(tex));
    return img;
  }
  // Frames until every queued load has been delivered.
  void SettleLoads(int maxFrames = 20) {
    // The frame limit keeps a load that never finishes from hanging the test.
    for (int i = 0; i < maxFrames && !eng::View::LoadsIdle(); ++i) {
      eng::View::WaitForDecodes();
      driver_.Step(1);
    }
    // One more frame always runs, even if nothing was queued, so the scene is updated after the
    // last delivery.
    driver_.Step(1);
  }

  eng::RenderBackend backend_;
  int w_, h_;
  eng::TestDriver driver_{1.0 / 60};
  std::filesystem::path root_;
  eng::SceneObject* uiRoot_ = nullptr;
};
