// A player walks through every endpoint over real HTTPS; answers and the stored state are checked.
#include <gtest/gtest.h>

#include "TestServer.h"
#include "server/GameData.h"

namespace {
using hstest::json;
using hstest::Reply;

// Plays the game through its HTTPS endpoints as player 4242, and compares the answers with the
// player found in the store afterwards. Ok and ExpectRefused separate the two outcomes of a
// request, and both expect HTTP 200, because a refusal by the game rules is a normal answer with
// another status inside. Seed writes state straight into the store where playing up to it would
// take too long, and Advance moves the game clock instead of waiting. The steps of a test build on
// each other, so their order matters: most balances follow from the requests before them.
class EndToEnd : public ::testing::Test {
 protected:
  hstest::TestServer server;
  std::unique_ptr<hstest::Client> me = server.NewClient();

  void SetUp() override { ASSERT_EQ(me->Login(4242).Status(), 200); }

  json Ok(const Reply& r) {
    EXPECT_EQ(r.http, 200) << r.body.dump();
    EXPECT_EQ(r.Status(), 200) << r.body.dump();
    // The checks above do not stop the test, so a failed request hands back an empty object for
    // the lines that follow.
    return r.Status() == 200 ? r.Data() : json::object();
  }
  // A refusal is an answered request with a non-200 status and a message for the player.
  void ExpectRefused(const Reply& r) {
    EXPECT_EQ(r.http, 200) << r.body.dump();
    EXPECT_NE(r.Status(), 200) << r.body.dump();
    // A missing message counts as an empty one and fails here.
    EXPECT_FALSE(r.body.value("message", "").empty());
  }
  // Loads, changes and saves the player in one transaction. The player must exist already, which
  // the login in SetUp ensures.
  void Seed(const std::function<void(hsrv::Player&)>& change) {
    server.Impl().PlayerStore().Transact(true, [&](hsrv::StoreTx& tx) {
      auto p = tx.LoadPlayer(me->uid);
      change(*p);
      tx.SavePlayer(*p);
    });
  }
  static json Slot(const json& list, int id) {
    for (auto& s : list)
      if (s["shouhuo_id"] == id) return s;
    // A slot that is not in the list comes back as null, whose fields equal none of the expected
    // numbers.
    return json();
  }
  // Type 1 asks for the plots; type 2 asks the same endpoint for the cookers.
  json Plots() { return Ok(me->Post("/operate/land/land_lists", {{"type", 1}}))["list"]; }
};

TEST_F(EndToEnd, LoginCreatesTheStartingHomestead) {
  hsrv::Player p = server.Stored(4242);
  EXPECT_EQ(p.copperCoin, 500);
  EXPECT_EQ(p.plots.size(), 6u);
  EXPECT_EQ(p.cookers.size(), 4u);
  EXPECT_EQ(p.crops.size(), 5u);
  EXPECT_EQ(p.nickname, "玩家4242");
  EXPECT_EQ(me->token.size(), 64u);

  json user = Ok(me->Get("/operate/wechat_user"));
  EXPECT_EQ(user["uid"], 4242);
  EXPECT_EQ(user["copper_coin"], 500);
  EXPECT_EQ(user["land_speed_up"], 10);
  EXPECT_EQ(user["kitchen_speed_up"], 10);

  json plots = Plots();
  ASSERT_EQ(plots.size(), 6u);
  // Plots 103 and 104 lie on either side of the border between open and locked; 201 and 202 do the
  // same for the cookers.
  EXPECT_EQ(Slot(plots, 103)["crop_unlock"], 1);
  EXPECT_EQ(Slot(plots, 104)["crop_unlock"], 0);
  json cookers = Ok(me->Post("/operate/land/land_lists", {{"type", 2}}))["list"];
  ASSERT_EQ(cookers.size(), 4u);
  EXPECT_EQ(Slot(cookers, 201)["crop_unlock"], 1);
  EXPECT_EQ(Slot(cookers, 202)["crop_unlock"], 0);

  json tutorial = Ok(me->Get("/operate/user_guide_record"));
  EXPECT_EQ(tutorial["is_guided"], false);
  EXPECT_EQ(tutorial["start_id"], 0);

  // A second login keeps the homestead and hands out a new session.
  std::string first = me->token;
  ASSERT_EQ(me->Login(4242).Status(), 200);
  EXPECT_NE(me->token, first);
  EXPECT_EQ(server.Stored(4242).copperCoin, 500);
  // Sessions on other devices stay valid up to five; the oldest goes first.
  auto oldest = server.NewClient();
  oldest->uid = 4242;
  oldest->token = first;
  EXPECT_EQ(oldest->Get("/operate/wechat_user").Status(), 200);
  // The first two logins plus these four make six sessions. Five are allowed, so the very first
  // one drops out while the second, held by this client, still works.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(server.NewClient()->Login(4242).Status(), 200);
  EXPECT_EQ(oldest->Get("/operate/wechat_user").http, 401);
  EXPECT_EQ(me->Get("/operate/wechat_user").Status(), 200);
}

TEST_F(EndToEnd, ConfigurationTablesAreServedByName) {
  json crops = Ok(me->Post("/api/backend/game_config_messages/gain_rules", {{"table_name", "CropConfig"}}));
  // The answer carries the table under its own name.
  ASSERT_TRUE(crops.contains("CropConfig"));
  EXPECT_EQ(crops["CropConfig"].size(), 12u);
  json ads = Ok(me->Post("/api/backend/game_config_messages/gain_rules", {{"table_name", "AdvertConfig"}}));
  EXPECT_EQ(ads["AdvertConfig"].size(), 22u);
  ExpectRefused(me->Post("/api/backend/game_config_messages/gain_rules", {{"table_name", "NoSuchConfig"}}));
}

TEST_F(EndToEnd, PlantSpeedUpHarvestHandInAndSell) {
  json plots = Ok(me->Post("/operate/crops", {{"crop_id", 20001}, {"land_id", 101}}))["list"];
  EXPECT_EQ(Slot(plots, 101)["crop_id"], 20001);
  EXPECT_EQ(Slot(plots, 101)["end_time"], 10);                                        // wheat: 10 s at order level 1
  // Each of these calls breaks one rule: the crop and the plot are otherwise available, so the
  // refusal can have no other cause.
  ExpectRefused(me->Post("/operate/crops", {{"crop_id", 20002}, {"land_id", 101}}));  // taken
  ExpectRefused(me->Post("/operate/crops", {{"crop_id", 20006}, {"land_id", 102}}));  // crop locked
  ExpectRefused(me->Post("/operate/crops", {{"crop_id", 20001}, {"land_id", 104}}));  // plot locked
  ExpectRefused(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 1}, {"shouhuo_id", 101}}));  // not ripe

  // A second plot is planted so that a single speed-up can be seen to finish the whole field.
  Ok(me->Post("/operate/crops", {{"crop_id", 20002}, {"land_id", 102}}));
  json sped = Ok(me->Post("/operate/land/speed_up", {{"type", 1}}));
  EXPECT_GT(sped["golden"].get<int>(), 0);
  EXPECT_EQ(Slot(sped["list"], 101)["end_time"], 0);
  EXPECT_EQ(Slot(sped["list"], 102)["end_time"], 0);
  // Two plots were finished, but the counter drops by one, from 10 to 9, because it counts
  // speed-ups and not plots.
  EXPECT_EQ(Ok(me->Get("/operate/wechat_user"))["land_speed_up"], 9);
  ExpectRefused(me->Post("/operate/land/speed_up", {{"type", 1}}));  // nothing growing any more

  json harvest = Ok(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 1}, {"shouhuo_id", 102}}));
  EXPECT_GT(harvest["reward"].get<int>(), 0);
  // One corn sells for 80 further down, so half its value is 40.
  EXPECT_EQ(harvest["copper_coin"], 40);  // half the value of a corn
  EXPECT_EQ(Slot(harvest["list"], 102)["crop_id"], 0);
  Ok(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 1}, {"shouhuo_id", 101}}));
  hsrv::Player p = server.Stored(4242);
  // One harvest yields two pieces, which is what the first order asks for.
  EXPECT_EQ(p.items[20001], 2);
  EXPECT_EQ(p.items[20002], 2);
  // The first stored plot is the one the endpoints call 101; item 0 means that it is empty.
  EXPECT_EQ(p.plots[0].item, 0);

  json order = Ok(me->Get("/operate/order"));
  EXPECT_EQ(order["order_level"], 1);
  EXPECT_EQ(order["reward"], 3000);
  ASSERT_EQ(order["list"].size(), 1u);
  EXPECT_EQ(order["list"][0]["crop_id"], 20001);
  EXPECT_EQ(order["list"][0]["crop_count"], 2);
  EXPECT_EQ(order["list"][0]["status"], true);
  // The harvests above paid into this balance too, so the order is measured as a difference.
  int64_t redBefore = server.Stored(4242).reward;
  EXPECT_EQ(Ok(me->Post("/operate/order", {{"order_id", 1}}))["reward"], 3000);
  ExpectRefused(me->Post("/operate/order", {{"order_id", 1}}));  // already handed in
  p = server.Stored(4242);
  EXPECT_EQ(p.orderLevel, 2);
  EXPECT_EQ(p.reward, redBefore + 3000);
  // An item that is used up leaves the map instead of staying there with a count of 0.
  EXPECT_EQ(p.items.count(20001), 0u);
  // The level is 2 by now, so order 3 is still ahead.
  ExpectRefused(me->Post("/operate/order", {{"order_id", 3}}));  // not the current level
  EXPECT_EQ(Ok(me->Get("/operate/order"))["list"][0]["crop_id"], 20002);

  json store = Ok(me->Get("/operate/stores"))["list"];
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(store[0]["item_id"], 20002);
  EXPECT_EQ(store[0]["iten_count"], 2);
  EXPECT_EQ(store[0]["item_icon"], "Icon/Item/20002.png");

  int64_t coins = server.Stored(4242).copperCoin;
  // Only two corn are in store. The sale is refused as a whole, not cut down to two.
  ExpectRefused(me->Post("/operate/stores/crops_sell", {{"crop_id", 20002}, {"count", 3}, {"type", 0}}));
  json sold = Ok(me->Post("/operate/stores/crops_sell", {{"crop_id", 20002}, {"count", 1}, {"type", 0}}));
  EXPECT_EQ(sold["copper_coin"], 80);
  EXPECT_EQ(sold["golden"], 0);
  EXPECT_EQ(sold["total_copper_coin"], coins + 80);
  // Type 1 is the double sale: 2 x 80 = 160 coins, with golden on top.
  json twice = Ok(me->Post("/operate/stores/crops_sell", {{"crop_id", 20002}, {"count", 1}, {"type", 1}}));
  EXPECT_EQ(twice["copper_coin"], 160);
  EXPECT_GT(twice["golden"].get<int>(), 0);
  EXPECT_TRUE(twice["list"].empty());
  p = server.Stored(4242);
  // The plain sale brought 80 and the double one 160, which makes 240.
  EXPECT_EQ(p.copperCoin, coins + 240);
  EXPECT_TRUE(p.items.empty());
  EXPECT_EQ(p.tasks[6].num, 2);  // two sales toward the daily task
}

