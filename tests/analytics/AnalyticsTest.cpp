// Analytics names, property records and the sends through the SDK stand-in.
#include <fstream>
#include <set>

#include "../sdk/SdkFixture.h"
#include "../support/LeaveAfterTests.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TAEventBase.h"
#include "game/analytics/TaAConst.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"

using namespace sdktest;

// Leaves once the VM is done with, before static destruction runs under its threads.
static const auto* const kLeave = ::testing::AddGlobalTestEnvironment(new hstest::LeaveAfterTests(nullptr));
// Registered after kLeave on purpose: gtest tears environments down in reverse order, so the VM's
// turn comes before the one that ends the process.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

TEST(TaAConstNames, CatalogueHoldsEveryNameOnce) {
  EXPECT_EQ(TaAConst::All.size(), 141u);
  std::set<std::string_view> unique(TaAConst::All.begin(), TaAConst::All.end());
  // A set drops repeats, so equal sizes prove that no name occurs twice. Adding a name to the
  // catalogue means raising both counts.
  EXPECT_EQ(unique.size(), 141u);
  EXPECT_EQ(TaAConst::All.front(), "start_withdrawing");
  EXPECT_EQ(TaAConst::All.back(), "InternalGameLogin");
  EXPECT_STREQ(TaAConst::AD_CLICK, "ad_click");
  EXPECT_STREQ(TaAConst::INTERNALSDKLOGIN, "InternalSdkLogin");
  EXPECT_STREQ(TaAConst::USER_FIRST_ORDER_PASS_5, "user_first_order_pass_5");
  EXPECT_STREQ(TaAConst::MAIN_UI_COURTYARD_ADMINISTRATION_BTN_CLICK, "main_ui_courtyard_administration_btn_click");
}

TEST(TaRecordsJson, FieldsInOrderWithUnsetTextsEmpty) {
  // The order of the fields is part of the expected text. Numbers left unset go out as zero, and
  // the floating-point ones keep their decimal: 0.0 and not 0.
  EXPECT_EQ(rec::ToJsonText(CStartWithdrawing{}),
            "{\"scene_id\":\"\",\"statu\":0,\"withdrawal_method\":0,\"amount\":0.0,\"total\":0.0,\"name\":\"\","
            "\"platform_id\":\"\"}");
  CAdShow show;
  show.is_ready = true;
  show.ad_type = 1;
  EXPECT_EQ(rec::ToJsonText(show),
            "{\"ad_scene\":\"\",\"is_ready\":true,\"is_effective\":false,\"ad_type\":1,\"major_placement_id\":\"\"}");
  CKitchenCooking cook;
  // The list gets an entry to show that it is left out of the JSON: the expected text has food_id
  // and the two times but no cooking_food_list.
  cook.cooking_food_list.push_back(FoodRequire{});
  cook.food_id = 30001;
  EXPECT_EQ(rec::ToJsonText(cook), "{\"food_id\":30001,\"food_time_start\":\"\",\"food_time_end\":\"\"}");
  CNpcBuy buy;
  buy.npc_buy_time = 12.5;
  EXPECT_EQ(rec::ToJsonText(buy), "{\"npc_buy_time\":12.5}");
}

class Tracking : public SdkTest {};

TEST_F(Tracking, RecordFormGoesOutAsJsonTextAndIsLogged) {
  LogCapture log;
  COpenUI r;
  r.open_name = "KichenPanel";
  TaAPIHelper::Track(TaAConst::OPEN_UI, r);
  EXPECT_EQ(LastCall("SSTrack"), "open_ui|{\"open_name\":\"KichenPanel\"}");
  EXPECT_TRUE(log.Has("M:埋点 事件open_ui:{\"open_name\":\"KichenPanel\"}"));
  std::ifstream events(DataDir() / "standin" / "events.jsonl");
  std::string line, last;
  while (std::getline(events, line)) last = line;
  // The newest event is the last line of the file. Only a fragment is searched for, so other
  // fields on that line do not matter.
  EXPECT_NE(last.find("\"name\":\"open_ui\",\"properties\":{\"open_name\":\"KichenPanel\"}"), std::string::npos)
      << last;

  TAEventBase ev(TaAConst::USER_GUIDE, CUserGuide{});
  ev.Track();
  EXPECT_EQ(LastCall("SSTrack"), "user_guide|{\"guide_id\":0,\"guide_state\":0}");
  EXPECT_TRUE(log.Has("M:json :{\"guide_id\":0,\"guide_state\":0}"));

  TaAPIHelper::Track("", r);
  EXPECT_TRUE(log.Has("E:SSTrack name is null"));
}

