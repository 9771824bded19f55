// A player bot: the real client, drawn offscreen at 750 x 1624, against the real game server in
// development mode and the Java stand-in (rewarded videos watched to the end). It plays by tapping
// what is on screen, and after every step checks that the balances, the order strip and the plots
// shown are what the server stored. One screenshot a step goes to <build>/screenshots/bot/.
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

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestDriver.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircularScrollView.h"
#include "engine/ui/View.h"
#include "game/core/launch/GameManager.h"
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
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanel.h"
#include "game/scene/MainSceneLogic.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LeaveAfterTests.h"
#include "support/LocalServerFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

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

World* g_world = nullptr;
World& TheWorld() {
  if (!g_world) g_world = new World();
  return *g_world;
}

// The VM's threads outlive static destruction: stop the server and leave once the test is done.
::testing::Environment* const kLeave = ::testing::AddGlobalTestEnvironment(new LeaveAfterTests([] {
  if (g_world) g_world->server.Stop();
}));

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
    shots = fs::path(HS_BINARY_DIR) / "screenshots" / "bot";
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
    char number[8];
    std::snprintf(number, sizeof number, "%02d_", ++shotCount);
    std::string error;
    EXPECT_TRUE(eng::View::SaveScreenshot((shots / (number + name + ".png")).string(), &error)) << error;
  }

  template <class T>
  T* WaitShown(double seconds = 10) {
    if (!RunUntil([] { return UIManager::Instance()->IsShowPanel<T>(); }, seconds)) return nullptr;
    return UIManager::Instance()->GetUI<T>();
  }
  template <class T>
  bool WaitClosed(double seconds = 10) {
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
      auto* done = WaitShown<OrderCompletePanel>(15);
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

  // Harvests plot p by its bubble and hands in what became due.
  void Harvest(int p) {
    SCOPED_TRACE("harvest plot " + std::to_string(p));
    json before = Stored();
    const int crop = PlotItem(before, p);
    ASSERT_GT(crop, 0);
    ASSERT_TRUE(RunUntil([&] { return BubbleShown(p) && Caption(p) == "收获"; }, 10)) << "no harvest bubble";
    ASSERT_TRUE(Tap(Bubble(p)));
    ASSERT_TRUE(RunUntil([&] { return PlotItem(Stored(), p) == 0; }, 10)) << "harvest not stored";
    const json after = Stored();
    EXPECT_TRUE(Held(after, crop) == Held(before, crop) + 2 || after["order_level"] != before["order_level"])
        << "a harvest yields two: " << Held(before, crop) << " -> " << Held(after, crop);
    EXPECT_GT(after["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>()) << "a harvest pays coins";
    before["items"][std::to_string(crop)] = Held(before, crop) + 2;
    HandInOrdersDue(before);
  }

  eng::TestDriver driver{1.0 / 60};
  fs::path shots;
  std::string uid;
  Orders orders;
  int handedIn = 0;
  int shotCount = 0;
};

TEST_F(PlayerBot, PlaysTheFirstRounds) {
  if (HS_WHITE_PACK) GTEST_SKIP() << "the plain edition has no orders, videos or tutorial to play";
  // 1. Reach the game: the main panel over the world, the player's record in.
  std::string error;
  ASSERT_TRUE(StartHeadlessGame(driver, eng::RenderBackend::Offscreen, &error, 180))
      << error;                         // real time: a busy machine is slow
  eng::View::SetDrawEveryFrame(false);  // the screenshots are drawn when taken
  uid = NetDataManager::Instance()->tLoginJsonData.id;
  ASSERT_FALSE(uid.empty());
  ASSERT_TRUE(RunUntil([&] { return Look(0).empty() && BubbleShown(0) && Caption(0) == "播种"; }, 20))
      << "plots never showed";
  Shot("game");

  // 2. A new player gets the tutorial; the bot skips it with its skip button once that shows
  // (after 5 s), and the server keeps it finished.
  ASSERT_TRUE(RunUntil([] { return GuideManager::HasInstance() && GuideManager::Instance()->Panel(); }, 20))
      << "no tutorial for a new player";
  // The skip button shows after 5 s of game time; the bound is real time, generous for a loaded machine.
  ASSERT_TRUE(RunUntil([] { return GuideSkipButton() != nullptr; }, 120)) << "no skip button";
  Shot("tutorial");
  ASSERT_TRUE(Tap(GuideSkipButton()->Owner()));
  ASSERT_TRUE(RunUntil([] { return !GuideManager::Instance()->isGuiding; }, 10)) << "the tutorial did not end";
  ASSERT_TRUE(RunUntil([&] { return Stored().value("guide_start_id", 0) == -1; }, 10)) << "the skip was not stored";
  ExpectScreenMatchesServer("start");

  // 3. Every free plot gets a crop through the crop list, the ones the first orders ask for first
  // (wheat, corn, carrot, ...).
  const json start = Stored();
  const std::set<int> unlockedCrops = Crops(start);
  ASSERT_GE(unlockedCrops.size(), 3u);
  std::vector<int> free;
  for (int p = 0; p < kPlots; ++p)
    if (PlotUnlocked(start, p) && PlotItem(start, p) == 0) free.push_back(p);
  ASSERT_FALSE(free.empty());
  auto crop = unlockedCrops.begin();
  std::map<int, int> sown;  // plot -> crop
  for (int p : free) {
    Sow(p, *crop, p == free.front() ? "plant_panel" : "");
    if (HasFatalFailure()) return;
    sown[p] = *crop;
    if (++crop == unlockedCrops.end()) crop = unlockedCrops.begin();
    ExpectScreenMatchesServer("sown plot " + std::to_string(p));
  }
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->EventState() == EEventType::DAY; }, 30, 0.5));
  Shot("sown_day");

  // 4. Speed up: the speed-up bubble of the last growing plot opens the offer; the video is
  // watched and every growing crop is ripe at once.
  const int last = free.back();
  ASSERT_TRUE(RunUntil([&] { return BubbleShown(last) && Caption(last) == "加速"; }, 10)) << "no speed-up bubble";
  ASSERT_TRUE(Tap(Bubble(last)));
  auto* speed = WaitShown<PlantAcceleratePanel>();
  ASSERT_NE(speed, nullptr) << "no speed-up offer";
  EXPECT_EQ(speed->cropid, sown[last]);
  ASSERT_TRUE(RunUntil([&] { return speed->mCtrl->tips_txt->GetText().rfind("今日剩余", 0) == 0; }, 10));
  const int speedUpsLeft = GameManager::Instance()->UserData->land_speed_up;
  ASSERT_GT(speedUpsLeft, 0);
  EXPECT_EQ(speed->mCtrl->tips_txt->GetText(), "今日剩余" + std::to_string(speedUpsLeft) + "次");
  Shot("speed_up_offer");
  const int64_t goldenBefore = Stored()["golden"];
  ASSERT_TRUE(Tap(speed->mCtrl->confirm_btn));
  ASSERT_TRUE(WaitClosed<PlantAcceleratePanel>(15)) << "the speed-up offer stayed open";
  ASSERT_TRUE(RunUntil(
      [&] {
        const json s = Stored();
        const int64_t now = ServerNowMs();
        for (auto [p, c] : sown)
          if (PlotItem(s, p) != c || Plot(s, p).value("end_ms", now + 1) > now) return false;
        return true;
      },
      10))
      << "the speed-up left crops growing";
  EXPECT_GE(Stored()["golden"].get<int64_t>(), goldenBefore);
  ASSERT_TRUE(RunUntil([&] { return GameManager::Instance()->UserData->land_speed_up == speedUpsLeft - 1; }, 10))
      << "the day's speed-ups were not counted";
  ExpectScreenMatchesServer("sped up");
  Shot("ripe");

  // 5. Harvest every plot by its bubble; orders whose crops are in hand are handed in.
  for (auto [p, c] : sown) {
    Harvest(p);
    if (HasFatalFailure()) return;
    ExpectScreenMatchesServer("harvested plot " + std::to_string(p));
  }
  Shot("harvested");
  EXPECT_GE(handedIn, 1) << "no order handed in";

  // 6. The order strip opens the order in detail: level, reward and every requirement's progress.
  {
    ASSERT_TRUE(Tap(Panel()->mCtrl->order_btn));
    auto* detail = WaitShown<OrderDetailPanel>();
    ASSERT_NE(detail, nullptr) << "no order detail";
    const json s = Stored();
    const int level = s["order_level"];
    EXPECT_EQ(detail->mCtrl->title_txt->GetText(), "订单等级：" + std::to_string(level));
    size_t row = 0;
    for (const auto& [item, n] : orders.need.at(level)) {
      ASSERT_LT(row, detail->mCtrl->objList.size());
      SubOrderObj* r = detail->mCtrl->objList[row++].Get();
      EXPECT_FLOAT_EQ(r->progress_sldr->Value(), std::min(1.f, float(Held(s, item)) / float(n))) << item;
      EXPECT_EQ(r->btn_txt->GetText(), Held(s, item) >= n ? "已完成" : "未完成") << item;
    }
    Shot("order_detail");
    ASSERT_TRUE(Tap(detail->mCtrl->close_btn));
    ASSERT_TRUE(WaitClosed<OrderDetailPanel>());
  }

  // 7. What the next order still lacks is sown again (on the plot itself, tapped in the world), the
  // bot waits for it to grow (the server's clock jumps, the client's follows in one-second frames),
  // harvests it and hands the order in.
  {
    const json s = Stored();
    const int level = s["order_level"];
    std::vector<int> lacking;
    for (const auto& [item, n] : orders.need.at(level))
      if (Held(s, item) < n && unlockedCrops.count(item)) lacking.push_back(item);
    ASSERT_FALSE(lacking.empty()) << "order " << level << " needs nothing that grows here";
    std::map<int, int> second;
    for (size_t i = 0; i < lacking.size() && i < free.size(); ++i) {
      // From the second free plot on: empty plots after the first show no sow bubble, so the bot
      // taps the plot itself in the world.
      const int p = free[(i + 1) % free.size()];
      Sow(p, lacking[i]);
      if (HasFatalFailure()) return;
      second[p] = lacking[i];
    }
    ExpectScreenMatchesServer("sown again");
    int64_t growMs = 0;
    const json grown = Stored();
    for (auto [p, c] : second) growMs = std::max(growMs, Plot(grown, p)["end_ms"].get<int64_t>() - ServerNowMs());
    const int wait = static_cast<int>(growMs / 1000) + 2;
    Server().AdvanceClock(wait);
    Frames(wait + 1, 1.0);
    for (auto [p, c] : second)
      ASSERT_TRUE(RunUntil([&] { return BubbleShown(p) && Caption(p) == "收获"; }, 15)) << "plot " << p << " not ripe";
    ExpectScreenMatchesServer("grown");
    const int handedBefore = handedIn;
    for (auto [p, c] : second) {
      Harvest(p);
      if (HasFatalFailure()) return;
    }
    EXPECT_GT(handedIn, handedBefore) << "order " << level << " was not handed in";
    ExpectScreenMatchesServer("second harvest");
    Shot("second_harvest");
  }

  // 8. The locked fourth plot: its signboard opens the unlock offer, the video is watched, the plot
  // opens and offers sowing.
  int unlocked = -1;
  for (int p = 0; p < kPlots && unlocked < 0; ++p)
    if (!PlotUnlocked(Stored(), p)) unlocked = p;
  ASSERT_GE(unlocked, 0) << "every plot is open already";
  {
    // The signboard picture is what the player sees and taps (the bubble behind it has no picture).
    ASSERT_TRUE(Tap(Panel()->mCtrl->plantImgList[unlocked]->Owner()));
    auto* offer = WaitShown<UnlockPlantPanel>();
    ASSERT_NE(offer, nullptr) << "no plot unlock offer";
    Shot("unlock_plot");
    ASSERT_TRUE(Tap(offer->mCtrl->confirm_btn));
    ASSERT_TRUE(WaitClosed<UnlockPlantPanel>(15));
    ASSERT_TRUE(RunUntil([&] { return PlotUnlocked(Stored(), unlocked); }, 10))
        << "plot " << unlocked << " not unlocked";
    ExpectScreenMatchesServer("plot unlocked");
  }

  // 9. A locked crop from the crop list of the new plot: the price is more coins than the player
  // has, so the shortage offer's video buys it; the bot then plants it there.
  {
    const std::set<int> before = Crops(Stored());
    PlantPanel* list = OpenCropList(unlocked);
    ASSERT_NE(list, nullptr) << "no crop list for the new plot";
    int locked = 0;
    for (int p = 1; p <= list->CropCount() && !locked; ++p)
      if (!before.count(20000 + p)) locked = 20000 + p;
    ASSERT_NE(locked, 0) << "every crop is unlocked";
    EXPECT_TRUE(list->cropLockList[locked]);
    SubPlantObj* cell = CellOnScreen(list, locked - 20000);
    ASSERT_NE(cell, nullptr) << "no cell for crop " << locked;
    EXPECT_TRUE(cell->lock_obj->ActiveInHierarchy()) << "a locked crop without its lock";
    ASSERT_TRUE(Tap(cell->lock_btn));
    auto* buy = WaitShown<PlantListUnlockPanel>();
    ASSERT_NE(buy, nullptr) << "no crop purchase";
    const int price = static_cast<int>(before.size()) * 10000 - 40000;
    EXPECT_EQ(buy->parameter.id, locked);
    EXPECT_EQ(buy->mCtrl->buy_txt->GetText(), std::to_string(price) + "解锁");
    Shot("plant_list_unlock");
    const json s = Stored();
    const int64_t coins = s["copper_coin"];
    ASSERT_TRUE(Tap(buy->mCtrl->buy_btn));
    if (coins < price) {
      auto* shortage = WaitShown<CoinNotEnoughPanel>();
      ASSERT_NE(shortage, nullptr) << "no coin shortage offer";
      EXPECT_EQ(shortage->mCtrl->gap_txt->GetText(), "还差" + std::to_string(price - coins));
      Shot("coin_not_enough");
      ASSERT_TRUE(Tap(shortage->mCtrl->confirm_btn));
      ASSERT_TRUE(WaitClosed<CoinNotEnoughPanel>(15));
    }
    ASSERT_TRUE(RunUntil([&] { return Crops(Stored()).count(locked) == 1; }, 15)) << "crop " << locked << " not bought";
    // Customers may pay coins meanwhile: the video's purchase took none, the coin purchase the price.
    if (coins < price)
      EXPECT_GE(Stored()["copper_coin"].get<int64_t>(), coins);
    else
      EXPECT_LT(Stored()["copper_coin"].get<int64_t>(), coins);
    // The open crop list takes the new lock state; the bought crop is planted from it.
    ASSERT_TRUE(RunUntil([&] { return !list->cropLockList[locked]; }, 10)) << "the list kept the crop locked";
    cell = CellOnScreen(list, locked - 20000);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->lock_obj->ActiveInHierarchy());
    ASSERT_TRUE(Tap(cell->plant_btn));
    ASSERT_TRUE(WaitClosed<PlantPanel>());
    ASSERT_TRUE(RunUntil([&] { return PlotItem(Stored(), unlocked) == locked; }, 10))
        << "the bought crop was not planted";
    ExpectScreenMatchesServer("bought crop planted");
    Shot("bought_crop_planted");
  }

  // 10. Night falls after 90 s of game time; the screen still matches the server.
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->EventState() == EEventType::NIGHT; }, 30, 0.5))
      << "night never fell";
  Frames(60);
  Shot("night");
  ExpectScreenMatchesServer("night");
  std::cout << "[bot] " << handedIn << " orders handed in, order level " << Stored()["order_level"] << "\n";
}

}  // namespace
