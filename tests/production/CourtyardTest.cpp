// Courtyard management in the running game: the facility rows as the courtyard state draws them,
// upgrades for coins and, when coins are short, for free through the coin-shortage video.
#include <sstream>

#include "GameWorld.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"
#include "game/core/launch/Launcher.h"
#include "game/panels/production/CoinNotEnoughPanel.h"
#include "game/panels/production/YardMangePanel.h"
#include "game/scene/npc/NPCManager.h"

namespace {

using nlohmann::json;

class Courtyard : public hstest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Customers pay coins; these tests count coins to the last one.
    NPCManager::Instance()->StopGenerateNPC();
  }

  // Opened by the player's finger on the main panel's courtyard button.
  YardMangePanel* OpenFromMainPanel() {
    auto* main = UIManager::Instance()->GetUI<MainPanel>();
    EXPECT_NE(main, nullptr);
    if (!main) return nullptr;
    EXPECT_TRUE(w.Tap(main->mCtrl->yardmanage_btn));
    YardMangePanel* p = w.WaitPanel<YardMangePanel>();
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<YardMangePanel>(); }));
    return p;
  }
  // Makes the player hold exactly `coins` on the server and in GameManager's record.
  bool HoldCoins(int coins) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int now = w.Player()["copper_coin"];
      w.Dev("POST", "/dev/grant", {{"uid", std::stoi(w.Uid())}, {"copper_coin", coins - now}});
      bool got = false;
      GameManager::Instance()->UpdateUserdata([&](const UserDataResponse&) { got = true; });
      if (w.RunUntil([&] { return got; }) && GameManager::Instance()->UserData->copper_coin == coins) return true;
    }
    return false;
  }
  int Level(int facility) { return w.Player()["facilities"][std::to_string(facility)]; }
  json LastEvent(const std::string& name) {
    std::istringstream lines(w.Events());
    json last;
    for (std::string line; std::getline(lines, line);) {
      json e = json::parse(line, nullptr, false);
      if (!e.is_discarded() && e.value("name", "") == name) last = e["properties"];
    }
    return last;
  }
  static CourtyardDataResponse State(std::initializer_list<std::pair<int, int>> rows) {
    CourtyardDataResponse r;
    for (auto [id, level] : rows) r.list.push_back({id, level});
    return r;
  }
};

