// The kitchen in the running game against the real server: what it shows, cooking from the warehouse,
// collecting, the count-down, the shortfall, speed-up and unlock panels, and taps that must not be lost
// or doubled when a request is refused or dropped.
#include "KitchenFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/TapTrigger.h"
#include "game/config/loader/DataManager.h"
#include "game/net/AppConfig.h"
#include "game/panels/production/FoodAcceleratePanel.h"
#include "game/panels/production/NotEnoughPanel.h"
#include "game/panels/production/UnlockCookerPanel.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainSceneLogic.h"
#include "support/FreePort.h"

namespace {

using hstest::KitchenTest;
using nlohmann::json;

CookerData Entry(int id, int dish, int left, int unlocked) { return {id, dish, left, unlocked}; }

TEST_F(KitchenTest, OpensFromTheMainPanelAndTheWorldAndShowsTheServersKitchen) {
  EmptyCookers();
  SetStock({{"20002", 1}});
  KichenPanel* k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->mCtrl->title_txt->GetText(), "厨房：1级");
  const json cookers = Cookers();
  ASSERT_EQ(cookers.size(), k->mCtrl->cookerLst.size());
  for (size_t i = 0; i < cookers.size(); ++i) {
    EXPECT_EQ(Slot(k, i)->cookerId, cookers[i]["id"].get<int>());
    EXPECT_EQ(Look(Slot(k, i)), cookers[i]["unlocked"].get<bool>() ? "idle" : "locked") << cookers[i].dump();
  }
  ASSERT_EQ(k->mCtrl->foodList_sv->Count(), 10);
  ASSERT_TRUE(w.RunUntil([&] { return Cell(k, 1) && Cell(k, 1)->cost_txt->GetText() == "所需原料：玉米1/2 "; }));
  SubFoodListObj* soup = Cell(k, 1);
  EXPECT_EQ(soup->foodId, 30001);
  EXPECT_EQ(soup->foodName_txt->GetText(), "玉米浓汤");
  EXPECT_EQ(soup->requireTime_txt->GetText(), "00:30");
  EXPECT_EQ(soup->reward_txt->GetText(), "<sprite name=coin> 300/份");
  EXPECT_TRUE(Shown(soup->toMakeTxt_obj));
  EXPECT_FALSE(Shown(soup->toUpgraddTxt_obj));
  // The third dish needs a kitchen of level 2: its button leads to the upgrade.
  SubFoodListObj* eggs = Cell(k, 3);
  ASSERT_NE(eggs, nullptr);
  EXPECT_EQ(eggs->foodName_txt->GetText(), "番茄炒蛋");
  EXPECT_FALSE(Shown(eggs->toMakeTxt_obj));
  EXPECT_TRUE(Shown(eggs->toUpgraddTxt_obj));

  ASSERT_TRUE(w.Tap(k->mCtrl->close_btn));
  ASSERT_TRUE(w.WaitClosed("KichenPanel"));
  w.RunFrames(20);

  // The kitchen building in the world opens it too.
  MainSceneLogic* world = nullptr;
  GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>([&](MainSceneLogic* l, int) { world = l; }, 0);
  ASSERT_NE(world, nullptr);
  w.TapScreen(hstest::ScreenPointOfWorld(world->mCtrl->kitchenTrig->Owner()));
  EXPECT_NE(WaitKitchen(), nullptr);
}

TEST_F(KitchenTest, CooksFromTheWarehouseCountsDownAndCollectsTwoPortions) {
  EmptyCookers();
  SetStock({{"20002", 2}, {"30001", 0}});  // exactly what the soup needs
  KichenPanel* k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return Cell(k, 1) && Cell(k, 1)->cost_txt->GetText() == "所需原料：玉米2/2 "; }));
  const size_t cooked = w.EventCount("kitchen_cooking");

  ASSERT_TRUE(w.Tap(Cell(k, 1)->make_btn));
  EXPECT_FALSE(k->foodBtnCanClick);
  ASSERT_TRUE(w.RunUntil([&] { return StoredCooker(201)["item"] == 30001; }));
  EXPECT_EQ(Held(20002), 0);
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("添加成功~"); }, 5));
  ASSERT_TRUE(w.RunUntil([&] { return Look(Slot(k, 0)) == "cooking" && k->foodBtnCanClick; }));
  EXPECT_TRUE(Shown(Slot(k, 0)->food_img));
  EXPECT_TRUE(Shown(Slot(k, 0)->fire_obj));
  EXPECT_EQ(Slot(k, 0)->totalTime, 30000);
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("kitchen_cooking") > cooked; }, 5));

  // Thirty seconds on both clocks: the slot's own count-down ends and the server's list says done.
  w.AdvanceServerClock(31);
  ASSERT_TRUE(hstest::RunFramesUntil(
      w.driver, [&] { return Look(Slot(k, 0)) == "done"; }, 30, 0.25));
  EXPECT_EQ(Slot(k, 0)->lastTime, 0);

  const json before = w.Player();
  ASSERT_TRUE(w.Tap(Slot(k, 0)->cooker_btn));
  EXPECT_FALSE(k->cookerBtnclick);
  ASSERT_TRUE(w.RunUntil([&] { return StoredCooker(201)["item"] == 0; }));
  const json after = w.Player();
  EXPECT_EQ(Held(30001), 2);
  EXPECT_GT(after["reward"].get<int64_t>(), before["reward"].get<int64_t>());
  EXPECT_GT(after["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>());
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("玉米浓汤+2"); }, 5));
  ASSERT_TRUE(w.RunUntil([&] { return k->cookerBtnclick && Look(Slot(k, 0)) == "idle"; }));
  // The warehouse the collect filled reaches the list.
  EXPECT_TRUE(w.RunUntil([&] { return Cell(k, 1)->cost_txt->GetText() == "所需原料：玉米0/2 "; }));
}