TEST_F(EndToEnd, DoubleSalesHaveADailyCap) {
  // The limit is read from the server's rules, so the test follows when the number there changes.
  const int cap = server.Impl().Data().Rule("/video_limits/double_sales");
  ASSERT_GT(cap, 0);
  // Ten more than the limit, so that the refusal cannot come from an empty store. Those ten must
  // still be there afterwards.
  Seed([cap](hsrv::Player& p) { p.items[20001] = cap + 10; });
  const json doubleSale = {{"crop_id", 20001}, {"count", 1}, {"type", 1}};
  for (int i = 0; i < cap; ++i)
    EXPECT_GT(Ok(me->Post("/operate/stores/crops_sell", doubleSale))["golden"].get<int>(), 0);
  hsrv::Player before = server.Stored(4242);

  Reply past = me->Post("/operate/stores/crops_sell", doubleSale);
  EXPECT_EQ(past.http, 200);
  EXPECT_EQ(past.Status(), 4002) << past.body.dump();
  EXPECT_EQ(past.body.value("message", ""), "今日双倍售卖次数已用完");
  hsrv::Player after = server.Stored(4242);
  EXPECT_EQ(after.items[20001], 10);  // nothing taken, nothing paid
  EXPECT_EQ(after.golden, before.golden);
  EXPECT_EQ(after.copperCoin, before.copperCoin);

  // A plain sale is not capped; the next day opens the double sale again.
  EXPECT_EQ(Ok(me->Post("/operate/stores/crops_sell", {{"crop_id", 20001}, {"count", 1}, {"type", 0}}))["golden"], 0);
  // The argument is in seconds, so this is exactly one day.
  server.Advance(86400);
  EXPECT_GT(Ok(me->Post("/operate/stores/crops_sell", doubleSale))["golden"].get<int>(), 0);
  // The count starts again with the new day: just the sale above is in it.
  EXPECT_EQ(server.Stored(4242).doubleSales, 1);
}

