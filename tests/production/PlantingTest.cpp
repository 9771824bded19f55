// Planting in the running game: the crop list and its lock state, sowing, buying a crop, the
// plot unlock and the speed-up, each checked on screen and in the server's stored state.
#include <algorithm>
#include <set>

#include "GameWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/core/EventManager.h"
#include "game/core/GameHooks.h"
#include "game/panels/production/CoinNotEnoughPanel.h"
#include "game/panels/production/PlantAcceleratePanel.h"
#include "game/panels/production/PlantListUnlockPanel.h"
#include "game/panels/production/PlantPanel.h"
#include "game/panels/production/SubPlantObj.h"
#include "game/panels/production/UnlockPlantPanel.h"
#include "game/scene/MainPanelFunction.h"

namespace {

using hstest::GameWorld;

class Planting : public hstest::WorldTest {
 protected:
  // Plot ids (101..106) as the server stores them.
  std::vector<int> Plots(bool wantUnlocked, bool wantEmpty) {
    std::vector<int> out;
    const nlohmann::json player = w.Player();
    for (const auto& s : player["slots"]) {
      const int id = s["id"];
      if (id < 101 || id > 106) continue;
      if (s["unlocked"].get<bool>() == wantUnlocked && (!wantUnlocked || (s["item"].get<int>() == 0) == wantEmpty))
        out.push_back(id);
    }
    return out;
  }
  std::set<int> UnlockedCrops() {
    std::set<int> out;
    const nlohmann::json player = w.Player();
    for (const auto& c : player["crops"]) out.insert(c.get<int>());
    return out;
  }
  int PlotItem(int land) {
    const nlohmann::json player = w.Player();
    for (const auto& s : player["slots"])
      if (s["id"] == land) return s["item"];
    return -1;
  }
  // An empty plot to sow.
  int EmptyPlot() {
    auto empty = Plots(true, true);
    if (!empty.empty()) return empty.front();
    ADD_FAILURE() << "no empty plot left";
    return 101;
  }

  PlantPanel* OpenPlantPanel(int landId) {
    MainPanelFunction::OpenPlantPanel(landId - 101);
    PlantPanel* p = w.WaitPanel<PlantPanel>();
    EXPECT_NE(p, nullptr);
    return p;
  }
  // Waits for the opening animation and the crop list's answer (the click shield goes).
  bool ListReady(PlantPanel* p) {
    return w.RunUntil([&] {
      return UIManager::Instance()->IsShowPanel<PlantPanel>() && !p->uIControl->clickmask && p->unlockNum > 0;
    });
  }
  SubPlantObj* Cell(PlantPanel* p, int position) {
    for (auto [i, cell] : p->mCtrl->plant_sv->VisibleCells())
      if (i + 1 == position) return cell->GetComponent<SubPlantObj>();
    return nullptr;
  }
};

TEST_F(Planting, CropListShowsLocksAndSowsTheChosenCropOnTheTappedPlot) {
  const int land = EmptyPlot();
  // Until the crop list has answered, the click shield covers the list.
  bool shieldAtOpen = false;
  UIManager::Instance()->OpenUI<PlantPanel>(std::make_shared<PlantPanelParameter>(land), false, [&] {
    auto* p = UIManager::Instance()->GetUI<PlantPanel>();
    shieldAtOpen = p && p->uIControl->clickmask;
  });
  PlantPanel* panel = w.WaitPanel<PlantPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->plantIndex, land);
  EXPECT_TRUE(shieldAtOpen);
  ASSERT_TRUE(ListReady(panel));

  const std::set<int> unlocked = UnlockedCrops();
  EXPECT_EQ(panel->unlockNum, static_cast<int>(unlocked.size()));
  EXPECT_EQ(panel->mCtrl->plant_sv->Count(), 12);
  for (int p = 1; p <= 6; ++p) {
    SubPlantObj* cell = Cell(panel, p);
    ASSERT_NE(cell, nullptr) << "cell " << p << " not on screen";
    EXPECT_EQ(cell->lock_obj->ActiveSelf(), unlocked.count(20000 + p) == 0) << "crop " << 20000 + p;
  }
  EXPECT_EQ(Cell(panel, 1)->plant_txt->GetText(), "小麦");
  EXPECT_EQ(Cell(panel, 1)->coin_txt->GetText(), "+100");
  EXPECT_EQ(Cell(panel, 2)->plant_txt->GetText(), "玉米");
  w.Screenshot("PlantPanel");

