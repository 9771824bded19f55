/*
 * Base for tests that load assets from disk. SetUp points the process-wide stores at a folder of
 * the test's own and starts the view; a derived SetUp calls it first and then writes its files. A
 * test asks for something and calls Settle to let the loads arrive. Those stores outlast a single
 * test, so TearDown clears the caches and restores the normal asset root.
 */
#pragma once
// A headless engine with the view and the services running on a scratch asset folder, a scratch
// preference folder and the silent audio driver.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../engine_view/TestView.h"
#include "BuildPaths.h"
#include "TestFiles.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Settings.h"
#include "engine/audio/AudioLoader.h"
#include "engine/platform/Services.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/View.h"

class ResourceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this when audio is opened, so it has to be set before anything starts the audio
    // device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Process id and test name keep test runs in parallel out of each other's files.
    root_ = std::filesystem::temp_directory_path() / ("hs_res_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "assets" / "Templates");
    eng::AssetPaths::SetRoot(root_ / "assets");
    eng::Settings::Reload();
    eng::AudioLoader::Instance().Clear();
    eng::Prefs::ConfigureShared({root_ / "prefs"});
    eng::TweenManager::Instance().Clear();
    std::string error;
    uiRoot = hstest::StartTestView(driver, eng::RenderBackend::None, 750, 1624, &error);
    // A failed assertion leaves SetUp here, so the services are not installed without a view.
    ASSERT_NE(uiRoot, nullptr) << error;
    eng::InstallServices(driver.GetEngine());
  }

  void TearDown() override {
    eng::View::Stop();
    eng::AssetLoader::ClearCache();
    eng::AudioLoader::Instance().Clear();
    // The root is restored before the reload, so the settings are not read from the scratch folder
    // about to be deleted.
    eng::AssetPaths::SetRoot(std::filesystem::path(HS_SOURCE_DIR) / "assets");
    eng::Settings::Reload();
    std::filesystem::remove_all(root_);
  }

  void WriteAsset(const std::string& rel, const std::string& text) {
    auto p = root_ / "assets" / rel;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk when the
    // method returns.
    std::ofstream(p) << text;
  }
  void WritePng(const std::string& rel, int w, int h) {
    auto p = root_ / "assets" / rel;
    std::filesystem::create_directories(p.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    IMG_SavePNG(s, p.string().c_str());
    SDL_FreeSurface(s);
  }
  void WriteSound(const std::string& rel, float seconds) { hstest::WriteWav(root_ / "assets" / rel, seconds); }
  // Frames until queued loads are delivered.
  void Settle(int frames = 3) {
    // Bounded, so a load that never finishes leads to a failed check and not to a hang. The wait
    // lets background decoding end before the frame that can deliver it.
    for (int i = 0; i < 30 && !(eng::View::LoadsIdle() && eng::AudioLoader::Instance().Idle()); ++i) {
      eng::View::WaitForDecodes();
      driver.Step(1);
    }
    // Extra frames after delivery; pass 0 when the test has to look at the moment of arrival.
    driver.Step(frames);
  }

  // Sixty frames make one second, which tests rely on when they count steps.
  eng::TestDriver driver{1.0 / 60};
  std::filesystem::path root_;
  eng::SceneObject* uiRoot = nullptr;
};