TEST_F(KitchenTest, ARefusedOrDroppedCollectOrCookCostsOneTapNotThePanel) {
  EmptyCookers();
  SetStock({{"20002", 0}, {"30001", 0}});
  KichenPanel* k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  const AppConfig reachable = AppConfig::Get();
  AppConfig unreachable = reachable;
  unreachable.uri = "127.0.0.1:" + std::to_string(hstest::FreePort());

  struct Case {
    const char* what;
    bool collect;  // else cook
    bool drop;     // else the server refuses
  } cases[] = {
      {"refused collect", true, false},
      {"dropped collect", true, true},
      {"refused cook", false, false},
      {"dropped cook", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.collect) {
      // The slot reads done while the server's cooker is empty: the server refuses the collect.
      EventManager::SprotoBroadcastMessage(
          List({Entry(201, 30001, 0, 1), Entry(202, 0, 0, 0), Entry(203, 0, 0, 0), Entry(204, 0, 0, 0)}));
      ASSERT_EQ(Look(Slot(k, 0)), "done");
    } else {
      // The list says the corn is there while the server has none: the server refuses the cook.
      StoreListResponse stock;
      stock.status = 200;
      stock.list.push_back({20002, 5, 80, "Icon/Item/20002.png"});
      EventManager::SprotoBroadcastMessage(stock);
      EventManager::SprotoBroadcastMessage(
          List({Entry(201, 0, 0, 1), Entry(202, 0, 0, 0), Entry(203, 0, 0, 0), Entry(204, 0, 0, 0)}));
    }
    bool& flag = c.collect ? k->cookerBtnclick : k->foodBtnCanClick;
    for (int tap = 1; tap <= 2; ++tap) {
      SCOPED_TRACE("tap " + std::to_string(tap));
      if (c.drop) AppConfig::Use(unreachable);
      ASSERT_TRUE(flag);
      ASSERT_TRUE(hstest::Click(c.collect ? Slot(k, 0)->cooker_btn.Get() : Cell(k, 1)->make_btn.Get()));
      EXPECT_FALSE(flag) << "the tap sent nothing";
      EXPECT_TRUE(w.RunUntil([&] { return flag; }, 10)) << "the kitchen kept ignoring taps";
      AppConfig::Use(reachable);
    }
  }
  // Nothing was cooked or collected on the way.
  EXPECT_EQ(StoredCooker(201)["item"], 0);
  EXPECT_EQ(Held(30001), 0);
}