  const size_t clicks = w.EventCount("plant_ui_crop_click");
  // A finger on the first cell's plant button: the panel goes at once, the tip tells what was sown.
  ASSERT_TRUE(w.Tap(Cell(panel, 1)->plant_btn));
  EXPECT_EQ(UIManager::Instance()->GetUI<PlantPanel>(), nullptr);
  EXPECT_TRUE(w.TipShown("种植了小麦"));
  ASSERT_TRUE(w.RunUntil([&] { return PlotItem(land) == 20001; }));
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("plant_ui_crop_click") > clicks; }, 5));
}

// A refill of the list (a later crop-list answer) keeps listeners others put on its buttons, as the
// tutorial does on the first plant button.
TEST_F(Planting, RefilledListKeepsOtherListenersOnItsButtons) {
  PlantPanel* panel = OpenPlantPanel(EmptyPlot());
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ListReady(panel));
  SubPlantObj* first = Cell(panel, 1);
  ASSERT_NE(first, nullptr);
  int heard = 0;
  first->plant_btn->onClick.AddListener([&] { ++heard; });
  LandCropListResponse answer;
  answer.list.push_back({20001, 0, 0, 1});
  EventManager::SprotoBroadcastMessage(answer);
  w.RunFrames(2);
  ASSERT_EQ(Cell(panel, 1), first);
  first->plant_btn->onClick.Invoke();
  EXPECT_EQ(heard, 1);
}

TEST_F(Planting, LaterCropListAnswersRefreshTheOpenList) {
  PlantPanel* panel = OpenPlantPanel(EmptyPlot());
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ListReady(panel));
  SubPlantObj* corn = Cell(panel, 2);
  ASSERT_NE(corn, nullptr);
  // Any crop-list answer on the bus (a purchase elsewhere) recomputes locks and the count.
  LandCropListResponse answer;
  answer.list.push_back({20001, 0, 0, 1});
  answer.list.push_back({20002, 0, 0, 0});
  EventManager::SprotoBroadcastMessage(answer);
  EXPECT_EQ(panel->unlockNum, 1);
  EXPECT_TRUE(corn->lock_obj->ActiveSelf());
  EXPECT_FALSE(Cell(panel, 1)->lock_obj->ActiveSelf());
  answer.list[1].crop_unlock = 1;
  EventManager::SprotoBroadcastMessage(answer);
  EXPECT_EQ(panel->unlockNum, 2);
  EXPECT_FALSE(corn->lock_obj->ActiveSelf());
  // A crop the answer leaves out keeps its overlay as it was.
  const bool grapes = Cell(panel, 3)->lock_obj->ActiveSelf();
  answer.list.pop_back();
  EventManager::SprotoBroadcastMessage(answer);
  EXPECT_EQ(Cell(panel, 3)->lock_obj->ActiveSelf(), grapes);
  EXPECT_FALSE(panel->uIControl->clickmask);
  // Closed, the panel no longer listens.
  UIManager::Instance()->CloseUI("PlantPanel");
  EventManager::SprotoBroadcastMessage(answer);
}

