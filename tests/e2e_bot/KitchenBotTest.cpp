// A new player's kitchen: after the first harvests the bot opens the kitchen from its building, cooks a
// dish from its own corn, waits it out, collects it, meets a dish it lacks the ingredients for, speeds
// up a cooker and unlocks the second by video, and hands in an order that asks for a dish. Screen and
// server are compared after each step.
#include "PlayerBot.h"
#include "engine/ui/TapTrigger.h"
#include "game/panels/production/Cooker.h"
#include "game/panels/production/FoodAcceleratePanel.h"
#include "game/panels/production/KichenPanel.h"
#include "game/panels/production/NotEnoughPanel.h"
#include "game/panels/production/SubFoodListObj.h"
#include "game/panels/production/UnlockCookerPanel.h"

namespace {

using namespace bot;

constexpr int kCorn = 20002, kPotato = 20005, kSoup = 30001, kJuice = 30002;

class KitchenBot : public PlayerBot {
 protected:
  static json Cooker(const json& stored, int id) {
    for (const json& s : stored.value("slots", json::array()))
      if (s["id"] == id) return s;
    return json::object();
  }
  static std::string Look(::Cooker* c) {
    std::string out;
    if (c->unlock_obj->ActiveSelf()) out += "locked";
    if (c->unused_Obj->ActiveSelf()) out += "idle";
    if (c->completed_obj->ActiveSelf()) out += "done";
    if (c->cookProgress_sldr->Owner()->ActiveSelf()) out += "cooking";
    return out;
  }
  // The kitchen's slots agree with the server's cookers.
  void ExpectCookersMatchServer(KichenPanel* k, const std::string& step) {
    SCOPED_TRACE(step);
    std::string why;
    EXPECT_TRUE(RunUntil(
        [&] {
          const json stored = Stored();
          const int64_t now = ServerNowMs();
          for (size_t i = 0; i < k->mCtrl->cookerLst.size(); ++i) {
            ::Cooker* c = k->mCtrl->cookerLst[i].Get();
            const json s = Cooker(stored, c->cookerId);
            const std::string want = !s.value("unlocked", false)            ? "locked"
                                     : s.value("item", 0) == 0              ? "idle"
                                     : s.value("end_ms", int64_t{0}) <= now ? "done"
                                                                            : "cooking";
            // A slot may still count its last second down while the server calls it done.
            if (Look(c) != want && !(want == "done" && Look(c) == "cooking"))
              return (why = "slot " + std::to_string(i) + " shows " + Look(c) + ", server " + s.dump()), false;
          }
          return true;
        },
        10))
        << why;
  }
  // Collects the finished dish on slot `slot`; a collect that drew a surprise brings up its chest over
  // the kitchen, which the bot closes unopened as after a harvest.
  void Collect(KichenPanel* k, size_t slot, int dish, int64_t heldAfter) {
    const json before = Stored();
    ASSERT_TRUE(Tap(k->mCtrl->cookerLst[slot]->cooker_btn));
    ASSERT_TRUE(RunUntil([&] { return Held(Stored(), dish) == heldAfter; })) << "the collect was not stored";
    if (Stored().value("food_luck_times", 0) > before.value("food_luck_times", 0) && !Launcher::IsWhitePack()) {
      auto* chest = WaitShown<SurprisePanel>();
      ASSERT_NE(chest, nullptr) << "a drawn surprise showed no chest";
      SurpriseShown(chest);
    }
    ASSERT_TRUE(RunUntil([&] { return k->cookerBtnclick; })) << "the kitchen kept ignoring taps";
  }
  SubFoodListObj* DishCell(KichenPanel* k, int position) {
    for (auto [i, cell] : k->mCtrl->foodList_sv->VisibleCells())
      if (i + 1 == position) return cell->GetComponent<SubFoodListObj>();
    return nullptr;
  }
  // What the dish cell says the warehouse holds of its first ingredient agrees with the server.
  void ExpectWarehouseShown(KichenPanel* k, int position, const std::string& name, int item, int need) {
    EXPECT_TRUE(RunUntil([&] {
      SubFoodListObj* c = DishCell(k, position);
      return c && c->cost_txt->GetText().rfind(
                      "所需原料：" + name + std::to_string(Held(Stored(), item)) + "/" + std::to_string(need), 0) == 0;
    })) << "dish "
        << position;
  }
};

TEST_F(KitchenBot, CooksCollectsSpeedsUpUnlocksAndHandsInADishOrder) {
  if (HS_WHITE_PACK) GTEST_SKIP() << "the plain edition has no orders, videos or tutorial to play";
  ReachGameAndSkipTutorial();
  if (HasFatalFailure()) return;

  // 1. The first harvests: corn on two plots (the first order asks for wheat, so the corn stays).
  Sow(0, kCorn);
  Sow(1, kCorn);
  if (HasFatalFailure()) return;
  Server().AdvanceClock(3600);
  Harvest(0);
  Harvest(1);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Held(Stored(), kCorn), 4);
  ExpectScreenMatchesServer("harvested");

  // 2. The kitchen, from its building in the world.
  TapAt(driver, ScreenPointOfWorld(World_()->kitchenTrig->Owner()), 2);
  auto* k = WaitShown<KichenPanel>();
  ASSERT_NE(k, nullptr) << "the kitchen building opened nothing";
  ASSERT_TRUE(RunUntil([&] { return k->cookerListResponse && k->foodListResponse && k->storeListResponse; }));
  ExpectCookersMatchServer(k, "opened");
  ExpectWarehouseShown(k, 1, "玉米", kCorn, 2);
  Shot("kitchen");