TEST_F(EndToEnd, GrowthFollowsTheGameClock) {
  Ok(me->Post("/operate/crops", {{"crop_id", 20003}, {"land_id", 101}}));  // 60 s
  // One second short of ripe: 60 - 59 = 1 is still to go and the harvest is refused. At exactly 60
  // it is allowed.
  server.Advance(59);
  EXPECT_EQ(Slot(Plots(), 101)["end_time"], 1);
  ExpectRefused(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 1}, {"shouhuo_id", 101}}));
  server.Advance(1);
  EXPECT_EQ(Slot(Plots(), 101)["end_time"], 0);
  Ok(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 1}, {"shouhuo_id", 101}}));
  EXPECT_EQ(server.Stored(4242).items[20003], 2);
}

TEST_F(EndToEnd, KitchenCooksCollectsAndUnlocks) {
  // Three corn cover one soup of two but not a second, and 5000 coins cover the kitchen upgrade of
  // 2000 further down.
  Seed([](hsrv::Player& p) {
    p.items[20002] = 3;
    p.copperCoin = 5000;
  });
  json cookers = Ok(me->Post("/operate/foods", {{"food_id", 30001}, {"is_ad_reward", false}}))["list"];
  // The request names no cooker; the dish goes into the free one, which is 201 here.
  EXPECT_EQ(Slot(cookers, 201)["crop_id"], 30001);
  EXPECT_EQ(Slot(cookers, 201)["end_time"], 30);
  EXPECT_EQ(server.Stored(4242).items[20002], 1);  // two corn went into the soup
  // An advert supplies ingredients, not space: 201 is in use and the other cookers are locked.
  ExpectRefused(me->Post("/operate/foods", {{"food_id", 30001}, {"is_ad_reward", true}}));  // no free cooker

  // This request names no slot either; it opens the next locked one.
  json unlocked = Ok(me->Post("/operate/land", {{"type", 2}}));
  EXPECT_EQ(Slot(unlocked["list"], 202)["crop_unlock"], 1);
  EXPECT_GT(unlocked["golden"].get<int>(), 0);
  ExpectRefused(me->Post("/operate/foods", {{"food_id", 30002}, {"is_ad_reward", false}}));  // no carrots
  Ok(me->Post("/operate/foods", {{"food_id", 30002}, {"is_ad_reward", true}}));              // the advert supplies them
  ExpectRefused(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 2}, {"shouhuo_id", 201}}));  // not done

  json sped = Ok(me->Post("/operate/land/speed_up", {{"type", 2}}));
  EXPECT_EQ(Slot(sped["list"], 201)["end_time"], 0);
  EXPECT_EQ(Ok(me->Get("/operate/wechat_user"))["kitchen_speed_up"], 9);
  json collected = Ok(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 2}, {"shouhuo_id", 201}}));
  EXPECT_EQ(Slot(collected["list"], 201)["crop_id"], 0);
  EXPECT_GT(collected["reward"].get<int>(), 0);
  EXPECT_EQ(server.Stored(4242).items[30001], 2);

  json foods = Ok(me->Get("/operate/foods"));
  EXPECT_EQ(foods["she_shi_level"], 1);
  ASSERT_EQ(foods["list"].size(), 10u);
  EXPECT_EQ(foods["list"][0]["food_id"], 30001);
  // The dish list gives the time in milliseconds, while end_time in the slot list is in seconds:
  // 30000 here is the 30 above.
  EXPECT_EQ(foods["list"][0]["spend_time"], 30000);
  EXPECT_EQ(foods["list"][2]["is_unlock"], false);
  ExpectRefused(me->Post("/operate/foods", {{"food_id", 30003}, {"is_ad_reward", true}}));  // kitchen too low

  // Upgrading the kitchen for coins unlocks the next dishes.
  json yard = Ok(me->Post("/operate/courtyards", {{"she_shi_id", 101}, {"is_free", false}}));
  // Row ids are the facility number times 100 plus the level, so level 1 of the first facility is
  // 101 and level 2 is 102.
  EXPECT_EQ(yard["list"][0]["sheshi_id"], 102);
  EXPECT_EQ(yard["list"][0]["sheshi_level"], 2);
  // Collecting the soup paid coins as well, so they are added to the 5000 - 2000 that the upgrade
  // leaves.
  EXPECT_EQ(server.Stored(4242).copperCoin, 5000 - 2000 + collected["copper_coin"].get<int>());
  // The request names the level it upgrades from, so sending it again cannot pay for a second
  // upgrade by mistake.
  ExpectRefused(me->Post("/operate/courtyards", {{"she_shi_id", 101}, {"is_free", false}}));  // stale level row
  EXPECT_EQ(Ok(me->Get("/operate/foods"))["list"][2]["is_unlock"], true);
  EXPECT_EQ(Ok(me->Get("/operate/courtyards"))["list"].size(), 5u);
}