TEST_F(Planting, ALockedCropIsBoughtForFreeAfterTheVideoWhenCoinsAreShort) {
  const int land = EmptyPlot();
  PlantPanel* panel = OpenPlantPanel(land);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ListReady(panel));
  const std::set<int> before = UnlockedCrops();
  int locked = 0;
  for (int p = 1; p <= 12 && !locked; ++p)
    if (!before.count(20000 + p)) locked = p;
  ASSERT_NE(locked, 0) << "every crop is unlocked";
  const int price = static_cast<int>(before.size()) * 10000 - 40000;
  ASSERT_GT(price, GameManager::Instance()->UserData->copper_coin) << "the test needs a player short of coins";

  // Scroll the cell into view if needed, then tap its unlock button.
  SubPlantObj* cell = Cell(panel, locked);
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(w.Tap(cell->lock_btn));
  auto* buy = w.WaitPanel<PlantListUnlockPanel>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->parameter.id, 20000 + locked);
  EXPECT_EQ(buy->parameter.times, static_cast<int>(before.size()));
  EXPECT_EQ(buy->mCtrl->buy_txt->GetText(), std::to_string(price) + "解锁");
  EXPECT_EQ(buy->mCtrl->title_txt->GetText(), buy->parameter.name);
  EXPECT_EQ(buy->mCtrl->des_txt->GetText().rfind("成熟时间：", 0), 0u) << buy->mCtrl->des_txt->GetText();
  EXPECT_EQ(buy->mCtrl->profit_txt->GetText().rfind("每次收益：", 0), 0u);
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<PlantListUnlockPanel>(); }));
  w.Screenshot("PlantListUnlockPanel");

  // Too few coins: the shortage panel offers the video instead, and the purchase panel goes.
  ASSERT_TRUE(w.Tap(buy->mCtrl->buy_btn));
  auto* shortage = w.WaitPanel<CoinNotEnoughPanel>();
  ASSERT_NE(shortage, nullptr);
  EXPECT_EQ(UIManager::Instance()->GetUI<PlantListUnlockPanel>(), nullptr);
  EXPECT_EQ(shortage->parameter.advId, 12);
  EXPECT_EQ(shortage->mCtrl->gap_txt->GetText(),
            "还差" + std::to_string(price - GameManager::Instance()->UserData->copper_coin));
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<CoinNotEnoughPanel>(); }));
  w.Screenshot("CoinNotEnoughPanel");

  // No advert: a tip, the panel stays, nothing is bought.
  w.StandIn("ad.fill", "fail");
  ASSERT_TRUE(w.Tap(shortage->mCtrl->confirm_btn));
  ASSERT_TRUE(w.RunUntil([&] { return w.TipShown("加载广告失败"); }, 10));
  EXPECT_NE(UIManager::Instance()->GetUI<CoinNotEnoughPanel>(), nullptr);
  EXPECT_EQ(UnlockedCrops(), before);

  // A watched video buys the crop for free; the open crop list takes the new lock state.
  w.StandIn("ad.fill", "success");
  const int coins = w.Player()["copper_coin"];
  ASSERT_TRUE(w.Tap(shortage->mCtrl->confirm_btn));
  ASSERT_TRUE(w.RunUntil([&] { return UnlockedCrops().count(20000 + locked) == 1; }, 15));
  EXPECT_EQ(w.Player()["copper_coin"], coins);
  EXPECT_TRUE(w.WaitClosed("CoinNotEnoughPanel"));
  ASSERT_TRUE(w.RunUntil([&] { return panel->unlockNum == static_cast<int>(before.size()) + 1; }, 10));
  ASSERT_NE(Cell(panel, locked), nullptr);
  EXPECT_FALSE(Cell(panel, locked)->lock_obj->ActiveSelf());
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("解锁成功"); }, 5));
}

TEST_F(Planting, TheSpeedUpFinishesEveryGrowingCropOncePerVideo) {
  // Something must grow: sow the first empty plot through the list.
  const int land = EmptyPlot();
  PlantPanel* panel = OpenPlantPanel(land);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ListReady(panel));
  ASSERT_TRUE(w.Tap(Cell(panel, 3)->plant_btn));  // carrot: a minute
  ASSERT_TRUE(w.RunUntil([&] { return PlotItem(land) == 20003; }));

  MainPanelFunction::OpenAcceleratePanel(20003);
  auto* speed = w.WaitPanel<PlantAcceleratePanel>();
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->cropid, 20003);
  // The template says "今日剩余--次" until the player's record answers.
  ASSERT_TRUE(w.RunUntil([&] {
    const std::string t = speed->mCtrl->tips_txt->GetText();
    return t.find("今日剩余") == 0 && t.find("--") == std::string::npos;
  }));
  const int left = GameManager::Instance()->UserData->land_speed_up;
  ASSERT_GT(left, 0);
  EXPECT_EQ(speed->mCtrl->tips_txt->GetText(), "今日剩余" + std::to_string(left) + "次");
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<PlantAcceleratePanel>(); }));
  w.Screenshot("PlantAcceleratePanel");

  // The video's success arriving twice in one opening speeds up once.
  speed->WatchVideoSucessCallBack();
  speed->WatchVideoSucessCallBack();
  EXPECT_TRUE(speed->isWaiting);
  ASSERT_TRUE(w.WaitClosed("PlantAcceleratePanel", 15));
  EXPECT_TRUE(w.TipShown("加速已完成"));
  ASSERT_TRUE(w.RunUntil([&] { return GameManager::Instance()->UserData->land_speed_up == left - 1; }, 10));
  const auto clock = w.Dev("GET", "/dev/clock");
  const nlohmann::json player = w.Player();
  for (const auto& s : player["slots"])
    if (s["id"].get<int>() <= 106 && s["item"].get<int>() != 0) EXPECT_LE(s["end_ms"], clock["now_ms"]) << s.dump();
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("plant_speed_success") > 0; }, 5));
}

