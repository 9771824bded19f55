/*
 * Runs the tutorial without a window or a server so that tests can step it frame by frame. Start
 * builds the view and the managers, LoadTable feeds in rows made by GuideRow, Settle runs frames
 * until loads are done, and Stop takes it all down. The managers, preferences and hooks are shared
 * by the whole process, so each Start needs its Stop before the next one.
 */
#pragma once
// A headless game with the UI root, the panel manager, the tutorial and its table; records and
// reports are captured instead of read back from a server.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Services.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RectTransform.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/config/ConfigTables.h"
#include "game/core/EventManager.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuidePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/GameWidgets.h"
#include "support/HeadlessGame.h"

struct Shape {
  int w, h;
};

// A next of 0 names no following step, and a restart of 0 means the step resumes at itself:
// GuideRow(20004, 30002, "", 0, "OrderDetailPanel", 20002) resumes at 20002. The bubble text is
// always filled in, so a test that wants no bubble must clear it.
inline New_guide_Info GuideRow(int id, int next, std::string caption = "", int wait = 0, std::string panel = "",
                               int restart = 0) {
  New_guide_Info r{};
  r.guide_id = id;
  r.guide_next = next;
  r.guide_text = "第" + std::to_string(id) + "步";
  r.guide_icon_text = std::move(caption);
  r.guide_need_wait = wait;
  r.guide_panel_name = std::move(panel);
  r.guide_restart_id = restart ? restart : id;
  return r;
}

// The view, the panel manager and the tutorial's template types, with the UI root made.
inline eng::SceneObject* StartGuideView(eng::TestDriver& driver, eng::RenderBackend backend, Shape shape) {
  RegisterGuide();
  hstest::HeadlessUiOptions o;
  o.backend = backend;
  o.width = shape.w;
  o.height = shape.h;
  o.timer = false;
  std::string error;
  eng::SceneObject* root = hstest::StartHeadlessUi(driver, &error, o);
  // An EXPECT, since gtest's ASSERT can't be used in a function that returns a value; after a
  // failure the caller gets null.
  EXPECT_NE(root, nullptr) << error;
  return root;
}

class GuideFixture {
 public:
  void Start(Shape shape) {
    // The process id keeps parallel test runs apart, and the counter does the same for several
    // Starts in one process.
    prefsDir = std::filesystem::temp_directory_path() /
               ("hs_guide_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(prefsDir);
    eng::Prefs::ConfigureShared({prefsDir});
    eng::Prefs::Shared().DeleteAll();
    uiRoot = StartGuideView(driver, eng::RenderBackend::Offscreen, shape);
    ui = UIManager::Instance();
    // These hooks are static and capture this, so Stop must clear them before the fixture is
    // destroyed.
    GuideManager::onRecord = [this](int id) { records.push_back(id); };
    GuideManager::onReport = [this](const std::string& n, const std::string& j) { reports.push_back(n + " " + j); };
    gm = GuideManager::Instance();
    gm->delaySecond = 0.1f;
    driver.Step(2);
    // Read after two frames, when the root has been laid out.
    ui->PanelHeight = eng::RectOf(uiRoot)->Height();
  }
  void Stop() {
    GuideManager::onRecord = nullptr;
    GuideManager::onReport = nullptr;
    GuideManager::DestroyInstance();
    UIManager::ResetForTests();
    eng::View::Stop();
    std::filesystem::remove_all(prefsDir);
  }
  void LoadTable(std::vector<New_guide_Info> rows) {
    CNew_guide_Config t;
    t.New_guide_Config = std::move(rows);
    gm->InitGuideConfig(t);
  }
  // Waits at most 50 rounds for loads, then runs the given number of frames in any case, so a
  // stuck load shows up as a failed check and not as a hang.
  void Settle(int frames = 2) {
    for (int round = 0; round < 50 && !eng::View::LoadsIdle(); ++round) {
      eng::View::WaitForDecodes();
      driver.Step(1);
    }
    driver.Step(frames);
  }
  GuidePanel* Panel() { return gm->Panel(); }
  // A button under the UI root at a design-unit place.
  eng::Button* MakeButton(const std::string& name, eng::Point2 pos, eng::Point2 size,
                          eng::SceneObject* parent = nullptr) {
    eng::SceneObject* o = eng::SceneObject::Create(name, parent ? parent : uiRoot);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->SetAnchoredPosition(pos);
    rt->SetSize(size.x, size.y);
    o->AddComponent<eng::Image>();
    return o->AddComponent<eng::Button>();
  }
  // rfind with position 0 can match only at the start, so this is a prefix test.
  bool Has(const std::string& reportPrefix) const {
    for (auto& r : reports)
      if (r.rfind(reportPrefix, 0) == 0) return true;
    return false;
  }

  // Each step is 1/60 of a second, so Settle(30) adds half a second of game time once loads are
  // done.
  eng::TestDriver driver{1.0 / 60};
  UIManager* ui = nullptr;
  GuideManager* gm = nullptr;
  eng::SceneObject* uiRoot = nullptr;
  std::vector<int> records;
  std::vector<std::string> reports;
  std::filesystem::path prefsDir;
  static inline int counter = 0;
};