TEST_F(EndToEnd, KitchenSlotsComeInOrderAndSpeedUpsStopAtTheDailyLimit) {
  json cookers = Ok(me->Post("/operate/land/land_lists", {{"type", 2}}))["list"];
  ASSERT_EQ(cookers.size(), 4u);
  for (size_t i = 0; i < cookers.size(); ++i) EXPECT_EQ(cookers[i]["shouhuo_id"], 201 + int(i));
  // The first cooker is open from the start, so three requests open the remaining ones.
  for (int i = 0; i < 3; ++i) Ok(me->Post("/operate/land", {{"type", 2}}));
  ExpectRefused(me->Post("/operate/land", {{"type", 2}}));           // every cooker is open
  ExpectRefused(me->Post("/operate/land/speed_up", {{"type", 2}}));  // nothing cooking: the counter stays
  EXPECT_EQ(Ok(me->Get("/operate/wechat_user"))["kitchen_speed_up"], 10);

  // Each round cooks, finishes and collects, which empties cooker 201 for the next dish. The
  // advert supplies the ingredients, so no stock is needed.
  for (int i = 0; i < 10; ++i) {
    Ok(me->Post("/operate/foods", {{"food_id", 30001}, {"is_ad_reward", true}}));
    json sped = Ok(me->Post("/operate/land/speed_up", {{"type", 2}}));
    EXPECT_EQ(Slot(sped["list"], 201)["end_time"], 0);
    Ok(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 2}, {"shouhuo_id", 201}}));
  }
  EXPECT_EQ(Ok(me->Get("/operate/wechat_user"))["kitchen_speed_up"], 0);
  Ok(me->Post("/operate/foods", {{"food_id", 30001}, {"is_ad_reward", true}}));
  // A dish is cooking this time, so the daily limit is the one reason left for the refusal.
  Reply limit = me->Post("/operate/land/speed_up", {{"type", 2}});
  ExpectRefused(limit);
  EXPECT_EQ(limit.body.value("message", ""), "今日加速已达上限");
  // Ten collects of two make 20; the eleventh dish is still in the cooker.
  EXPECT_EQ(server.Stored(4242).items[30001], 20);  // two portions a collect
  // The plots keep their own counter.
  EXPECT_EQ(Ok(me->Get("/operate/wechat_user"))["land_speed_up"], 10);
}

TEST_F(EndToEnd, CourtyardUpgradesStopAtLevelTenAndNeedCoins) {
  // One level below the top and without coins, so that the price and the level limit can be tested
  // separately.
  Seed([](hsrv::Player& p) {
    p.copperCoin = 0;
    p.facilities[2] = 9;
  });
  ExpectRefused(me->Post("/operate/courtyards", {{"she_shi_id", 209}, {"is_free", false}}));  // 0 coins
  // The free upgrade goes through with 0 coins and takes row 209 to 210.
  json yard = Ok(me->Post("/operate/courtyards", {{"she_shi_id", 209}, {"is_free", true}}));
  EXPECT_EQ(yard["list"][1]["sheshi_id"], 210);
  EXPECT_GT(yard["golden"].get<int>(), 0);
  ExpectRefused(me->Post("/operate/courtyards", {{"she_shi_id", 210}, {"is_free", true}}));  // top level
  EXPECT_EQ(server.Stored(4242).facilities[2], 10);
}

TEST_F(EndToEnd, CropsAndPlotsUnlock) {
  json crops = Ok(me->Get("/operate/crops/crop_lists"))["list"];
  ASSERT_EQ(crops.size(), 12u);
  // The crops come in id order: index 4 is 20005, the last one open at the start, and index 5 is
  // 20006.
  EXPECT_EQ(crops[4]["crop_unlock"], 1);
  EXPECT_EQ(crops[5]["crop_unlock"], 0);
  EXPECT_EQ(crops[5]["crop_cost"], 10000);  // five unlocked: 5 x 10000 - 40000
  ExpectRefused(me->Post("/operate/crops/unlock_crop", {{"crop_id", 20006}, {"is_free", false}}));  // 500 coins
  json free = Ok(me->Post("/operate/crops/unlock_crop", {{"crop_id", 20006}, {"is_free", true}}));
  EXPECT_EQ(free["list"][5]["crop_unlock"], 1);
  EXPECT_GT(free["golden"].get<int>(), 0);
  // Six are open now, so the next one costs 6 x 10000 - 40000 = 20000.
  EXPECT_EQ(free["list"][6]["crop_cost"], 20000);
  Seed([](hsrv::Player& p) { p.copperCoin = 25000; });
  // 20009 is opened while 20007 and 20008 are still locked. The price depends on how many crops
  // are open and not on which one is chosen: 25000 - 20000 = 5000 remain.
  Ok(me->Post("/operate/crops/unlock_crop", {{"crop_id", 20009}, {"is_free", false}}));
  ExpectRefused(me->Post("/operate/crops/unlock_crop", {{"crop_id", 20009}, {"is_free", true}}));  // already open
  EXPECT_EQ(server.Stored(4242).copperCoin, 5000);
  EXPECT_EQ(server.Stored(4242).crops.count(20009), 1u);

  // Each request opens the next plot in id order; after 106 none is left and the request is
  // refused.
  for (int id : {104, 105, 106})
    EXPECT_EQ(Slot(Ok(me->Post("/operate/land", {{"type", 1}}))["list"], id)["crop_unlock"], 1);
  ExpectRefused(me->Post("/operate/land", {{"type", 1}}));
  for (auto& s : server.Stored(4242).plots) EXPECT_TRUE(s.unlocked);
}