TEST_F(Planting, NoVideoIsOfferedWhenTodaysSpeedUpsAreUsed) {
  MainPanelFunction::OpenAcceleratePanel(20001);
  auto* speed = w.WaitPanel<PlantAcceleratePanel>();
  ASSERT_NE(speed, nullptr);
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<PlantAcceleratePanel>(); }));
  w.RunFrames(5);
  const int saved = GameManager::Instance()->UserData->land_speed_up;
  GameManager::Instance()->UserData->land_speed_up = 0;
  const size_t clicks = w.EventCount("plant_speed_click");
  ASSERT_TRUE(w.Tap(speed->mCtrl->confirm_btn));
  EXPECT_TRUE(w.TipShown("今日加速已达上限"));
  w.RunFrames(30);
  EXPECT_EQ(w.EventCount("plant_speed_click"), clicks);
  EXPECT_FALSE(speed->isWaiting);
  EXPECT_NE(UIManager::Instance()->GetUI<PlantAcceleratePanel>(), nullptr);
  GameManager::Instance()->UserData->land_speed_up = saved;
}

TEST_F(Planting, APlotIsUnlockedByAWatchedVideoAndAFailedOneHandsBackToTheTutorial) {
  const auto lockedBefore = Plots(false, false);
  ASSERT_FALSE(lockedBefore.empty());
  std::vector<int> guided;
  GameHooks::GuideDoGuide = [&](int id) { guided.push_back(id); };

  w.StandIn("ad.fill", "fail");
  UIManager::Instance()->OpenUI<UnlockPlantPanel>();
  auto* unlock = w.WaitPanel<UnlockPlantPanel>();
  ASSERT_NE(unlock, nullptr);
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<UnlockPlantPanel>(); }));
  w.Screenshot("UnlockPlantPanel");
  ASSERT_TRUE(w.Tap(unlock->mCtrl->confirm_btn));
  ASSERT_TRUE(w.WaitClosed("UnlockPlantPanel", 10));
  EXPECT_TRUE(w.TipShown("加载广告失败"));
  EXPECT_EQ(guided, std::vector<int>{70001});
  EXPECT_EQ(Plots(false, false), lockedBefore);

  w.StandIn("ad.fill", "success");
  UIManager::Instance()->OpenUI<UnlockPlantPanel>();
  unlock = w.WaitPanel<UnlockPlantPanel>();
  ASSERT_NE(unlock, nullptr);
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<UnlockPlantPanel>(); }));
  ASSERT_TRUE(w.Tap(unlock->mCtrl->confirm_btn));
  ASSERT_TRUE(w.WaitClosed("UnlockPlantPanel", 10));
  ASSERT_TRUE(w.RunUntil([&] { return Plots(false, false).size() == lockedBefore.size() - 1; }, 10));
  // The next plot in order is the one unlocked.
  EXPECT_EQ(Plots(false, false), std::vector<int>(lockedBefore.begin() + 1, lockedBefore.end()));
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("解锁土地成功"); }, 5));
  GameHooks::GuideDoGuide = nullptr;
}

}  // namespace