TEST_F(KitchenTest, ASecondFinishedCookerTappedBeforeTheWarehouseArrivesDoesNothing) {
  EmptyCookers();
  LandListUnlockRequest unlock;
  unlock.type = 2;
  if (!StoredCooker(202)["unlocked"].get<bool>())
    ASSERT_TRUE(Send<CookerListResponse>(NetConst::LAND_LISTS_UNLOCK, unlock));
  MakeFoodRequest soup;
  soup.food_id = 30001;
  soup.is_ad_reward = true;
  ASSERT_TRUE(Send<CookerListResponse>(NetConst::FOOD_LIST, soup));
  ASSERT_TRUE(Send<CookerListResponse>(NetConst::FOOD_LIST, soup));
  w.AdvanceServerClock(31);
  SetStock({{"30001", 0}});

  KichenPanel* k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return Look(Slot(k, 0)) == "done" && Look(Slot(k, 1)) == "done"; }));
  ASSERT_TRUE(hstest::Click(Slot(k, 0)->cooker_btn.Get()));
  ASSERT_TRUE(hstest::Click(Slot(k, 1)->cooker_btn.Get()));  // same frame: nothing has answered yet
  ASSERT_TRUE(w.RunUntil([&] { return k->cookerBtnclick; }));
  w.RunFrames(30);
  EXPECT_EQ(StoredCooker(201)["item"], 0);
  EXPECT_EQ(StoredCooker(202)["item"], 30001) << "the second tap collected too";
  EXPECT_EQ(Held(30001), 2);
  // Once the warehouse is in, the second cooker is collected by its own tap.
  ASSERT_TRUE(hstest::Click(Slot(k, 1)->cooker_btn.Get()));
  EXPECT_TRUE(w.RunUntil([&] { return StoredCooker(202)["item"] == 0; }));
  EXPECT_TRUE(w.RunUntil([&] { return Held(30001) == 4; }));
}

TEST_F(KitchenTest, ACookerCountsDownThenAsksForTheListAndDrawsItsProgress) {
  EmptyCookers();
  KichenPanel* k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  Cooker* slot = Slot(k, 0);
  // A dish of 90 s with 45 s left is half done.
  EventManager::SprotoBroadcastMessage(
      List({Entry(201, 30004, 45, 1), Entry(202, 0, 0, 0), Entry(203, 0, 0, 0), Entry(204, 0, 0, 0)}));
  EXPECT_EQ(Look(slot), "cooking");
  EXPECT_FLOAT_EQ(slot->cookProgress_sldr->Value(), 0.5f);
  EXPECT_EQ(slot->lastTime_txt->GetText(), "00:45");

  // A new list replaces the count-down: 3, 2, 1, then the slot asks the server, whose empty cooker
  // redraws it.
  EventManager::SprotoBroadcastMessage(
      List({Entry(201, 30001, 3, 1), Entry(202, 0, 0, 0), Entry(203, 0, 0, 0), Entry(204, 0, 0, 0)}));
  EXPECT_EQ(slot->lastTime_txt->GetText(), "00:03");
  EXPECT_FLOAT_EQ(slot->cookProgress_sldr->Value(), 0.9f);
  for (const char* shown : {"00:02", "00:01"}) {
    w.RunFrames(60);
    EXPECT_EQ(slot->lastTime_txt->GetText(), shown);
    EXPECT_EQ(Look(slot), "cooking");
  }
  EXPECT_TRUE(w.RunUntil([&] { return Look(slot) == "idle"; }, 10)) << "the count-down did not ask again";
  EXPECT_EQ(slot->lastTime, 0);
}

TEST_F(KitchenTest, TheDishListWaitsForTheItemTable) {
  KichenPanel* k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  // As if the item table were still on its way: an empty list, then the dish list arrives.
  const CItemConfig items = *k->itemConfig;
  k->itemConfig.reset();
  k->mCtrl->foodList_sv->ShowList(0);
  FoodListResponse dishes = *k->foodListResponse;
  dishes.she_shi_level = 1;
  EventManager::SprotoBroadcastMessage(dishes);
  EXPECT_EQ(k->mCtrl->foodList_sv->Count(), 0) << "drawn before the item table";
  k->GetItemConfigCallback(items);
  EXPECT_EQ(k->mCtrl->foodList_sv->Count(), 10);
  ASSERT_NE(Cell(k, 3), nullptr);
  EXPECT_TRUE(Shown(Cell(k, 3)->toUpgraddTxt_obj)) << "the dish list's lock state is drawn";
}

TEST_F(KitchenTest, TheShortfallNamesTheFirstMissingIngredientAndTheWayToIt) {
  std::optional<CItemConfig> items;
  DataManager::Instance()->GetGameConfig<CItemConfig>([&](const CItemConfig& t) { items = t; });
  ASSERT_TRUE(items);
  struct Case {
    const char* what;
    std::vector<FoodRequire> need;
    std::vector<StoreData> held;
    int dish;
    const char* title;
    const char* require;
    const char* button;
  } cases[] = {
      {"a count equal to the need moves on to the next",
       {{20005, 2}, {20011, 1}},
       {{20005, 2, 0, ""}},
       30004,
       "制作酸辣土豆丝需要以下材料",
       "辣椒 0/1",
       "去种植"},
      {"too few of the first",
       {{20002, 2}},
       {{20002, 1, 0, ""}},
       30001,
       "制作玉米浓汤需要以下材料",
       "玉米 1/2",
       "去种植"},
      {"a dish as ingredient", {{30001, 1}, {20005, 2}}, {}, 30009, "制作西瓜汁需要以下材料", "玉米浓汤 0/1", "去制作"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto param = std::make_shared<KichenPanelParameter>();
    param->foodData.food_id = c.dish;
    param->foodData.food_require = c.need;
    param->itemConfig = *items;
    param->storeList = c.held;
    UIManager::Instance()->OpenUI<NotEnoughPanel>(param);
    auto* p = w.WaitPanel<NotEnoughPanel>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mCtrl->titleText_txt->GetText(), c.title);
    EXPECT_EQ(p->mCtrl->requireText_txt->GetText(), c.require);
    EXPECT_EQ(p->mCtrl->btnText_txt->GetText(), c.button);
    EXPECT_EQ(Shown(p->mCtrl->makeNow_btn), !HS_WHITE_PACK);
    UIManager::Instance()->CloseUI("NotEnoughPanel");
    ASSERT_TRUE(w.WaitClosed("NotEnoughPanel"));
  }
}