TEST_F(EndToEnd, DailyTasksClockInAndTheNextDay) {
  json tasks = Ok(me->Get("/operate/user_task"))["list"];
  ASSERT_EQ(tasks.size(), 8u);
  EXPECT_EQ(tasks[0]["task_id"], 1);
  EXPECT_EQ(tasks[0]["state"], 1);  // the video task is always claimable
  json video = Ok(me->Post("/operate/user_task", {{"task", 1}}));
  EXPECT_EQ(video["reward"], 100);
  EXPECT_GT(video["golden"].get<int>(), 0);
  // For the video task, num counts the claims made today.
  EXPECT_EQ(video["list"][0]["num"], 1);
  ExpectRefused(me->Post("/operate/user_task", {{"task", 3}}));  // not planted yet

  // Fifteen whole-field speed-ups make a clock-in day.
  Seed([](hsrv::Player& p) {
    for (auto& s : p.cookers) s.unlocked = true;
  });
  // Ten rounds use up the day's ten speed-ups for the plots and also make the ten plantings that
  // task 3 asks for.
  for (int i = 0; i < 10; ++i) {
    Ok(me->Post("/operate/crops", {{"crop_id", 20005}, {"land_id", 101}}));
    Ok(me->Post("/operate/land/speed_up", {{"type", 1}}));
    Ok(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 1}, {"shouhuo_id", 101}}));
  }
  ExpectRefused(me->Post("/operate/land/speed_up", {{"type", 1}}));
  // The kitchen has its own limit, but both kinds count toward the clock-in: 10 + 5 = 15.
  for (int i = 0; i < 5; ++i) {
    Ok(me->Post("/operate/foods", {{"food_id", 30001}, {"is_ad_reward", true}}));
    Ok(me->Post("/operate/land/speed_up", {{"type", 2}}));
    Ok(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 2}, {"shouhuo_id", 201}}));
  }
  json days = Ok(me->Get("/operate/every_days"));
  EXPECT_EQ(days["clock_in_day"], 1);
  EXPECT_EQ(days["speed_up"], 15);
  EXPECT_EQ(days["speed_up_limit"], 15);
  ASSERT_EQ(days["list"].size(), 7u);
  json claimed = Ok(me->Post("/operate/every_days", {{"receive_sum", 1}}));
  EXPECT_EQ(claimed["reward"], 500);
  EXPECT_EQ(claimed["list"][0]["state"], 1);
  ExpectRefused(me->Post("/operate/every_days", {{"receive_sum", 1}}));  // claimed
  // One clock-in day is reached so far, so the reward for two is refused.
  ExpectRefused(me->Post("/operate/every_days", {{"receive_sum", 2}}));  // two days needed

  tasks = Ok(me->Get("/operate/user_task"))["list"];
  // The list starts at task 1, so index 2 is task 3. State 1 can be claimed and state 2 has been
  // claimed.
  EXPECT_EQ(tasks[2]["state"], 1);  // ten plantings
  EXPECT_EQ(tasks[2]["num"], 10);
  EXPECT_EQ(Ok(me->Post("/operate/user_task", {{"task", 3}}))["list"][2]["state"], 2);
  ExpectRefused(me->Post("/operate/user_task", {{"task", 3}}));

  server.Advance(86400);
  json user = Ok(me->Get("/operate/wechat_user"));
  // The speed-ups, the tasks and the day's clock-in count start again; the number of clock-in days
  // does not.
  EXPECT_EQ(user["land_speed_up"], 10);
  tasks = Ok(me->Get("/operate/user_task"))["list"];
  EXPECT_EQ(tasks[2]["state"], 0);
  EXPECT_EQ(tasks[0]["num"], 0);
  EXPECT_EQ(Ok(me->Get("/operate/every_days"))["speed_up"], 0);
  EXPECT_EQ(server.Stored(4242).clockInDay, 1);  // kept across days
}

// D -> D+1 -> D -> D+1: two calendar days give two days' limits and at most two clock-in days.
TEST_F(EndToEnd, AClockMovedBackAcrossMidnightGrantsNoDayAgain) {
  Seed([](hsrv::Player& p) { p.reward = p.copperCoin = 1000000; });
  int wishes = 0, clockIns = 0;
  // Each step is added to the offset so far, so the game clock stands on day D, then D+1, then D
  // again, then D+1 again.
  for (int64_t step : {0, 86400, -86400, 86400}) {
    SCOPED_TRACE(step);
    server.Advance(step);
    // Each request makes a wish as well as testing whether one is allowed. The bound of 30 ends
    // the loop even if the limit should fail.
    for (int i = 0; i < 30 && me->Get("/operate/small_game").Status() == 200; ++i) ++wishes;
    // One land speed-up short of the clock-in target, then that speed-up.
    Ok(me->Post("/operate/crops", {{"crop_id", 20005}, {"land_id", 101}}));
    // 9 + 5 = 14, so the speed-up below is the fifteenth. The counters are set again in each step,
    // so on a repeated day the clock-in must be held back by something other than them.
    Seed([](hsrv::Player& p) {
      p.landSpeedUsed = 9;
      p.kitchenSpeedUsed = 5;
    });
    // The answers are not checked, because only the stored number of clock-in days matters.
    me->Post("/operate/land/speed_up", {{"type", 1}});
    me->Post("/operate/land/gain_crop", {{"shouhuo_type", 1}, {"shouhuo_id", 101}});
    clockIns = int(server.Stored(4242).clockInDay);
  }
  // Ten wishes a day on two different days; the return to D and the second D+1 add none.
  EXPECT_EQ(wishes, 20);
  EXPECT_EQ(clockIns, 2);
}

