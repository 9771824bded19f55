// A player bot: the real client, drawn offscreen at 750 x 1624, against the real game server in
// development mode and the Java stand-in. It plays by tapping what is on screen, and after every
// step checks that the balances and plots shown are what the server stored. One screenshot a step
// goes to <build>/screenshots/bot/.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "support/HeadlessGame.h"
#include "support/LocalServerFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/core/StateMachine.h"
#include "game/core/launch/GameBoot.h"
#include "game/core/launch/GameManager.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuidePanel.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/Requests.h"
#include "game/net/login/NetDataManager.h"
#include "game/core/CoroutineMgr.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanel.h"
#include "game/scene/MainSceneLogic.h"
#include "game/scene/SceneModule.h"
#include "game/ui/UIManager.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using namespace hstest;

// The server and the stand-in VM, once for the process (a process has one VM).
struct World {
  LocalServerFixture server;
  bool ok = false;
  std::string error;
  World() { ok = server.Start(hstest::LocalServerOptions("hs_e2e_bot"), &error) && server.ConnectGame(&error); }
};

World& TheWorld() {
  static World w;
  return w;
}

class PlayerBot : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = TheWorld();
    ASSERT_TRUE(w.ok) << w.error;
    shots = fs::path(HS_BINARY_DIR) / "screenshots" / "bot";
    fs::create_directories(shots);
  }
  void TearDown() override { eng::View::Stop(); }

  bool RunUntil(const std::function<bool()>& done, double seconds = 20, double dt = 1.0 / 60) {
    return RunFramesUntil(driver, done, seconds, dt);
  }
  void Frames(int n, double dt = 1.0 / 60) { RunFrames(driver, n, dt); }
  static eng::Point2 ScreenOf(eng::SceneObject* widget) { return ScreenPointOf(widget); }
  void Tap(eng::Point2 at) { TapAt(driver, at, 2); }

  void Shot(const std::string& name) {
    Frames(20);  // pictures that were still decoding land first
    std::string error;
    EXPECT_TRUE(eng::View::SaveScreenshot((shots / (name + ".png")).string(), &error)) << error;
  }

  MainPanel* Panel() { return UIManager::Instance()->GetUI<MainPanel>(); }
  MainSceneCtrl* World_() {
    MainSceneCtrl* found = nullptr;
    GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>(
        [&](MainSceneLogic* l, int) { found = l ? l->mCtrl : nullptr; }, 0);
    return found;
  }
  json Stored() { return TheWorld().server.Player(uid); }
  int64_t ServerNowMs() { return TheWorld().server.ServerNowMs(); }
  json Plot(const json& stored, int p) {
    for (const json& s : stored["slots"])
      if (s["id"] == 101 + p) return s;
    return json();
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

  // Screen and server agree: the three balances, and every plot's look, bubble and bar. Waits a
  // bounded while for the screen to catch up with answers still on their way.
  void ExpectScreenMatchesServer(const std::string& step) {
    SCOPED_TRACE(step);
    json stored;
    std::string why;
    const bool agreed = RunUntil(
        [&] {
          stored = Stored();
          const int64_t now = ServerNowMs();
          MainPanelCtrl* c = Panel() ? Panel()->mCtrl : nullptr;
          if (!c || !stored.is_object()) return (why = "no panel or no stored player"), false;
          if (c->hongbao_txt->GetText() != std::to_string(stored["reward"].get<int64_t>()) ||
              c->coin_txt->GetText() != std::to_string(stored["copper_coin"].get<int64_t>()) ||
              c->yuanbao_txt->GetText() != std::to_string(stored["golden"].get<int64_t>()))
            return (why = "balances " + c->hongbao_txt->GetText() + "/" + c->coin_txt->GetText() + "/" +
                          c->yuanbao_txt->GetText() + " vs " + stored.dump()),
                   false;
          for (int p = 0; p < 6; ++p) {
            const json s = Plot(stored, p);
            const std::string at = "plot " + std::to_string(p) + " " + s.dump() + ": ";
            const bool unlocked = s.value("unlocked", false);
            const int item = s.value("item", 0);
            const std::string look = Look(p);
            if (!unlocked) {
              if (!look.empty() || !BubbleShown(p) || Caption(p) != "") return (why = at + "locked"), false;
            } else if (item == 0) {
              if (!look.empty() || BarShown(p)) return (why = at + "empty, look " + look), false;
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

  // Plants `crop` on plot p as a player does: the sow bubble, then the crop's plant button in the
  // planting panel. Without the planting panel in the build the bubble's tap opens nothing, and the
  // bot sends the panel's request itself.
  void Sow(int p, int crop) {
    ASSERT_TRUE(RunUntil([&] { return BubbleShown(p) && Caption(p) == "播种"; })) << "no sow bubble on plot " << p;
    Tap(ScreenOf(Panel()->mCtrl->plantbtnList[p]->Owner()));
    const bool panel = RunUntil([] { return UIManager::Instance()->IsShowPanel("PlantPanel"); }, 2);
    if (panel) {
      eng::SceneObject* first = FindShownNamed(UIManager::Instance()->Root(), "plant_btn");
      ASSERT_NE(first, nullptr) << "planting panel without a plant button";
      Tap(ScreenOf(first));
    } else {
      plantPanelMissing = true;
      CropPlantRequest req;
      req.crop_id = crop;
      req.land_id = 101 + p;
      CoroutineMgr::Instance()->StartCoroutine(
          EWorkType::Net, NetTools::HttpPostConnectEx<LandListResponse>(NetConst::CROP_LAND_PLANT, rec::ToJsonText(req),
                                                                       nullptr, nullptr));
    }
    ASSERT_TRUE(RunUntil([&] { return Plot(Stored(), p).value("item", 0) != 0; }, 10)) << "plot " << p << " not sown";
  }

  eng::TestDriver driver{1.0 / 60};
  fs::path shots;
  std::string uid;
  bool plantPanelMissing = false;
};

TEST_F(PlayerBot, PlaysTheFirstRound) {
  // 1. Reach the game: the main panel over the world, the player's record in.
  std::string error;
  ASSERT_TRUE(StartHeadlessGame(driver, eng::RenderBackend::Offscreen, &error, 40)) << error;
  uid = NetDataManager::Instance()->tLoginJsonData.id;
  ASSERT_FALSE(uid.empty());
  ASSERT_TRUE(RunUntil([&] { return Look(0).empty() && BubbleShown(0) && Caption(0) == "播种"; }, 20))
      << "plots never showed";
  Shot("01_game");

  // 2. The tutorial, when it runs, is skipped with its skip button once it shows (after 5 s).
  if (RunUntil([] { return GuideManager::HasInstance() && GuideManager::Instance()->Panel(); }, 3)) {
    ASSERT_TRUE(RunUntil(
        [] {
          GuidePanel* g = GuideManager::Instance()->Panel();
          return !g || (g->mCtrl && g->mCtrl->skip_btn->Owner()->ActiveInHierarchy());
        },
        20))
        << "no skip button";
    if (GuidePanel* g = GuideManager::Instance()->Panel()) {
      Shot("02_tutorial");
      Tap(ScreenOf(g->mCtrl->skip_btn->Owner()));
      ASSERT_TRUE(RunUntil([] { return !GuideManager::Instance()->isGuiding; }, 10)) << "the tutorial did not end";
    }
  }
  ExpectScreenMatchesServer("start");

  // 3. Sow wheat on every free plot.
  const json start = Stored();
  std::vector<int> free;
  for (int p = 0; p < 6; ++p) {
    const json s = Plot(start, p);
    if (s.value("unlocked", false) && s.value("item", 0) == 0) free.push_back(p);
  }
  ASSERT_FALSE(free.empty());
  for (int p : free) Sow(p, 20001);
  if (plantPanelMissing) std::cout << "[bot] planting panel not in the build: sown through its request\n";
  ExpectScreenMatchesServer("sown");
  Shot("03_sown");

  // 4. Wait for the crops: the server's clock jumps past the growing time and the client's clock
  // follows in one-second frames (its count-down ticks once a second).
  const int64_t growMs = Plot(Stored(), free.front())["end_ms"].get<int64_t>() - ServerNowMs();
  const int wait = static_cast<int>(growMs / 1000) + 2;
  TheWorld().server.AdvanceClock(wait);
  Frames(wait + 1, 1.0);
  ASSERT_TRUE(RunUntil([&] { return Caption(free.back()) == "收获" && BubbleShown(free.back()); }, 15))
      << "no harvest bubble";
  ExpectScreenMatchesServer("ripe");
  Shot("04_ripe");

  // 5. Harvest by tapping the bubble; two wheat hand in the first order by themselves.
  const json before = Stored();
  const int orderLevel = before["order_level"];
  const int p = free.back();
  Tap(ScreenOf(Panel()->mCtrl->plantbtnList[p]->Owner()));
  ASSERT_TRUE(RunUntil([&] { return Plot(Stored(), p).value("item", -1) == 0; }, 10)) << "harvest not stored";
  ExpectScreenMatchesServer("harvested");
  Shot("05_harvested");
  ASSERT_TRUE(RunUntil([&] { return Stored().value("order_level", 0) > orderLevel; }, 15)) << "first order not handed in";
  const json after = Stored();
  EXPECT_GT(after["reward"].get<int64_t>(), before["reward"].get<int64_t>()) << "the order paid no red packets";
  // The completion panel refreshes the balances when it opens; closing it returns to the homestead.
  if (RunUntil([] { return UIManager::Instance()->IsShowPanel("OrderCompletePanel"); }, 3)) {
    Frames(30);
    Shot("06_order_complete");
    if (eng::SceneObject* b = FindShownNamed(UIManager::Instance()->Root(), "close_btn")) Tap(ScreenOf(b));
  } else {
    std::cout << "[bot] order completion panel not in the build: the bot refreshes the balances as it would\n";
    GameManager::Instance()->UpdateUserdata(nullptr);
  }
  ExpectScreenMatchesServer("order handed in");
  Frames(30);
  Shot("06_order");

  // 6. The locked fourth plot opens the unlock panel when there is one; without it nothing breaks.
  const json s3 = Plot(after, 3);
  if (!s3.value("unlocked", true)) {
    // The signboard picture is what the player sees and taps (the bubble behind it has no picture).
    Tap(ScreenOf(Panel()->mCtrl->plantImgList[3]->Owner()));
    Frames(30);
    if (!UIManager::Instance()->IsShowPanel("UnlockPlantPanel"))
      std::cout << "[bot] plot unlock panel not in the build: step waits for it\n";
    for (int q = 0; q < 6; ++q) EXPECT_EQ(Plot(Stored(), q), Plot(after, q)) << "tapping the signboard changed plot " << q;
    ExpectScreenMatchesServer("unlock tapped");
    Shot("07_unlock");
  }

  // 7. Night falls after 90 s of game time; the screen still matches the server.
  RunUntil([] { return GameManager::Instance()->EventState() == EEventType::NIGHT; }, 20, 0.5);
  EXPECT_EQ(GameManager::Instance()->EventState(), EEventType::NIGHT);
  Frames(60);
  Shot("08_night");
  ExpectScreenMatchesServer("night");
}

}  // namespace