  // 3. Corn soup from the harvested corn.
  ASSERT_TRUE(Tap(DishCell(k, 1)->make_btn));
  ASSERT_TRUE(RunUntil([&] { return Cooker(Stored(), 201).value("item", 0) == kSoup; })) << "not cooking";
  EXPECT_EQ(Held(Stored(), kCorn), 2);
  ExpectCookersMatchServer(k, "cooking");
  ExpectWarehouseShown(k, 1, "玉米", kCorn, 2);
  Shot("kitchen_cooking");

  // 4. The clock jumps past the cooking time; the slot's count-down ends and asks the server.
  Server().AdvanceClock(31);
  ASSERT_TRUE(RunUntil([&] { return Look(k->mCtrl->cookerLst[0].Get()) == "done"; }, 40, 0.25)) << "never done";
  Shot("kitchen_done");
  const json beforeCollect = Stored();
  Collect(k, 0, kSoup, 2);
  if (HasFatalFailure()) return;
  const json collected = Stored();
  EXPECT_GT(collected["copper_coin"].get<int64_t>(), beforeCollect["copper_coin"].get<int64_t>());
  EXPECT_GT(collected["reward"].get<int64_t>(), beforeCollect["reward"].get<int64_t>());
  ExpectScreenMatchesServer("collected");
  ExpectCookersMatchServer(k, "collected");

  // 5. Carrot juice without carrots: the shortfall panel, and the dish cooked by video anyway.
  ASSERT_TRUE(Tap(DishCell(k, 2)->make_btn));
  auto* shortfall = WaitShown<NotEnoughPanel>();
  ASSERT_NE(shortfall, nullptr) << "no shortfall panel";
  EXPECT_EQ(shortfall->mCtrl->titleText_txt->GetText(), "制作胡萝卜汁需要以下材料");
  EXPECT_EQ(shortfall->mCtrl->requireText_txt->GetText(), "胡萝卜 0/2");
  EXPECT_EQ(shortfall->mCtrl->btnText_txt->GetText(), "去种植");
  Shot("shortfall");
  ASSERT_TRUE(Tap(shortfall->mCtrl->makeNow_btn));
  ASSERT_TRUE(WaitClosed<NotEnoughPanel>()) << "the shortfall panel stayed open";
  ASSERT_TRUE(RunUntil([&] { return Cooker(Stored(), 201).value("item", 0) == kJuice; })) << "not cooking";
  ExpectCookersMatchServer(k, "juice cooking");

  // 6. Every cooker finished by video.
  ASSERT_TRUE(Tap(k->mCtrl->accelerate_btn));
  auto* speed = WaitShown<FoodAcceleratePanel>();
  ASSERT_NE(speed, nullptr) << "no speed-up offer";
  ASSERT_TRUE(RunUntil([&] { return speed->mCtrl->tips_txt->GetText() != "今日剩余--次"; }));
  const int left = GameManager::Instance()->UserData->kitchen_speed_up;
  EXPECT_EQ(speed->mCtrl->tips_txt->GetText(), "今日剩余" + std::to_string(left) + "次");
  Shot("kitchen_speed_up");
  ASSERT_TRUE(Tap(speed->mCtrl->confirm_btn));
  ASSERT_TRUE(WaitClosed<FoodAcceleratePanel>()) << "the speed-up offer stayed open";
  ASSERT_TRUE(RunUntil([&] { return Look(k->mCtrl->cookerLst[0].Get()) == "done"; })) << "not finished";
  EXPECT_TRUE(RunUntil([&] { return GameManager::Instance()->UserData->kitchen_speed_up == left - 1; }));
  ExpectCookersMatchServer(k, "sped up");
  Collect(k, 0, kJuice, 2);
  if (HasFatalFailure()) return;
  ExpectScreenMatchesServer("juice collected");

  // 7. The second cooker, unlocked by video.
  ASSERT_TRUE(Tap(k->mCtrl->cookerLst[1]->cooker_btn));
  auto* unlock = WaitShown<UnlockCookerPanel>();
  ASSERT_NE(unlock, nullptr) << "no unlock offer";
  Shot("cooker_unlock");
  ASSERT_TRUE(Tap(unlock->mCtrl->confirm_btn));
  ASSERT_TRUE(WaitClosed<UnlockCookerPanel>());
  ASSERT_TRUE(RunUntil([&] { return Cooker(Stored(), 202).value("unlocked", false); })) << "not unlocked";
  ExpectCookersMatchServer(k, "second cooker");
  Shot("kitchen_two_cookers");
  ASSERT_TRUE(Tap(k->mCtrl->close_btn));
  ASSERT_TRUE(WaitClosed<KichenPanel>());

  // 8. The first order that asks for a dish (soup and potatoes): the bot jumps to it and grows the
  // potatoes; the harvest hands it in with one of its soups.
  Server().Call("/dev/grant", {{"uid", std::stoi(uid)}, {"order_level", 5}});
  const int plot = 2;
  Sow(plot, kPotato);
  if (HasFatalFailure()) return;
  Server().AdvanceClock(3600);
  const json beforeOrder = Stored();
  ASSERT_EQ(beforeOrder["order_level"], 5);
  Harvest(plot);
  if (HasFatalFailure()) return;
  EXPECT_EQ(handedIn, 1) << "the dish order was not handed in";
  EXPECT_EQ(Held(Stored(), kSoup), 1);
  ExpectScreenMatchesServer("dish order");
}

}  // namespace