TEST_F(EndToEnd, TheVideoTaskPaysPerVideoUpToItsDailyCount) {
  int64_t reward = server.Stored(4242).reward;
  for (int watched = 1; watched <= 10; ++watched) {
    json answer = Ok(me->Post("/operate/user_task", {{"task", 1}}));
    EXPECT_EQ(answer["reward"], 100);
    EXPECT_EQ(answer["list"][0]["num"], watched);
    // After nine videos the task can still be claimed; the tenth claim closes it for the day.
    EXPECT_EQ(answer["list"][0]["state"], watched < 10 ? 1 : 2) << watched;
  }
  // Ten claims of 100 each; the refused eleventh below adds nothing.
  EXPECT_EQ(server.Stored(4242).reward, reward + 1000);
  ExpectRefused(me->Post("/operate/user_task", {{"task", 1}}));  // ten a day
  EXPECT_EQ(server.Stored(4242).reward, reward + 1000);
  server.Advance(86400);
  json next = Ok(me->Get("/operate/user_task"))["list"][0];
  EXPECT_EQ(next["state"], 1);
  EXPECT_EQ(next["num"], 0);
}

TEST_F(EndToEnd, SurprisesDoNotStackAndAClosedChestDoesNotEndThem) {
  Seed([](hsrv::Player& p) {
    p.guideStartId = -1;  // surprises come once the tutorial is over
    p.surpriseCrop = 1;   // a chest the player closed unopened
  });
  int drawn = 0;
  for (int i = 0; i < 60; ++i) {
    Ok(me->Post("/operate/crops", {{"crop_id", 20005}, {"land_id", 101}}));
    // An hour on the game clock ripens the crop. Speed-ups would run out after ten in a day.
    server.Advance(3600);
    // The flag counts as 0 or 1, so the sum is the number of harvests that drew a surprise.
    drawn +=
        Ok(me->Post("/operate/land/gain_crop", {{"shouhuo_type", 1}, {"shouhuo_id", 101}}))["if_jing_xi"].get<bool>();
  }
  // Each harvest draws at 15 %: sixty without a draw happen about once in 17 000 runs.
  EXPECT_GT(drawn, 0);
  // The draws are counted one by one even though the waiting chest does not multiply.
  EXPECT_EQ(server.Stored(4242).cropLuckTimes, drawn);
  EXPECT_EQ(server.Stored(4242).surpriseCrop, 1);  // however many were drawn, one waits
  // The dish surprise is a kind of its own: none waits, so there is nothing to open.
  ExpectRefused(me->Post("/operate/land/gain_sur_reward", {{"jingxi_type", 2}}));
  // Opening takes the one waiting chest, so the next attempt is refused however many were drawn.
  Ok(me->Post("/operate/land/gain_sur_reward", {{"jingxi_type", 1}}));
  ExpectRefused(me->Post("/operate/land/gain_sur_reward", {{"jingxi_type", 1}}));
  EXPECT_EQ(server.Stored(4242).surpriseCrop, 0);
}

TEST_F(EndToEnd, OfflineRewardFromTheLastHeartbeat) {
  // The time sent here lies far in the past, yet the time away starts at 0 below: it is measured
  // from when the server received the heartbeat.
  Reply beat = me->Post("/api/v1/wechat_user/change_info", {{"logout_time", 1700000000}});
  EXPECT_EQ(beat.http, 200);
  EXPECT_EQ(beat.Status(), 200);
  EXPECT_FALSE(beat.body.contains("data"));  // plain answer, not enveloped
  EXPECT_EQ(Ok(me->Get("/operate/off_line"))["logout_duration"], 0);

  server.Advance(2 * 3600);
  json offer = Ok(me->Get("/operate/off_line"));
  EXPECT_EQ(offer["logout_duration"], 7200);
  // Two hours are 120 minutes at 20 coins each, so 2400.
  EXPECT_EQ(offer["copper_coin"], 7200 / 60 * 20);
  int64_t coins = server.Stored(4242).copperCoin;
  // State 1 collects double the amount, 4800, with golden on top.
  json got = Ok(me->Post("/operate/off_line", {{"state", 1}}));
  EXPECT_EQ(got["copper_coin"], 2 * 7200 / 60 * 20);
  EXPECT_GT(got["golden"].get<int>(), 0);
  EXPECT_EQ(got["logout_duration"], 0);
  EXPECT_EQ(server.Stored(4242).copperCoin, coins + 4800);
  // Collecting restarts the time away, so there is nothing left to take.
  ExpectRefused(me->Post("/operate/off_line", {{"state", 0}}));
  EXPECT_EQ(Ok(me->Get("/operate/off_line"))["logout_duration"], 0);

  server.Advance(3 * 86400);  // capped at eight hours
  // Three days would be 259200 seconds; the cap is 8 x 3600 = 28800.
  EXPECT_EQ(Ok(me->Get("/operate/off_line"))["logout_duration"], 28800);
}