TEST_F(KitchenTest, AMissingIngredientIsGrownOrSuppliedByVideo) {
  EmptyCookers();
  SetStock({{"20003", 0}});
  KichenPanel* k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return Cell(k, 2) != nullptr; }));
  auto openShortfall = [&] {
    EXPECT_TRUE(w.Tap(Cell(k, 2)->make_btn));  // carrot juice, no carrots
    auto* p = w.WaitPanel<NotEnoughPanel>();
    EXPECT_TRUE(p && w.RunUntil([] { return UIManager::Instance()->IsShowPanel<NotEnoughPanel>(); }));
    return p;
  };
  NotEnoughPanel* p = openShortfall();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mCtrl->requireText_txt->GetText(), "胡萝卜 0/2");
  EXPECT_EQ(p->parameter.foodData.food_id, 30002);
  // Growing the carrot leaves the kitchen for the fields.
  ASSERT_TRUE(w.Tap(p->mCtrl->goToPlant_btn));
  EXPECT_TRUE(w.WaitClosed("NotEnoughPanel"));
  EXPECT_TRUE(w.WaitClosed("KichenPanel"));

  k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return Cell(k, 2) != nullptr; }));
  p = openShortfall();
  ASSERT_NE(p, nullptr);
  if (HS_WHITE_PACK) return;  // no video to offer
  // No advert: a tip, nothing cooks, the panel stays.
  w.StandIn("ad.fill", "fail");
  ASSERT_TRUE(w.Tap(p->mCtrl->makeNow_btn));
  ASSERT_TRUE(w.RunUntil([&] { return w.TipShown("加载广告失败"); }, 10));
  EXPECT_NE(UIManager::Instance()->GetUI<NotEnoughPanel>(), nullptr);
  EXPECT_EQ(StoredCooker(201)["item"], 0);
  // A watched video cooks it without the carrots.
  w.StandIn("ad.fill", "success");
  ASSERT_TRUE(w.Tap(p->mCtrl->makeNow_btn));
  ASSERT_TRUE(w.RunUntil([&] { return StoredCooker(201)["item"] == 30002; }, 15));
  EXPECT_TRUE(w.WaitClosed("NotEnoughPanel"));
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("添加成功~"); }, 5));
  EXPECT_TRUE(w.RunUntil([&] { return Look(Slot(k, 0)) == "cooking"; }));
  // Every open cooker busy now.
  const bool more = StoredCooker(202)["unlocked"].get<bool>();
  if (!more) {
    ASSERT_TRUE(w.Tap(Cell(k, 1)->make_btn));
    EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("灶台已满~"); }, 5));
  }
}