TEST_F(Tracking, MapFormSendsTextValuesAndDropsAnEventWithAMissingValue) {
  LogCapture log;
  TaAPIHelper::Track("video_success", {{"count", 3}, {"scene", std::string("plant")}});
  // The map form turns each value into text, so the number 3 arrives as "3" in quotes. The record
  // form above keeps numbers as numbers.
  EXPECT_EQ(LastCall("SSTrack"), "video_success|{\"count\":\"3\",\"scene\":\"plant\"}");
  int before = CallCount("SSTrack");
  // std::monostate stands for a missing value. One of them drops the whole event, including the
  // valid count, and the failure is only logged.
  TaAPIHelper::Track("video_success", {{"count", 3}, {"scene", std::monostate{}}});
  EXPECT_EQ(CallCount("SSTrack"), before);
  EXPECT_TRUE(log.Contains("埋点失败:"));
  // A Java failure on the way is caught the same way.
  Set("throw.SSTrack", "analytics down");
  // The exception must not leave Track, or the game code reporting the event would fail along with
  // the analytics.
  TaAPIHelper::Track("video_success", {{"count", 1}});
  EXPECT_TRUE(log.Contains("analytics down"));
}

TEST_F(Tracking, CurrencyAndItemChangesReadTheGameManagersRecords) {
  UserDataResponse user;
  user.reward = 2000;
  user.copper_coin = 100;
  user.golden = 50;
  // The source has two parts: one gives the user's record, the other the number held of an item.
  // The first returns the address of the local user, so the source must not outlive this test.
  Global::SetDropSource({[&] { return &user; }, [](int id) { return id == 20001 ? 4 : 0; }});
  struct Case {
    const char* key;
    int hong, coin, gold;
    std::vector<std::string> sent;
  };
  // amount_after is worked out as the held amount plus the change and never falls below zero: 2000
  // - 3000 gives 0. A change of 0 sends nothing. With several changes the order sent is red
  // packets, golden, copper, which is not the order of the arguments.
  const Case cases[] = {
      {"pay_cash_red_pack",
       -3000,
       0,
       0,
       {"red_pack_get|{\"change_reason\":\"pay_cash_red_pack\",\"change_amount\":-3000,\"amount_after\":0}"}},
      {"plant", 0, 50, 0, {"copper_get|{\"change_reason\":\"plant\",\"change_amount\":50,\"amount_after\":150}"}},
      {"crop_reward", 0, 0, 0, {}},
      {"order_reward",
       10,
       20,
       30,
       {"red_pack_get|{\"change_reason\":\"order_reward\",\"change_amount\":10,\"amount_after\":2010}",
        "golden_get|{\"change_reason\":\"order_reward\",\"change_amount\":30,\"amount_after\":80}",
        "copper_get|{\"change_reason\":\"order_reward\",\"change_amount\":20,\"amount_after\":120}"}},
  };
  for (const auto& c : cases) {
    // Empties the call list, so that "calls" returns this row's sends alone and an unexpected
    // extra send shows up. The user's amounts are not changed by a send: copper gives 100 + 50 =
    // 150 in one row and 100 + 20 = 120 in a later one.
    StandIn().CallStatic("reset");
    Global::CurrencyChangeDrop(c.key, c.hong, c.coin, c.gold);
    std::string all = StandIn().CallStatic<std::string>("calls");
    std::string expected;
    for (const auto& s : c.sent) expected += (expected.empty() ? "" : "\n") + ("SSTrack(" + s + ")");
    EXPECT_EQ(all, expected) << c.key;
  }
  // Four are held, so taking away 6 is reported as 0 and not -2. The trailing space in the reason
  // goes out unchanged.
  Global::ItemChangeDrop("item_sell ", 20001, -6);
  EXPECT_EQ(LastCall("SSTrack"),
            "item_get|{\"change_reason\":\"item_sell \",\"change_amount\":-6,\"change_id\":20001,\"amount_after\":0}");
  // Counts from the 4 that the source still returns, hence 4 + 2 = 6; the sale reported before it
  // has no effect here.
  Global::ItemChangeDrop("cook", 20001, 2);
  EXPECT_EQ(LastCall("SSTrack"),
            "item_get|{\"change_reason\":\"cook\",\"change_amount\":2,\"change_id\":20001,\"amount_after\":6}");
  // Drops the callbacks before user goes out of scope, as they refer to it.
  Global::SetDropSource({});
}