TEST_F(EndToEnd, GuideTasksAndTutorialRecord) {
  json task = Ok(me->Get("/operate/guide_task"));
  EXPECT_EQ(task["guide_task_id"], 1);
  EXPECT_EQ(task["state"], false);
  EXPECT_EQ(task["whether_state"], true);
  // This request claims the reward although it is a GET, so it is refused until the task is done.
  ExpectRefused(me->Get("/operate/guide_task/complete_task"));
  Ok(me->Post("/operate/crops", {{"crop_id", 20001}, {"land_id", 101}}));
  task = Ok(me->Get("/operate/guide_task"));
  EXPECT_EQ(task["num"], 1);
  EXPECT_EQ(task["state"], true);
  int64_t coins = server.Stored(4242).copperCoin;
  json done = Ok(me->Get("/operate/guide_task/complete_task"));
  EXPECT_EQ(done["reward_coin"], 200);
  EXPECT_EQ(done["guide_task_id"], 2);
  // The count starts at 0 for the new task, and the planting for the first one does not carry
  // over.
  EXPECT_EQ(done["num"], 0);
  EXPECT_EQ(server.Stored(4242).copperCoin, coins + 200);
  // An id past the last task: whether_state says whether there is still a task to show.
  Seed([](hsrv::Player& p) { p.guideTaskId = 99; });
  EXPECT_EQ(Ok(me->Get("/operate/guide_task"))["whether_state"], false);

  EXPECT_EQ(Ok(me->Post("/operate/user_guide_record", {{"start_id", 30001}}))["start_id"], 30001);
  EXPECT_EQ(server.Stored(4242).guideStartId, 30001);
  // The number must be a step of the tutorial; 12345 is none.
  ExpectRefused(me->Post("/operate/user_guide_record", {{"start_id", 12345}}));
  // -1 marks the tutorial as finished.
  json finished = Ok(me->Post("/operate/user_guide_record", {{"start_id", -1}}));
  EXPECT_EQ(finished["is_guided"], true);
  // The late step gets a normal answer, but the stored -1 stays.
  Ok(me->Post("/operate/user_guide_record", {{"start_id", 70001}}));  // a late step does not reopen it
  EXPECT_EQ(Ok(me->Get("/operate/user_guide_record"))["is_guided"], true);
  EXPECT_EQ(server.Stored(4242).guideStartId, -1);
}

TEST_F(EndToEnd, WishesCustomersSurprisesPiggyBankAndWithdrawals) {
  // A wish pays out in one of three ways at random, so the balances before it are needed for the
  // comparison.
  hsrv::Player before = server.Stored(4242);
  json wish = Ok(me->Get("/operate/small_game"));
  ASSERT_TRUE(wish["type"] == 1 || wish["type"] == 2 || wish["type"] == 3) << wish.dump();
  hsrv::Player after = server.Stored(4242);
  int count = wish["count"];
  if (wish["type"] == 1) {
    EXPECT_EQ(after.copperCoin, before.copperCoin + count);
  } else if (wish["type"] == 2) {
    EXPECT_EQ(after.reward, before.reward + count);
  } else {
    // The player's store was empty before, so the count must equal the gift itself.
    EXPECT_EQ(after.items[wish["id"].get<int>()], count);
  }
  EXPECT_EQ(after.golden, before.golden + wish["golden"].get<int>());
  // Starts at 1 because the wish above was the first of the ten.
  for (int i = 1; i < 10; ++i) Ok(me->Get("/operate/small_game"));
  ExpectRefused(me->Get("/operate/small_game"));  // ten a day

  json buy = Ok(me->Get("/operate/small_game/npc_reward"));
  EXPECT_EQ(buy["copper_coin"], 40);
  EXPECT_EQ(buy["total_reward"], server.Stored(4242).reward);
  ExpectRefused(me->Get("/operate/small_game/npc_reward"));  // the next customer is not there yet
  // The next customer arrives by the game clock, and 20 seconds are enough.
  server.Advance(20);
  Ok(me->Get("/operate/small_game/npc_reward"));

  // No surprise is waiting yet.
  ExpectRefused(me->Post("/operate/land/gain_sur_reward", {{"jingxi_type", 1}}));
  // Prepares the rest of the test: one waiting dish surprise, some golden to show, and level 4,
  // which stands for three orders handed in.
  Seed([](hsrv::Player& p) {
    p.surpriseFood = 1;
    p.golden = 12345;
    p.orderLevel = 4;
  });
  json surprise = Ok(me->Post("/operate/land/gain_sur_reward", {{"jingxi_type", 2}}));
  EXPECT_GE(surprise["reward"].get<int>(), 200);
  ExpectRefused(me->Post("/operate/land/gain_sur_reward", {{"jingxi_type", 2}}));  // once per surprise

  json piggy = Ok(me->Get("/operate/small_game/proportio"));
  // Read after the surprise was opened, so the comparison holds even if opening it paid golden.
  int64_t golden = server.Stored(4242).golden;
  EXPECT_DOUBLE_EQ(piggy["gold_ingot"].get<double>(), double(golden));
  // 10000 golden make one yuan, so 12345 would be shown as 1.2345.
  EXPECT_DOUBLE_EQ(piggy["golden"].get<double>(), double(golden) / 10000.0);

  json cash = Ok(me->Get("/operate/withdrawal"));
  EXPECT_EQ(cash["is_auditing"], false);
  ASSERT_EQ(cash["list"].size(), 7u);
  EXPECT_EQ(cash["list"][0]["paycash_id"], 101);
  EXPECT_EQ(cash["list"][0]["num"], 3);  // three orders handed in
  EXPECT_EQ(cash["list"][0]["restrict"], 3);
  EXPECT_EQ(cash["list"][0]["state"], 1);
  EXPECT_EQ(cash["list"][4]["paycash_id"], 90001);
  // The player has more golden than that, but progress is shown only up to what the option needs.
  EXPECT_EQ(cash["list"][4]["num"], 5000);  // capped at the target
}

