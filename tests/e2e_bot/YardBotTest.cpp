// The bot sells from the warehouse and upgrades the courtyard, all by taps: the warehouse from the
// world, its tabs against the server's store list, part of a crop sold, a dish sold at double after
// the video; the courtyard from the house, a facility bought with coins and one for free through the
// coin-shortage video; screen and server compared after every step.
#include "PlayerBot.h"
#include "engine/ui/TapTrigger.h"
#include "engine/ui/Toggle.h"
#include "game/panels/production/StoreSellPanel.h"
#include "game/panels/production/SubWarehouseObj.h"
#include "game/panels/production/WareHousePanel.h"
#include "game/panels/production/YardMangePanel.h"

namespace bot {
namespace {

class YardBot : public PlayerBot {
 protected:
  // A world object as the player taps it.
  void TapWorld(const eng::Ref<eng::TapTrigger>& trigger) {
    ASSERT_TRUE(trigger);
    TapAt(driver, ScreenPointOfWorld(trigger->Owner()), 2);
  }
  // Each cell of the warehouse's current tab against the stored counts, as "name x count".
  void ExpectTabMatchesServer(WareHousePanel* panel, bool crops) {
    SCOPED_TRACE(crops ? "crops tab" : "dishes tab");
    std::map<int, int64_t> want;
    const json items = Stored()["items"];
    for (auto& [id, n] : items.items())
      if ((std::stoi(id) / 10000 == 2) == crops && n.get<int64_t>() > 0) want[std::stoi(id)] = n.get<int64_t>();
    auto shown = [&] {
      std::map<int, int64_t> out;
      for (const auto& e : panel->CurrentList()) out[e.item_id] = e.iten_count;
      return out;
    };
    // The list follows the store list the game asks for after each sale.
    ASSERT_TRUE(RunUntil([&] { return shown() == want; }, 10)) << "stored: " << items.dump();
    EXPECT_EQ(panel->mCtrl->item_sv->Count(), static_cast<int>(want.size()));
    for (auto [i, cell] : panel->mCtrl->item_sv->VisibleCells()) {
      const StoreData& e = panel->CurrentList().at(static_cast<size_t>(i));
      const std::string text = cell->GetComponent<SubWarehouseObj>()->count_txt->GetText();
      EXPECT_TRUE(text.ends_with("x" + std::to_string(want[e.item_id]))) << text;
    }
  }
  SubWarehouseObj* CellOf(WareHousePanel* panel, int item) {
    for (auto [i, cell] : panel->mCtrl->item_sv->VisibleCells())
      if (panel->CurrentList().at(static_cast<size_t>(i)).item_id == item) return cell->GetComponent<SubWarehouseObj>();
    return nullptr;
  }
  // Every row of the courtyard against the stored facility levels.
  void ExpectRowsMatchServer(YardMangePanel* panel) {
    const json levels = Stored()["facilities"];
    static const char* const kNames[] = {"厨房", "小吃摊", "粮仓", "花园", "招牌"};
    EXPECT_TRUE(RunUntil(
        [&] {
          for (int f = 1; f <= 5; ++f) {
            const std::string want = kNames[f - 1] + std::to_string(levels[std::to_string(f)].get<int>()) + "级";
            if (panel->mCtrl->objList[f - 1]->title_txt->GetText() != want) return false;
          }
          return true;
        },
        10))
        << levels.dump();
  }
};

TEST_F(YardBot, SellsFromTheWarehouseAndUpgradesTheCourtyard) {
  ReachGameAndSkipTutorial();
  if (HasFatalFailure()) return;
  // What the fields and the kitchen brought in (none of it is what the first order asks for).
  Server().Call("/dev/grant", {{"uid", std::stoi(uid)}, {"items", {{"20002", 6}, {"20003", 3}, {"30001", 2}}}});

  // 1. The warehouse building opens the warehouse on its crops tab.
  TapWorld(World_()->warehouseTrig);
  auto* house = WaitShown<WareHousePanel>();
  ASSERT_NE(house, nullptr) << "the warehouse did not open";
  ExpectTabMatchesServer(house, true);
  Shot("warehouse_crops");

  // 2. Four of the six corn sold for coins.
  {
    json before = Stored();
    SubWarehouseObj* corn = CellOf(house, 20002);
    ASSERT_NE(corn, nullptr);
    ASSERT_TRUE(Tap(corn->sell_btn));
    auto* sell = WaitShown<StoreSellPanel>();
    ASSERT_NE(sell, nullptr) << "no sell panel";
    EXPECT_EQ(sell->mCtrl->sellNum_txt->GetText(), "6");
    ASSERT_TRUE(Tap(sell->mCtrl->sub_btn));
    ASSERT_TRUE(Tap(sell->mCtrl->sub_btn));
    EXPECT_EQ(sell->mCtrl->totalNum_txt->GetText(), "售价：320");
    Shot("sell_corn");
    ASSERT_TRUE(Tap(sell->mCtrl->sell_btn));
    ASSERT_TRUE(WaitClosed<StoreSellPanel>());
    ASSERT_TRUE(RunUntil([&] { return Held(Stored(), 20002) == 2; }, 10)) << "the sale was not stored";
    EXPECT_GE(Stored()["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>() + 320);
    ExpectTabMatchesServer(house, true);
    ExpectScreenMatchesServer("corn sold");
  }

  // 3. The dishes tab; the soup sold at double after the video.
  ASSERT_TRUE(Tap(house->mCtrl->product_tog));
  ASSERT_TRUE(RunUntil([&] { return house->itemType == WareHousePanel::kDishTab; }, 5));
  ExpectTabMatchesServer(house, false);
  Shot("warehouse_dishes");
  {
    json before = Stored();
    SubWarehouseObj* soup = CellOf(house, 30001);
    ASSERT_NE(soup, nullptr);
    ASSERT_TRUE(Tap(soup->sell_btn));
    auto* sell = WaitShown<StoreSellPanel>();
    ASSERT_NE(sell, nullptr);
    ASSERT_TRUE(Tap(sell->mCtrl->advSell_btn));
    ASSERT_TRUE(RunUntil([&] { return Held(Stored(), 30001) == 0; }, 15)) << "the double sale was not stored";
    const json after = Stored();
    EXPECT_GE(after["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>() + 2 * 2 * 300);
    EXPECT_GT(after["golden"].get<int64_t>(), before["golden"].get<int64_t>());
    ASSERT_TRUE(WaitClosed<StoreSellPanel>());
    ExpectTabMatchesServer(house, false);
    ExpectScreenMatchesServer("soup sold at double");
  }
  ASSERT_TRUE(Tap(house->mCtrl->close_btn));
  ASSERT_TRUE(WaitClosed<WareHousePanel>());

  // 4. The house opens the courtyard; the kitchen is bought up a level with the coins the sales brought.
  TapWorld(World_()->houseTrig);
  auto* yard = WaitShown<YardMangePanel>();
  ASSERT_NE(yard, nullptr) << "the courtyard did not open";
  ExpectRowsMatchServer(yard);
  Shot("courtyard");
  SubYardObj* kitchen = yard->mCtrl->objList[0].Get();
  ASSERT_EQ(kitchen->coin_txt->GetText(), "2000");
  {
    const json before = Stored();
    ASSERT_GE(before["copper_coin"].get<int64_t>(), 2000) << "the sales should pay for the kitchen";
    ASSERT_TRUE(Tap(kitchen->upgrade_btn));
    ASSERT_TRUE(RunUntil([&] { return Stored()["facilities"]["1"] == 2; }, 10)) << "the upgrade was not stored";
    EXPECT_LT(Stored()["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>());
    EXPECT_EQ(UIManager::Instance()->GetUI<CoinNotEnoughPanel>(), nullptr);
    ExpectRowsMatchServer(yard);
    EXPECT_EQ(kitchen->coin_txt->GetText(), "5000");
    ExpectScreenMatchesServer("kitchen bought up");
  }

  // 5. The next level is beyond the coins: the shortage panel's video upgrades it for free.
  {
    ASSERT_TRUE(Tap(kitchen->upgrade_btn));
    auto* shortage = WaitShown<CoinNotEnoughPanel>();
    ASSERT_NE(shortage, nullptr) << "no coin-shortage offer";
    EXPECT_EQ(shortage->mCtrl->gap_txt->GetText(),
              "还差" + std::to_string(5000 - GameManager::Instance()->UserData->copper_coin));
    Shot("coin_shortage");
    const json before = Stored();
    ASSERT_TRUE(Tap(shortage->mCtrl->confirm_btn));
    ASSERT_TRUE(RunUntil([&] { return Stored()["facilities"]["1"] == 3; }, 15)) << "the free upgrade was not stored";
    EXPECT_GE(Stored()["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>());
    ASSERT_TRUE(WaitClosed<CoinNotEnoughPanel>());
    ExpectRowsMatchServer(yard);
    ExpectScreenMatchesServer("kitchen upgraded for free");
    Shot("courtyard_upgraded");
  }
  ASSERT_TRUE(Tap(yard->mCtrl->close_btn));
  ASSERT_TRUE(WaitClosed<YardMangePanel>());

  // 6. The stall and the main panel's courtyard button lead there too.
  TapWorld(World_()->shopTrig);
  ASSERT_NE(WaitShown<YardMangePanel>(), nullptr) << "the stall did not open the courtyard";
  ASSERT_TRUE(Tap(UIManager::Instance()->GetUI<YardMangePanel>()->mCtrl->close_btn));
  ASSERT_TRUE(WaitClosed<YardMangePanel>());
  Frames(30);
  ASSERT_TRUE(Tap(Panel()->mCtrl->yardmanage_btn));
  ASSERT_NE(WaitShown<YardMangePanel>(), nullptr) << "the courtyard button did not open the courtyard";
  ExpectRowsMatchServer(UIManager::Instance()->GetUI<YardMangePanel>());
}

}  // namespace
}  // namespace bot
