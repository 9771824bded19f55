#pragma once
// The advert gate on a headless engine: the real ad service and the Java stand-in in one VM, the
// local server's advert table, the tips layer, and the stand-in's event journal read back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../sdk/SdkFixture.h"
#include "BuildPaths.h"
#include "engine/adoverlay/AdOverlay.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/config/ConfigTables.h"
#include "game/core/GameHooks.h"
#include "game/core/Timer.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/net/login/NetDataManager.h"
#include "game/sdk/AdLoader.h"
#include "game/sdk/AdService.h"
#include "game/sdk/AdTypes.h"
#include "game/ui/CommonTips.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"

namespace adtest {

// The advert table the local server hands out.
inline CAdvertConfig ServerAdvertTable() {
  std::ifstream in(std::string(HS_SOURCE_DIR) + "/server/data/AdvertConfig.json");
  nlohmann::json j = {{"AdvertConfig", nlohmann::json::parse(in)}};
  CAdvertConfig table;
  if (auto err = rec::FromJson(j, table)) ADD_FAILURE() << "advert table does not decode";
  std::string error;
  EXPECT_TRUE(table.InitData(&error)) << error;
  return table;
}

// The ad list as the start-up preload makes it: one placement per row, in row order.
inline std::shared_ptr<AdParamList> AdListOf(const CAdvertConfig& table) {
  auto list = std::make_shared<AdParamList>();
  for (const AdvertInfo& row : table.AdvertConfig)
    list->Add(AdParamBuilder().SetAdId(row.ad_id).SetAdScenesName(row.ad_name).SetAdType(std::to_string(row.ad_type)));
  return list;
}

struct Event {
  std::string name;
  nlohmann::json props;
};

// Every event the stand-in forwarded to analytics in this process, oldest first.
inline std::vector<Event> Journal() {
  std::vector<Event> out;
  std::ifstream in(sdktest::DataDir() / "standin" / "events.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) out.push_back({j.value("name", ""), j.value("properties", nlohmann::json())});
  }
  return out;
}

class AdGate : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    GameHooks::IsGuiding = nullptr;
    Launcher::scenePlainEdition = false;

    std::string error;
    ASSERT_TRUE(hstest::StartHeadlessUi(driver, &error)) << error;

    GameManager::DestroyInstance();
    table = ServerAdvertTable();
    GameManager::Instance()->advertConfig = table;
    NetDataManager::Instance()->adParamList = AdListOf(table);
    // Cool-downs count down every frame, as once the game is entered.
    Timer::AddUpdate("GameManager", [] { GameManager::Instance()->Tick(); });

    UIManager::Instance()->OpenUI<CommonTips>(nullptr, true);
    ASSERT_TRUE(Wait([] { return UIManager::Instance()->GetUI<CommonTips>() != nullptr; })) << "no tips layer";
    ResetAds();
  }

  // A fresh start for the next case of a table: no advert records, marks, cool-downs or events.
  void ResetAds() {
    overlay.reset();
    sdktest::Settle();
    SdkTest::SetUp();
    AdLoader::Instance()->ClearForTest();
    AdService::Instance()->current = nullptr;
    AdService::Instance()->enableTrack = false;
    Global::isClick.clear();
    GameManager::Instance()->advCountDown.clear();
    GameManager::Instance()->heartbeatCountDown = GameManager::heartbeatCoolDown;
    eng::Screen::Set(750, 1624);
    ForgetEvents();
  }
  // Events and marks from here on only.
  void ForgetEvents() {
    base = Journal().size();
    synced = 0;
    timeline.clear();
  }

  void TearDown() override {
    overlay.reset();
    sdktest::Settle();
    Timer::RemoveUpdate("GameManager");
    Timer::RemoveUpdate("CommonTips");
    UIManager::ResetForTests();
    eng::View::Stop();
    AdLoader::Instance()->ClearForTest();
    GameManager::DestroyInstance();
    NetDataManager::Instance()->adParamList.reset();
    Global::isClick.clear();
    Launcher::scenePlainEdition = HS_WHITE_PACK;
    eng::Screen::Set(750, 1624);
  }

  // Frames that take no game time (cool-downs stand still), with real time for the stand-in's
  // answers, until `done`.
  bool Wait(const std::function<bool()>& done, int maxMs = 4000) {
    return sdktest::PumpUntil(
        [&] {
          driver.Step(1, 0.0);
          return done();
        },
        maxMs);
  }
  // Game time passes in half-second frames.
  void Advance(double seconds) {
    const int frames = static_cast<int>(seconds * 2 + 0.5);
    driver.Step(frames, 0.5);
  }
  // Answers still under way arrive and are handled.
  void Settle() {
    sdktest::Settle();
    driver.Step(2, 0.0);
  }

  const AdParamBuilder& Placement(int id) const {
    return *NetDataManager::Instance()->adParamList->GetAdParamByIndex(id);
  }
  int Cd(int id) const { return table[Placement(id).ad_scenes_name]->cd; }
  bool Cooling(int id) const { return !GameManager::Instance()->isCoolDown(Placement(id).ad_scenes_name); }

  // Advert events of this test ("ad_..." and "adscenario_start"; panels report too).
  std::vector<Event> Events() const {
    auto all = Journal();
    std::vector<Event> out;
    for (size_t i = base; i < all.size(); ++i)
      if (all[i].name.rfind("ad", 0) == 0) out.push_back(all[i]);
    return out;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : Events()) out.push_back(e.name);
    return out;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : Events()) n += e.name == name;
    return n;
  }

  // Events and the game's own handler calls in the order they happened.
  void Mark(const std::string& what) {
    Sync();
    timeline.push_back(what);
  }
  const std::vector<std::string>& Timeline() {
    Sync();
    return timeline;
  }

  // Draws the stand-in's adverts, so that they stay until tapped; without it they play by themselves.
  eng::AdOverlay& Overlay() {
    if (!overlay) overlay = std::make_unique<eng::AdOverlay>(driver.GetEngine(), nullptr);
    return *overlay;
  }
  void Tap(float x, float y) { ASSERT_TRUE(Overlay().Tap(x, y)); }
  void TapClose() {
    auto c = Overlay().CloseButton();
    ASSERT_TRUE(c);
    Tap(c->x + c->w / 2, c->y + c->h / 2);
  }

  // Toasts waiting or on screen.
  bool ToastSaid(const std::string& text) {
    auto* tips = UIManager::Instance()->GetUI<CommonTips>();
    if (!tips) return false;
    for (const auto& m : tips->msgList)
      if (m == text) return true;
    for (eng::SceneObject* child : tips->uIControl->Owner()->Children())
      if (child->ActiveSelf() && child->GetChild(0))
        if (auto* t = child->GetChild(0)->GetComponent<eng::Text>(); t && t->GetText() == text) return true;
    return false;
  }

  eng::TestDriver driver{1.0 / 60};
  CAdvertConfig table;
  std::unique_ptr<eng::AdOverlay> overlay;

 private:
  void Sync() {
    auto events = Events();
    for (; synced < events.size(); ++synced) timeline.push_back(events[synced].name);
  }
  size_t base = 0;
  size_t synced = 0;
  std::vector<std::string> timeline;
};

}  // namespace adtest