TEST_F(EndToEnd, WithdrawalsReportedByTheSdkPayOutOnce) {
  // Each balance covers one payout with something left over: 5000 - 3000 = 2000 and 6000 - 5000 =
  // 1000.
  Seed([](hsrv::Player& p) {
    p.reward = 5000;
    p.orderLevel = 4;
    p.golden = 6000;
  });
  auto report = [&](int option, const std::string& order, const std::string& secret = hstest::Secret()) {
    json body{{"uid", 4242},
              {"withdraw_id", option},
              {"order_id", order},
              {"timestamp", hsrv::GameClock::RealNowMs() / 1000}};
    // The same text is signed and sent; another secret can be passed in to produce a signature the
    // server must reject.
    std::string text = body.dump();
    httplib::Headers h{{"X-Sdk-Signature", hsrv::Crypto::HmacSha256Hex(secret, text)}};
    return me->PostRaw("/sdk/withdrawal", text, &h);
  };
  // The rejected report leaves no trace, so wx-1 can still be used by the next one.
  EXPECT_EQ(report(101, "wx-1", std::string(64, 'e')).http, 401);  // not signed by the SDK
  json paid = Ok(report(101, "wx-1"));
  EXPECT_EQ(paid["change_amount"], 3000);
  EXPECT_EQ(paid["amount_after"], 2000);
  EXPECT_EQ(Ok(report(101, "wx-1"))["amount_after"], 2000);    // the same order again changes nothing
  ExpectRefused(report(101, "wx-2"));                          // one use only
  ExpectRefused(report(102, "wx-3"));                          // three clock-in days needed
  EXPECT_EQ(Ok(report(90001, "wx-4"))["amount_after"], 1000);  // paid from yuanbao
  // An order id belongs to the option it was first used for. wx-1 paid option 101, so it cannot
  // stand for 90001.
  ExpectRefused(report(90001, "wx-1"));                        // order id of another payout
  hsrv::Player p = server.Stored(4242);
  EXPECT_EQ(p.reward, 2000);
  EXPECT_EQ(p.golden, 1000);
  json cash = Ok(me->Get("/operate/withdrawal"))["list"];
  EXPECT_EQ(cash[0]["paycash_times"], 0);
  EXPECT_EQ(cash[0]["state"], 2);  // used up: hidden
  EXPECT_EQ(cash[4]["state"], 2);
}

TEST_F(EndToEnd, DataWipeRemovesOnlyTheCaller) {
  auto other = server.NewClient();
  ASSERT_EQ(other->Login(777).Status(), 200);
  // Gives the other player something of their own, so that their data can be seen to survive.
  Ok(other->Post("/operate/crops", {{"crop_id", 20001}, {"land_id", 101}}));
  Ok(me->Get("/api/v1/wechat_user/gm_clear_data"));
  EXPECT_THROW(server.Stored(4242), std::runtime_error);
  EXPECT_EQ(me->Get("/operate/wechat_user").http, 401);  // the session went with the data
  EXPECT_EQ(server.Stored(777).plots[0].item, 20001);
  EXPECT_EQ(other->Get("/operate/wechat_user").Status(), 200);
  ASSERT_EQ(me->Login(4242).Status(), 200);  // a fresh start
  EXPECT_EQ(server.Stored(4242).copperCoin, 500);
}

TEST_F(EndToEnd, DevelopmentClockAndReset) {
  Reply clock = me->Post("/dev/clock", {{"advance_seconds", 90}});
  EXPECT_EQ(clock.Data()["offset_seconds"], 90);
  // advance_seconds adds to the offset, while offset_seconds replaces it: the result is 5 and not
  // 95.
  EXPECT_EQ(me->Post("/dev/clock", {{"offset_seconds", 5}}).Data()["offset_seconds"], 5);
  EXPECT_EQ(me->Get("/dev/player?uid=4242").Data()["copper_coin"], 500);
  json granted =
      me->Post("/dev/grant", {{"uid", 4242}, {"copper_coin", 1000}, {"golden", 7}, {"items", {{"20003", 4}}}}).Data();
  // Grants are added to what the player has: 500 + 1000 = 1500.
  EXPECT_EQ(granted["copper_coin"], 1500);
  EXPECT_EQ(server.Stored(4242).items[20003], 4);
  EXPECT_EQ(server.Stored(4242).golden, 7);
  // An unknown item id is answered with HTTP 400, not with the refusal inside a 200 that players
  // get.
  EXPECT_EQ(me->Post("/dev/grant", {{"uid", 4242}, {"items", {{"12345", 1}}}}).http, 400);
  EXPECT_EQ(me->Post("/dev/reset", json::object()).Status(), 200);
  // The reset puts the clock back as well as removing the players.
  EXPECT_EQ(server.Impl().Clock().OffsetSeconds(), 0);
  EXPECT_THROW(server.Stored(4242), std::runtime_error);
}

TEST(Production, DevelopmentEndpointsAreAbsentWithoutTheFlag) {
  // The argument turns development mode off, so these paths answer 404 like any unknown address.
  hstest::TestServer server(false);
  auto c = server.NewClient();
  EXPECT_EQ(c->Post("/dev/clock", {{"advance_seconds", 90}}).http, 404);
  EXPECT_EQ(c->Post("/dev/reset", json::object()).http, 404);
  EXPECT_EQ(c->Post("/dev/grant", {{"uid", 1}, {"copper_coin", 1000000}}).http, 404);
  EXPECT_EQ(c->Get("/dev/player?uid=1").http, 404);
}
}  // namespace
