#pragma once
// The player bot's fixture: the real client, drawn offscreen at 750 x 1624, against the real game server
// in development mode and the Java stand-in (rewarded videos watched to the end). A bot plays by tapping
// what is on screen, and after every step checks that what is shown is what the server stored. One
// screenshot a step goes to <build>/screenshots/bot/<test>/. Each TEST_F runs in its own process (a new player).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "BuildPaths.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircularScrollView.h"
#include "engine/ui/View.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuidePanel.h"
#include "game/net/login/NetDataManager.h"
#include "game/panels/production/CoinNotEnoughPanel.h"
#include "game/panels/production/OrderCompletePanel.h"
#include "game/panels/production/OrderDetailPanel.h"
#include "game/panels/production/PlantAcceleratePanel.h"
#include "game/panels/production/PlantListUnlockPanel.h"
#include "game/panels/production/PlantPanel.h"
#include "game/panels/production/SubPlantObj.h"
#include "game/panels/production/UnlockPlantPanel.h"
#include "game/panels/rewards/SurprisePanel.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanel.h"
#include "game/scene/MainSceneLogic.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LeaveAfterTests.h"
#include "support/LocalServerFixture.h"

namespace bot {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace hstest;

constexpr int kPlots = 6;
constexpr int kFirstPlotId = 101;

// The server and the stand-in VM, once for the process (a process has one VM). Adverts fill and
// are watched to the end at once, as a player who watches every video would.
struct World {
  LocalServerFixture server;
  bool ok = false;
  std::string error;
  World() {
    LocalServerOptions options("hs_e2e_bot");
    options.standIn = "delay_ms=1\nad.fill=success\nad.load_ms=1\nad.timeout_ms=1\nad.auto_watch_ms=1\n";
    ok = server.Start(options, &error) && server.ConnectGame(&error);
  }
};

World& TheWorld();

// The order ladder as the server has it: level -> (item -> count), and its red-packet rewards.
struct Orders {
  std::map<int, std::map<int, int64_t>> need;
  std::map<int, int64_t> reward;
  Orders() {
    std::ifstream in(std::string(HS_SOURCE_DIR) + "/server/data/DingdanConfig.json");
    const json rows = json::parse(in, nullptr, false);
    if (!rows.is_array()) return;
    for (const json& r : rows) {
      const int level = r.value("dingdan_id", 0);
      reward[level] = r.value("dingdan_reward", int64_t{0});
      std::string target = r.value("dingdan_target", std::string());
      for (size_t at = 0; at <= target.size();) {
        const size_t bar = std::min(target.find('|', at), target.size());
        const std::string entry = target.substr(at, bar - at);
        const size_t u = entry.find('_');
        if (u != std::string::npos) need[level][std::stoi(entry.substr(0, u))] += std::stoll(entry.substr(u + 1));
        at = bar + 1;
      }
    }
  }
  // Whether the stored player holds everything the current order asks for.
  bool Met(const json& stored) const {
    auto it = need.find(stored.value("order_level", 0));
    if (it == need.end() || it->second.empty()) return false;
    const json items = stored.value("items", json::object());
    for (const auto& [item, n] : it->second)
      if (items.value(std::to_string(item), int64_t{0}) < n) return false;
    return true;
  }
};

class PlayerBot : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = TheWorld();
    ASSERT_TRUE(w.ok) << w.error;
    ASSERT_FALSE(orders.need.empty()) << "no order table";
    shots = fs::path(HS_BINARY_DIR) / "screenshots" / "bot" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::error_code ec;
    fs::remove_all(shots, ec);  // only this run's steps
    fs::create_directories(shots);
  }

  LocalServerFixture& Server() { return TheWorld().server; }

  bool RunUntil(const std::function<bool()>& done, double seconds = 20, double dt = 1.0 / 60) {
    return RunFramesUntil(driver, done, seconds, dt);
  }
  void Frames(int n, double dt = 1.0 / 60) { RunFrames(driver, n, dt); }
  // A tap where the player's finger would go; false when the widget is not on screen.
  bool Tap(eng::SceneObject* widget) { return TapWidget(driver, widget, 2); }
  template <class T>
  bool Tap(const eng::Ref<T>& c) {
    return c && Tap(c->Owner());
  }

  // A numbered screenshot of the screen as the player sees it once the toasts of the last step
  // have risen away (a few seconds of game time at most) and late pictures have landed.
  void Shot(const std::string& name) {
    RunUntil([] { return ToastTexts().empty(); }, 5);
    eng::View::WaitForDecodes();
    Frames(20);
    char number[16];
    std::snprintf(number, sizeof number, "%02d_", ++shotCount);
    std::string error;
    EXPECT_TRUE(eng::View::SaveScreenshot((shots / (number + name + ".png")).string(), &error)) << error;
  }

  // Panels that open or close on a server's or the stand-in's answer. The bound is real time and
  // only catches a hang: on a busy two-core machine one answer can take seconds.
  template <class T>
  T* WaitShown(double seconds = 30) {
    if (!RunUntil([] { return UIManager::Instance()->IsShowPanel<T>(); }, seconds)) return nullptr;
    return UIManager::Instance()->GetUI<T>();
  }
  template <class T>
  bool WaitClosed(double seconds = 30) {
    return RunUntil([] { return UIManager::Instance()->GetUI<T>() == nullptr; }, seconds);
  }

  MainPanel* Panel() { return UIManager::Instance()->GetUI<MainPanel>(); }
  MainSceneCtrl* World_() {
    MainSceneCtrl* found = nullptr;
    GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>(
        [&](MainSceneLogic* l, int) { found = l ? l->mCtrl : nullptr; }, 0);
    return found;
  }
  json Stored() { return Server().Player(uid); }
  int64_t ServerNowMs() { return Server().ServerNowMs(); }
  static json Plot(const json& stored, int p) {
    if (stored.is_object())
      for (const json& s : stored["slots"])
        if (s["id"] == kFirstPlotId + p) return s;
    return json::object();
  }
  static int PlotItem(const json& stored, int p) { return Plot(stored, p).value("item", -1); }
  static bool PlotUnlocked(const json& stored, int p) { return Plot(stored, p).value("unlocked", false); }
  static int64_t Held(const json& stored, int item) {
    return stored.value("items", json::object()).value(std::to_string(item), int64_t{0});
  }
  static std::set<int> Crops(const json& stored) {
    std::set<int> out;
    for (const json& c : stored.value("crops", json::array())) out.insert(c.get<int>());
    return out;
  }

  // Name of the crop look hanging on world plot p ("" for none).
  std::string Look(int p) {
    MainSceneCtrl* w = World_();
    if (!w || p >= static_cast<int>(w->plants.size()) || !w->plants[p]) return "";
    eng::SceneObject* root = w->plants[p]->plantRoot.Get();
    if (!root || !root->ActiveInHierarchy() || root->ChildCount() == 0) return "";
    return root->GetChild(0)->Name();
  }
  std::string Caption(int p) { return Panel()->mCtrl->bubbleTextList[p]->GetText(); }
  bool BubbleShown(int p) { return Panel()->mCtrl->plantbtnList[p]->Owner()->ActiveInHierarchy(); }
  bool BarShown(int p) { return Panel()->mCtrl->CdSliderList[p]->Owner()->ActiveInHierarchy(); }
  eng::SceneObject* Bubble(int p) { return Panel()->mCtrl->plantbtnList[p]->Owner(); }

  // Screen and server agree: the three balances, the order strip's level, and every plot's look,
  // bubble and bar. Waits a bounded while for the screen to catch up with answers on their way.
  void ExpectScreenMatchesServer(const std::string& step) {
    SCOPED_TRACE(step);
    std::string why;
    const bool agreed = RunUntil(
        [&] {
          const json stored = Stored();
          const int64_t now = ServerNowMs();
          MainPanelCtrl* c = Panel() ? Panel()->mCtrl : nullptr;
          if (!c || !stored.is_object()) return (why = "no panel or no stored player"), false;
          if (c->hongbao_txt->GetText() != std::to_string(stored["reward"].get<int64_t>()) ||
              c->coin_txt->GetText() != std::to_string(stored["copper_coin"].get<int64_t>()) ||
              c->yuanbao_txt->GetText() != std::to_string(stored["golden"].get<int64_t>()))
            return (why = "balances " + c->hongbao_txt->GetText() + "/" + c->coin_txt->GetText() + "/" +
                          c->yuanbao_txt->GetText() + " vs " + stored.dump()),
                   false;
          const std::string level = std::to_string(stored["order_level"].get<int>()) + "级订单";
          if (c->level_txt->GetText() != level)
            return (why = "order strip " + c->level_txt->GetText() + " vs " + level), false;
          bool emptySeen = false;
          for (int p = 0; p < kPlots; ++p) {
            const json s = Plot(stored, p);
            const std::string at = "plot " + std::to_string(p) + " " + s.dump() + ": ";
            const int item = s.value("item", 0);
            const std::string look = Look(p);
            if (!s.value("unlocked", false)) {
              if (!look.empty() || !BubbleShown(p) || Caption(p) != "") return (why = at + "locked"), false;
            } else if (item == 0) {
              // Only the first empty plot offers sowing.
              if (!look.empty() || BarShown(p) || BubbleShown(p) == emptySeen || (!emptySeen && Caption(p) != "播种"))
                return (why = at + "empty, look " + look + " caption " + Caption(p)), false;
              emptySeen = true;
            } else if (s.value("end_ms", int64_t{0}) <= now) {
              if (look.rfind("Crop_" + std::to_string(item) + "_Ripe", 0) != 0 || !BubbleShown(p) ||
                  Caption(p) != "收获")
                return (why = at + "ripe, look " + look + " caption " + Caption(p)), false;
            } else {
              if (look.rfind("Crop_" + std::to_string(item) + "_", 0) != 0 || !BarShown(p) ||
                  (BubbleShown(p) && Caption(p) != "加速"))
                return (why = at + "growing, look " + look + " caption " + Caption(p)), false;
            }
          }
          return true;
        },
        15);
    EXPECT_TRUE(agreed) << why;
  }

  // The crop list's cell at list position `position` (crop 20000 + position), scrolled into the
  // list's viewport with the mouse wheel when it is not there yet.
  SubPlantObj* CellOnScreen(PlantPanel* panel, int position) {
    eng::UICircularScrollView* list = panel->mCtrl->plant_sv.Get();
    eng::Point2 v[4];
    eng::RectOf(list->Owner())->GetWorldCorners(v);
    const float top = std::max(v[0].y, v[2].y), bottom = std::min(v[0].y, v[2].y);
    for (int attempt = 0; attempt < 12; ++attempt) {
      for (auto [i, cell] : list->VisibleCells()) {
        if (i + 1 != position) continue;
        eng::Point2 c[4];
        eng::RectOf(cell)->GetWorldCorners(c);
        if (std::min(c[0].y, c[2].y) >= bottom && std::max(c[0].y, c[2].y) <= top)
          return cell->GetComponent<SubPlantObj>();
      }
      const bool below = list->VisibleCells().empty() || list->VisibleCells().back().first + 1 < position;
      eng::Input::Get().Scroll(ScreenPointOf(list->Owner()), {0, below ? -1.f : 1.f});
      Frames(20);
    }
    return nullptr;
  }

  // The crop list for plot p, opened as the player does: its sow bubble when it shows one,
  // otherwise the plot itself in the world. Waits for the lock states of the crops.
  PlantPanel* OpenCropList(int p) {
    if (BubbleShown(p) && Caption(p) == "播种") {
      EXPECT_TRUE(Tap(Bubble(p))) << "sow bubble of plot " << p;
    } else {
      MainSceneCtrl* w = World_();
      if (!w || !w->plants[p] || !w->plants[p]->plant) return nullptr;
      TapAt(driver, ScreenPointOfWorld(w->plants[p]->plant->Owner()), 2);
    }
    PlantPanel* panel = WaitShown<PlantPanel>();
    if (!panel) return nullptr;
    if (!RunUntil([&] { return !panel->cropLockList.empty(); }, 10)) return nullptr;
    EXPECT_EQ(panel->plantIndex, kFirstPlotId + p);
    return panel;
  }

  // Plants `crop` on the empty plot p through the crop list's plant button.
  void Sow(int p, int crop, const std::string& shot = "") {
    SCOPED_TRACE("sow " + std::to_string(crop) + " on plot " + std::to_string(p));
    ASSERT_EQ(PlotItem(Stored(), p), 0) << "plot " << p << " is not empty";
    PlantPanel* panel = OpenCropList(p);
    ASSERT_NE(panel, nullptr) << "no crop list for plot " << p;
    ASSERT_FALSE(panel->cropLockList[crop]) << "crop " << crop << " is locked";
    SubPlantObj* cell = CellOnScreen(panel, crop - 20000);
    ASSERT_NE(cell, nullptr) << "no cell for crop " << crop;
    if (!shot.empty()) Shot(shot);
    ASSERT_TRUE(Tap(cell->plant_btn));
    ASSERT_TRUE(WaitClosed<PlantPanel>()) << "the crop list stayed open";
    ASSERT_TRUE(RunUntil([&] { return PlotItem(Stored(), p) == crop; }, 10)) << "not stored";
  }

  // `state` is the player as stored before the last action, with what the action brought (two
  // of a harvested crop). While it holds what its current order asks for, the main panel hands the
  // order in by itself and the completion panel opens; the bot checks the level, the reward and
  // what was taken, and closes the panel with its close button. Customers may pay red packets and
  // coins meanwhile, so balances are checked as at least what the order paid.
  void HandInOrdersDue(json state) {
    for (int round = 0; round < 5 && orders.Met(state); ++round) {
      const int level = state["order_level"];
      SCOPED_TRACE("order " + std::to_string(level));
      auto* done = WaitShown<OrderCompletePanel>();
      ASSERT_NE(done, nullptr) << "an order that was met was not handed in";
      ASSERT_TRUE(RunUntil([&] { return Stored().value("order_level", 0) == level + 1; }, 10)) << "not stored";
      const json after = Stored();
      EXPECT_EQ(static_cast<int64_t>(done->reward), orders.reward.at(level));
      EXPECT_GE(after["reward"].get<int64_t>() - state["reward"].get<int64_t>(), orders.reward.at(level));
      for (const auto& [item, n] : orders.need.at(level)) EXPECT_EQ(Held(after, item), Held(state, item) - n) << item;
      EXPECT_EQ(done->mCtrl->des_txt->GetText(), "恭喜您获得" + std::to_string(level) + "级订单奖励");
      ++handedIn;
      if (handedIn == 1) Shot("order_complete");
      ASSERT_TRUE(Tap(done->mCtrl->close_btn));
      ASSERT_TRUE(WaitClosed<OrderCompletePanel>()) << "the completion panel stayed open";
      // The next order state arrives over the bus before the strip can be read.
      ASSERT_TRUE(RunUntil([&] { return Panel()->orderLv == level + 1; }, 10)) << "the strip kept the old order";
      state = after;
    }
  }

  // A surprise chest a harvest brought up: closed unopened, as a player who plays on would; a bot
  // that opens surprises overrides this.
  virtual void SurpriseShown(SurprisePanel* chest) {
    ASSERT_TRUE(Tap(chest->mCtrl->close_btn));
    ASSERT_TRUE(WaitClosed<SurprisePanel>()) << "the surprise chest stayed open";
  }

  // Harvests plot p by its bubble and hands in what became due.
  void Harvest(int p) {
    SCOPED_TRACE("harvest plot " + std::to_string(p));
    json before = Stored();
    const int crop = PlotItem(before, p);
    ASSERT_GT(crop, 0);
    // The client counts growth down in game seconds, so after a jump of the server's clock it still
    // needs up to the crop's growing time of game time: half-second frames give it that whatever the
    // machine's speed.
    ASSERT_TRUE(RunUntil([&] { return BubbleShown(p) && Caption(p) == "收获"; }, 60, 0.5)) << "no harvest bubble";
    ASSERT_TRUE(Tap(Bubble(p)));
    ASSERT_TRUE(RunUntil([&] { return PlotItem(Stored(), p) == 0; }, 10)) << "harvest not stored";
    const json after = Stored();
    EXPECT_TRUE(Held(after, crop) == Held(before, crop) + 2 || after["order_level"] != before["order_level"])
        << "a harvest yields two: " << Held(before, crop) << " -> " << Held(after, crop);
    EXPECT_GT(after["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>()) << "a harvest pays coins";
    before["items"][std::to_string(crop)] = Held(before, crop) + 2;
    HandInOrdersDue(before);
    if (HasFatalFailure()) return;
    // A harvest that drew a surprise brings up its chest (not in the plain edition), below any
    // order completion.
    if (after.value("crop_luck_times", 0) > before.value("crop_luck_times", 0) && !Launcher::IsWhitePack()) {
      auto* chest = WaitShown<SurprisePanel>();
      ASSERT_NE(chest, nullptr) << "a drawn surprise showed no chest";
      SurpriseShown(chest);
      if (HasFatalFailure()) return;
    }
  }

  // Steps every bot starts with: reach the game (the main panel over the world, the player's record
  // in), then skip the new player's tutorial with its skip button once that shows (after 5 s); the
  // server keeps it finished.
  void ReachGameAndSkipTutorial() {
    std::string error;
    ASSERT_TRUE(StartHeadlessGame(driver, eng::RenderBackend::Offscreen, &error, 180))
        << error;                         // real time: a busy machine is slow
    eng::View::SetDrawEveryFrame(false);  // the screenshots are drawn when taken
    uid = NetDataManager::Instance()->tLoginJsonData.id;
    ASSERT_FALSE(uid.empty());
    ASSERT_TRUE(RunUntil([&] { return Look(0).empty() && BubbleShown(0) && Caption(0) == "播种"; }, 20))
        << "plots never showed";
    Shot("game");

    ASSERT_TRUE(RunUntil([] { return GuideManager::HasInstance() && GuideManager::Instance()->Panel(); }, 20))
        << "no tutorial for a new player";
    // The skip button shows after 5 s of game time; the bound is real time, generous for a loaded machine.
    ASSERT_TRUE(RunUntil([] { return GuideSkipButton() != nullptr; }, 120)) << "no skip button";
    Shot("tutorial");
    ASSERT_TRUE(Tap(GuideSkipButton()->Owner()));
    ASSERT_TRUE(RunUntil([] { return !GuideManager::Instance()->isGuiding; }, 10)) << "the tutorial did not end";
    ASSERT_TRUE(RunUntil([&] { return Stored().value("guide_start_id", 0) == -1; }, 10)) << "the skip was not stored";
    ExpectScreenMatchesServer("start");
  }

  eng::TestDriver driver{1.0 / 60};
  fs::path shots;
  std::string uid;
  Orders orders;
  int handedIn = 0;
  int shotCount = 0;
};

}  // namespace bot