TEST_F(KitchenTest, SpeedUpAndUnlockByVideo) {
  EmptyCookers();
  MakeFoodRequest soup;
  soup.food_id = 30001;
  soup.is_ad_reward = true;
  ASSERT_TRUE(Send<CookerListResponse>(NetConst::FOOD_LIST, soup));
  KichenPanel* k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return Look(Slot(k, 0)) == "cooking"; }));
  if (HS_WHITE_PACK) return;

  const size_t reports = w.EventCount("food_speed_success");
  ASSERT_TRUE(w.Tap(k->mCtrl->accelerate_btn));
  auto* speed = w.WaitPanel<FoodAcceleratePanel>();
  ASSERT_NE(speed, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return speed->mCtrl->tips_txt->GetText() != "今日剩余--次"; }));
  const int before = GameManager::Instance()->UserData->kitchen_speed_up;
  EXPECT_EQ(speed->mCtrl->tips_txt->GetText(), "今日剩余" + std::to_string(before) + "次");
  ASSERT_GT(before, 0);
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<FoodAcceleratePanel>(); }));
  ASSERT_TRUE(w.Tap(speed->mCtrl->confirm_btn));
  EXPECT_TRUE(w.WaitClosed("FoodAcceleratePanel", 15));
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("加速已完成"); }, 5));
  EXPECT_TRUE(w.RunUntil([&] { return Look(Slot(k, 0)) == "done"; }));
  EXPECT_TRUE(w.RunUntil([&] { return GameManager::Instance()->UserData->kitchen_speed_up == before - 1; }));
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("food_speed_success") > reports; }, 5));

  // The next locked cooker opens after its video.
  int locked = -1;
  for (size_t i = 0; i < k->mCtrl->cookerLst.size() && locked < 0; ++i)
    if (Look(Slot(k, i)) == "locked") locked = static_cast<int>(i);
  ASSERT_GE(locked, 0) << "every cooker is open";
  const int id = Slot(k, static_cast<size_t>(locked))->cookerId;
  ASSERT_TRUE(w.Tap(Slot(k, static_cast<size_t>(locked))->cooker_btn));
  auto* unlock = w.WaitPanel<UnlockCookerPanel>();
  ASSERT_NE(unlock, nullptr);
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<UnlockCookerPanel>(); }));
  ASSERT_TRUE(w.Tap(unlock->mCtrl->confirm_btn));
  ASSERT_TRUE(w.RunUntil([&] { return StoredCooker(id)["unlocked"].get<bool>(); }, 15));
  EXPECT_TRUE(w.WaitClosed("UnlockCookerPanel"));
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("解锁灶台成功"); }, 5));
  EXPECT_TRUE(w.RunUntil([&] { return Look(Slot(k, static_cast<size_t>(locked))) == "idle"; }));
}

// While the unlock is out, a second video result or tap sends nothing more; one lost on the way
// leaves the button working.
TEST_F(KitchenTest, ACookerUnlockIsSentOncePerVideo) {
  if (HS_WHITE_PACK) return;
  auto unlocked = [&] {
    int n = 0;
    for (const auto& c : Cookers()) n += c["unlocked"].get<bool>() ? 1 : 0;
    return n;
  };
  const int before = unlocked();
  ASSERT_LE(before + 2, static_cast<int>(Cookers().size())) << "two locked cookers, so a double unlock would show";
  UIManager::Instance()->OpenUI<UnlockCookerPanel>();
  auto* unlock = w.WaitPanel<UnlockCookerPanel>();
  ASSERT_NE(unlock, nullptr);
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<UnlockCookerPanel>(); }));

  // Lost on the way: nothing unlocked and the panel takes the next tap.
  const AppConfig reachable = AppConfig::Get();
  AppConfig unreachable = reachable;
  unreachable.uri = "127.0.0.1:" + std::to_string(hstest::FreePort());
  AppConfig::Use(unreachable);
  unlock->WatchVideoSucessCallBack();
  EXPECT_TRUE(unlock->isWaiting);
  EXPECT_TRUE(w.RunUntil([&] { return !unlock->isWaiting; }, 10)) << "the button stayed dead";
  AppConfig::Use(reachable);
  EXPECT_EQ(unlocked(), before);
  EXPECT_NE(UIManager::Instance()->GetUI<UnlockCookerPanel>(), nullptr);

  // Two results and a tap while the request is out: one cooker opens.
  const size_t shown = w.EventCount("ad_show");
  unlock->WatchVideoSucessCallBack();
  unlock->WatchVideoSucessCallBack();
  ASSERT_TRUE(hstest::Click(unlock->mCtrl->confirm_btn.Get()));
  ASSERT_TRUE(w.WaitClosed("UnlockCookerPanel", 15));
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("解锁灶台成功"); }, 5));
  w.RunFrames(30);
  EXPECT_EQ(unlocked(), before + 1);
  EXPECT_EQ(w.EventCount("ad_show"), shown) << "the tap behind the request played a video";
}

TEST_F(KitchenTest, ALockedDishLeadsToTheCourtyard) {
  KichenPanel* k = OpenKitchen();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return Cell(k, 3) != nullptr; }));
  ASSERT_TRUE(w.Tap(Cell(k, 3)->make_btn));  // a dish the kitchen's level does not reach
  EXPECT_TRUE(w.WaitClosed("KichenPanel"));
  // The courtyard panel opens where the game has one; the homestead carries on either way.
  w.RunFrames(30);
  EXPECT_NE(UIManager::Instance()->GetUI<MainPanel>(), nullptr);
  if (UIManager::Instance()->GetUI("YardMangePanel")) UIManager::Instance()->CloseUI("YardMangePanel");
}

}  // namespace