TEST_F(Courtyard, RowsShowEachFacilityItsLevelAndTheNextLevelsPrice) {
  YardMangePanel* panel = OpenFromMainPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->mCtrl->objList.size(), 5u);
  // The new player's courtyard, as the server sent it at the start: five facilities at level 1.
  SubYardObj* kitchen = panel->mCtrl->objList[0].Get();
  EXPECT_EQ(kitchen->title_txt->GetText(), "厨房1级");
  EXPECT_EQ(kitchen->des_txt->GetText(), "厨房等级越高，能做的菜品越多");
  EXPECT_EQ(kitchen->coin_txt->GetText(), "2000");
  EXPECT_TRUE(kitchen->upgrade_btn->Owner()->ActiveSelf());

  struct Case {
    const char* what;
    CourtyardDataResponse state;
    std::vector<std::string> titles, prices;  // per row shown; the rest are hidden
  };
  const Case cases[] = {
      {"level 9 shows level 10's price, level 10 is at the top",
       State({{109, 9}, {210, 10}}),
       {"厨房9级", "小吃摊10级"},
       {"120000", "已满级"}},
      {"more than five facilities: the first five",
       State({{102, 2}, {203, 3}, {301, 1}, {405, 5}, {501, 1}, {101, 1}, {201, 1}}),
       {"厨房2级", "小吃摊3级", "粮仓1级", "花园5级", "招牌1级"},
       {"5000", "10000", "1600", "24000", "2000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventManager::SprotoBroadcastMessage(c.state);
    for (size_t i = 0; i < 5; ++i) {
      SubYardObj* row = panel->mCtrl->objList[i].Get();
      ASSERT_EQ(row->Owner()->ActiveSelf(), i < c.titles.size()) << "row " << i;
      if (i >= c.titles.size()) continue;
      EXPECT_EQ(row->title_txt->GetText(), c.titles[i]);
      EXPECT_EQ(row->coin_txt->GetText(), c.prices[i]);
      EXPECT_EQ(row->upgrade_btn->Owner()->ActiveSelf(), c.prices[i] != "已满级");
      // The grey badge takes the button's place at the top level only, also once a row was at the top.
      EXPECT_EQ(row->maxed_obj->ActiveSelf(), c.prices[i] == "已满级");
    }
  }
  UIManager::Instance()->CloseUI("YardMangePanel");
  EventManager::SprotoBroadcastMessage(State({{101, 1}}));  // closed: no longer listens
}

TEST_F(Courtyard, ExactlyThePriceBuysWithCoinsOneCoinLessOffersTheFreeUpgrade) {
  YardMangePanel* panel = OpenFromMainPanel();
  ASSERT_NE(panel, nullptr);
  SubYardObj* kitchen = panel->mCtrl->objList[0].Get();
  ASSERT_EQ(kitchen->coin_txt->GetText(), "2000");

  // Exactly the price: bought with coins, the row redraws from the reply.
  ASSERT_TRUE(HoldCoins(2000));
  ASSERT_TRUE(w.Tap(kitchen->upgrade_btn));
  ASSERT_TRUE(w.RunUntil([&] { return Level(1) == 2; }));
  EXPECT_EQ(w.Player()["copper_coin"], 0);
  EXPECT_EQ(UIManager::Instance()->GetUI<CoinNotEnoughPanel>(), nullptr);
  EXPECT_TRUE(w.RunUntil([&] { return kitchen->title_txt->GetText() == "厨房2级"; }));
  EXPECT_EQ(kitchen->coin_txt->GetText(), "5000");
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("升级成功"); }, 5));
  EXPECT_TRUE(w.RunUntil([&] { return LastEvent("courtyard_level_up_click").value("courtyard_level", 0) == 2; }, 5));
  EXPECT_EQ(LastEvent("courtyard_level_up_click"),
            (json{{"copper_add", 2000}, {"courtyard_id", 101}, {"courtyard_level", 2}}));
  EXPECT_EQ(json::parse(LastEvent("courtyard_no_money_click").value("lv_up_success", "{}")),
            (json{{"courtyard_id", 101}, {"courtyard_lv_up", 2}}));
  EXPECT_EQ(GameManager::Instance()->CoutyardInfo->list.at(0).sheshi_id, 102);

  // One coin short: the shortage panel, a gap of 1, nothing sent yet.
  ASSERT_TRUE(HoldCoins(4999));
  ASSERT_TRUE(w.Tap(kitchen->upgrade_btn));
  auto* shortage = w.WaitPanel<CoinNotEnoughPanel>();
  ASSERT_NE(shortage, nullptr);
  EXPECT_EQ(shortage->parameter.value, 5000);
  EXPECT_EQ(shortage->parameter.advId, 18);
  EXPECT_EQ(shortage->mCtrl->gap_txt->GetText(), "还差1");
  EXPECT_EQ(Level(1), 2);

  // The video upgrades for free; the coins stay.
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<CoinNotEnoughPanel>(); }));
  ASSERT_TRUE(w.Tap(shortage->mCtrl->confirm_btn));
  ASSERT_TRUE(w.RunUntil([&] { return Level(1) == 3; }, 15));
  EXPECT_EQ(w.Player()["copper_coin"], 4999);
  EXPECT_TRUE(w.WaitClosed("CoinNotEnoughPanel"));
  EXPECT_TRUE(w.RunUntil([&] { return kitchen->title_txt->GetText() == "厨房3级"; }));
  EXPECT_TRUE(w.RunUntil([&] { return LastEvent("courtyard_level_up_click").value("courtyard_level", 0) == 3; }, 5));
  EXPECT_EQ(LastEvent("courtyard_level_up_click").value("copper_add", -1), 0);

  // Closing shows the courtyard's interstitial.
  const size_t shown = w.EventCount("ad_show");
  ASSERT_TRUE(w.Tap(panel->mCtrl->close_btn));
  EXPECT_TRUE(w.WaitClosed("YardMangePanel"));
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("ad_show") > shown; }, 10));
  EXPECT_NE(w.Events().find("yard_close_insert"), std::string::npos);
}

TEST_F(Courtyard, ThePlainEditionOnlySaysCoinsAreShort) {
  YardMangePanel* panel = OpenFromMainPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(HoldCoins(1999));
  const bool plain = Launcher::Instance()->isWhitePack;
  Launcher::Instance()->isWhitePack = true;
  EXPECT_TRUE(w.Tap(panel->mCtrl->objList[0]->upgrade_btn));
  w.RunFrames(30);
  Launcher::Instance()->isWhitePack = plain;
  EXPECT_TRUE(w.TipShown("金币不足"));
  EXPECT_EQ(UIManager::Instance()->GetUI<CoinNotEnoughPanel>(), nullptr);
  EXPECT_EQ(Level(1), 1);
}

}  // namespace
