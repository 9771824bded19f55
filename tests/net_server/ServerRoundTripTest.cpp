// Every endpoint family against the real game server: the request records encode as the server
// reads them and every answer decodes strictly into its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "NetTestSupport.h"
#include "ServerProcess.h"
#include "engine/platform/Services.h"
#include "engine/testing/TestDriver.h"
#include "game/config/ConfigTables.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/EventManager.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"

namespace {

using nettest::Outcome;

// One server process serves the whole suite, so player data and the server clock carry over from
// test to test. Each test therefore logs in with a uid of its own and starts from a fresh player.
// SetUp points the game's configuration and a new client at the server, Login fills the shared
// headers, and Post and Get then build requests from that shared state. A call made before Login
// thus goes out without a session.
class ServerRoundTrip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new nettest::ServerProcess(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    hstest::UseGameServer(server_->Host(), server_->CaFile());
    eng::HttpSettings s;
    s.caFile = server_->CaFile();
    client_ = std::make_unique<eng::HttpClient>(s);
  }
  // Drops the user id and session token from the shared headers, so that the next test cannot run
  // on this one's login.
  void TearDown() override {
    HttpHeaders::Shared().Clear();
    AppConfig::Use(AppConfig());
  }

  // T comes first because it cannot be deduced and must be named by the caller, while Req follows
  // from the body.
  template <class T, class Req>
  Outcome<T> Post(const char* path, const Req& body, AnswerForm form = AnswerForm::Enveloped) {
    return nettest::CallOnce<T>(*client_, NetTools::MakeRequest("POST", path, rec::ToJsonText(body)), form);
  }
  template <class T>
  Outcome<T> Get(const char* path) {
    return nettest::CallOnce<T>(*client_, NetTools::MakeRequest("GET", path, {}));
  }

  // Logs `uid` in as the login flow does: SDK id in "userId", then the session token.
  LoginResponse Login(int uid) {
    HttpHeaders::Set("userId", std::to_string(uid));
    LoginRequest req;
    req.uid = uid;
    req.product_id = 10001;
    req.nickname = "玩家";
    req.oaid = "oaid-test";
    req.access_token = server_->SdkToken(uid);
    auto a = Post<LoginResponse>(NetConst::WECHAT_USER, req);
    // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
    // that returns a record. After a failed login the test goes on and its later requests fail as
    // well.
    EXPECT_EQ(a.callbacks, 1) << a.failText;
    // From here on requests made through NetTools::MakeRequest carry the session.
    HttpHeaders::Shared().SetSessionToken(a.record.access_token);
    return a.record;
  }

  // Moves the clock of the shared server forward, which replaces real waiting. The ASSERT leaves
  // only this helper, not the test that called it.
  void AdvanceServerClock(int seconds) {
    eng::HttpRequest r =
        NetTools::MakeRequest("POST", "/dev/clock", nlohmann::json{{"advance_seconds", seconds}}.dump());
    auto a = nettest::CallOnce<GameManagerEmpty>(*client_, std::move(r));
    ASSERT_EQ(a.callbacks, 1) << a.failText;
  }

  // A record, or the server's refusal of a well-formed request: either way both sides agreed on it.
  template <class T>
  static void ExpectUnderstood(const Outcome<T>& a, const char* what) {
    // The failure callback stands for transport errors and undecodable answers, neither of which
    // counts as understanding the request.
    EXPECT_EQ(a.failures, 0) << what << ": " << a.failText;
    EXPECT_TRUE(a.callbacks == 1 || a.Refused()) << what << " was neither answered nor refused";
  }

  static inline nettest::ServerProcess* server_ = nullptr;
  std::unique_ptr<eng::HttpClient> client_;
};

// Goes through the ways in: no session, a token that SdkToken did not issue, a proper login, and
// finally the proper session under another user id.
TEST_F(ServerRoundTrip, LoginIssuesASessionThatLaterRequestsNeed) {
  HttpHeaders::Set("userId", "880001");
  auto anonymous = Get<UserDataResponse>(NetConst::WECHAT_USER);
  EXPECT_EQ(anonymous.failures, 1);
  EXPECT_EQ(anonymous.failText, "HTTP 401");

  LoginRequest forged;
  forged.uid = 880001;
  forged.access_token = "880001.9999999999.00";
  auto refused = Post<LoginResponse>(NetConst::WECHAT_USER, forged);
  // Only the missing callback is checked, so the server may turn the login down by HTTP status or
  // in the envelope.
  EXPECT_EQ(refused.callbacks, 0);

  LoginResponse login = Login(880001);
  EXPECT_EQ(login.uid, 880001);
  EXPECT_FALSE(login.access_token.empty());
  auto user = Get<UserDataResponse>(NetConst::WECHAT_USER);
  ASSERT_EQ(user.callbacks, 1) << user.failText;
  EXPECT_EQ(user.record.uid, 880001);
  // A new player's starting balance; the bus test below expects the same 500.
  EXPECT_EQ(user.record.copper_coin, 500);
  EXPECT_EQ(user.broadcasts, 1);

  // Another player's id with this session is refused.
  HttpHeaders::Set("userId", "880002");
  EXPECT_EQ(Get<UserDataResponse>(NetConst::WECHAT_USER).failText, "HTTP 401");
}

// The table type supplies both the name to ask for and the record to decode into, so the two
// cannot drift apart. A failed ASSERT leaves this function only, and the remaining tables are
// still fetched.
template <class Table>
void FetchTable(eng::HttpClient& client) {
  GameConfigRequset req;
  req.table_name = std::string(Table::TableName);
  auto a = nettest::CallOnce<Table>(client, NetTools::MakeRequest("POST", NetConst::GAME_CONFIG, rec::ToJsonText(req)));
  ASSERT_EQ(a.callbacks, 1) << Table::TableName << ": " << a.failText;
  std::string error;
  Table table = a.record;
  // Decoding is only half the check: the rows must also be accepted by InitData, which reports its
  // reason in the error text, and there must be at least one row.
  EXPECT_TRUE(table.InitData(&error)) << error;
  EXPECT_FALSE(table.Rows().empty()) << Table::TableName;
}

TEST_F(ServerRoundTrip, EveryConfigurationTableDecodesAndIndexes) {
  Login(880010);
  FetchTable<CActivitydayConfig>(*client_);
  FetchTable<CAdvertConfig>(*client_);
  FetchTable<CCoinsConfig>(*client_);
  FetchTable<CCropConfig>(*client_);
  FetchTable<CDingdanConfig>(*client_);
  FetchTable<CFoodConfig>(*client_);
  FetchTable<CGuidetaskConfig>(*client_);
  FetchTable<CHoperewardConfig>(*client_);
  FetchTable<CItemConfig>(*client_);
  FetchTable<CJingxiConfig>(*client_);
  FetchTable<CNew_guide_Config>(*client_);
  FetchTable<CPaycashConfig>(*client_);
  FetchTable<CSheshiConfig>(*client_);
  FetchTable<CShouhuoConfig>(*client_);
  FetchTable<CSpeedConfig>(*client_);
  FetchTable<CTaskConfig>(*client_);
  FetchTable<CYuanbaoConfig>(*client_);

  // A name the server does not know must come back as a refusal in the envelope, not as a
  // transport failure. The record type hardly matters, since no record may arrive.
  GameConfigRequset unknown;
  unknown.table_name = "NoSuchConfig";
  auto a = Post<CCropConfig>(NetConst::GAME_CONFIG, unknown);
  EXPECT_EQ(a.callbacks, 0);
  EXPECT_TRUE(a.Refused());
}

// crop_unlock is a number in these rows, and any value other than 0 counts as unlocked.
int Unlocked(const std::vector<CropListData>& list) {
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [](const CropListData& d) { return d.crop_unlock != 0; }));
}

// One farming round in which each step needs the one before: plant two plots, speed them up,
// harvest, hand in an order, sell, then unlock a plot and a crop. The store shows the sum: 4 of
// crop 20001 after the harvest and 1 at the end, so with one sold the order accounts for the other
// 2.
TEST_F(ServerRoundTrip, PlotsCropsHarvestStoreAndOrder) {
  Login(880020);
  ProduceListRequest plots;
  // Type 1 asks for the plots; the kitchen test sends type 2 to the same endpoint for the cookers.
  plots.type = 1;
  auto land = Post<LandListResponse>(NetConst::LAND_LISTS, plots);
  ASSERT_EQ(land.callbacks, 1) << land.failText;
  // The size and the first id are checked here because the steps below index the list by plot id.
  ASSERT_EQ(land.record.list.size(), 6u);
  EXPECT_EQ(land.record.list[0].shouhuo_id, 101);
  const int unlockedBefore = Unlocked(land.record.list);

  auto crops = Get<LandCropListResponse>(NetConst::LAND_CROP_LISTS);
  ASSERT_EQ(crops.callbacks, 1) << crops.failText;
  ASSERT_FALSE(crops.record.list.empty());
  EXPECT_EQ(crops.record.list[0].crop_id, 20001);
  EXPECT_EQ(crops.record.list[0].crop_unlock, 1);

  for (int landId : {101, 102}) {
    CropPlantRequest plant;
    plant.crop_id = 20001;
    plant.land_id = landId;
    auto planted = Post<LandListResponse>(NetConst::CROP_LAND_PLANT, plant);
    ASSERT_EQ(planted.callbacks, 1) << planted.failText;
    // Plot ids start at 101 and the rows follow in order, so 101 is row 0 and 102 is row 1.
    EXPECT_EQ(planted.record.list[landId - 101].crop_id, 20001);
    EXPECT_GT(planted.record.list[landId - 101].end_time, 0);
  }
  LandListUnlockRequest speed;
  speed.type = 1;
  auto sped = Post<LandListResponse>(NetConst::LAND_CROPS_QUICK, speed);
  ASSERT_EQ(sped.callbacks, 1) << sped.failText;
  // A growing plot had an end_time above 0; zero or less now means that nothing is left to wait
  // for, so the harvest below can follow at once.
  EXPECT_LE(sped.record.list[0].end_time, 0);

  for (int landId : {101, 102}) {
    GainPlantRequest gain;
    gain.shouhuo_type = 1;
    gain.shouhuo_id = landId;
    auto got = Post<GainPlantResponse>(NetConst::LAND_GAIN_CROP, gain);
    ASSERT_EQ(got.callbacks, 1) << got.failText;
    // Crop id 0 marks a plot with nothing on it, so the harvest has cleared the plot.
    EXPECT_EQ(got.record.list[landId - 101].crop_id, 0);
    // Either currency may carry the yield, so the sum is checked instead of one field.
    EXPECT_GT(got.record.reward + got.record.copper_coin, 0);
  }

  auto store = Get<StoreListResponse>(NetConst::STORES_BAG);
  ASSERT_EQ(store.callbacks, 1) << store.failText;
  auto wheat = std::find_if(store.record.list.begin(), store.record.list.end(),
                            [](const StoreData& d) { return d.item_id == 20001; });
  // Must come before the iterator is used, since find_if returns the end when the crop is not in
  // the store.
  ASSERT_NE(wheat, store.record.list.end());
  EXPECT_EQ(wheat->iten_count, 4);

  auto order = Get<OrderListResponse>(NetConst::ORDER_LISTS);
  ASSERT_EQ(order.callbacks, 1) << order.failText;
  EXPECT_EQ(order.record.order_level, 1);
  ASSERT_FALSE(order.record.list.empty());
  // The order has to be ready for handing in, which depends on the harvest above, or the next
  // request would be refused.
  EXPECT_TRUE(order.record.list[0].status);
  OrderCompleteRequest complete;
  // The order is named by its level, which is 1 for this player as checked above.
  complete.order_id = order.record.order_level;
  auto handed = Post<OrderCompleteResponse>(NetConst::ORDER_LISTS, complete);
  ASSERT_EQ(handed.callbacks, 1) << handed.failText;
  // What is paid out must equal what the list offered before the order was handed in.
  EXPECT_EQ(handed.record.reward, order.record.reward);

  StoreSellRequest sell;
  sell.crop_id = 20001;
  sell.count = 1;
  auto sold = Post<StoreSellResponse>(NetConst::STORES_BAG_SELL, sell);
  ASSERT_EQ(sold.callbacks, 1) << sold.failText;
  EXPECT_GT(sold.record.copper_coin, 0);
  auto left = std::find_if(sold.record.list.begin(), sold.record.list.end(),
                           [](const StoreData& d) { return d.item_id == 20001; });
  ASSERT_NE(left, sold.record.list.end());
  EXPECT_EQ(left->iten_count, 1);

  // The request that listed the plots is sent again, this time to the unlock endpoint; type 1
  // again means plots, and exactly one more must be open afterwards.
  auto unlocked = Post<LandListResponse>(NetConst::LAND_LISTS_UNLOCK, plots);
  ASSERT_EQ(unlocked.callbacks, 1) << unlocked.failText;
  EXPECT_EQ(Unlocked(unlocked.record.list), unlockedBefore + 1);

  // Searches the crop list fetched at the start. That record lives until the end of the test, so
  // the iterator stays valid for the comparison after the unlock.
  auto locked = std::find_if(crops.record.list.begin(), crops.record.list.end(),
                             [](const LandCropListResponse::ListData& d) { return d.crop_unlock == 0; });
  ASSERT_NE(locked, crops.record.list.end());
  PlantListUnlockRequest unlockCrop;
  unlockCrop.crop_id = locked->crop_id;
  unlockCrop.is_free = true;
  auto cropUnlocked = Post<LandCropListResponse>(NetConst::CROPS_LISTS_UNLOCK, unlockCrop);
  ASSERT_EQ(cropUnlocked.callbacks, 1) << cropUnlocked.failText;
  for (const auto& row : cropUnlocked.record.list)
    if (row.crop_id == locked->crop_id) EXPECT_EQ(row.crop_unlock, 1);
}

// The kitchen counterpart of the farming round: list the cookers, cook the first food, finish it
// by speed-up or by the clock, serve it, then unlock one more cooker.
TEST_F(ServerRoundTrip, KitchenCooksAndServes) {
  Login(880030);
  ProduceListRequest cookers;
  cookers.type = 2;
  auto list = Post<CookerListResponse>(NetConst::LAND_LISTS, cookers);
  ASSERT_EQ(list.callbacks, 1) << list.failText;
  ASSERT_FALSE(list.record.list.empty());

  auto foods = Get<FoodListResponse>(NetConst::FOOD_LIST);
  ASSERT_EQ(foods.callbacks, 1) << foods.failText;
  ASSERT_FALSE(foods.record.list.empty());
  // A reference into the answer held by foods, which must stay unchanged while it is used further
  // down.
  const FoodData& first = foods.record.list[0];
  EXPECT_FALSE(first.food_require.empty());
  EXPECT_GT(first.spend_time, 0);

  MakeFoodRequest cook;
  cook.food_id = first.food_id;
  cook.is_ad_reward = true;
  auto cooking = Post<CookerListResponse>(NetConst::FOOD_LIST, cook);
  ASSERT_EQ(cooking.callbacks, 1) << cooking.failText;
  // A cooker reports the food it is making in crop_id, so the busy one is found by the food's id
  // and not by its place in the list.
  auto busy = std::find_if(cooking.record.list.begin(), cooking.record.list.end(),
                           [&](const CookerData& d) { return d.crop_id == first.food_id; });
  ASSERT_NE(busy, cooking.record.list.end());

  LandListUnlockRequest speed;
  speed.type = 2;
  auto sped = Post<CookerListResponse>(NetConst::LAND_CROPS_QUICK, speed);
  ExpectUnderstood(sped, "kitchen speed-up");
  // If the speed-up was refused, the clock is moved past the cooking time instead. spend_time is
  // divided by 1000 to get seconds; the division drops the rest, and the added second makes up for
  // it: 90500 gives 90 + 1 = 91 seconds.
  if (!sped.callbacks) AdvanceServerClock(first.spend_time / 1000 + 1);

  GainFoodRequest gain;
  gain.shouhuo_type = 2;
  gain.shouhuo_id = busy->shouhuo_id;
  auto served = Post<GainFoodResponse>(NetConst::LAND_CROPS_GAIN, gain);
  ASSERT_EQ(served.callbacks, 1) << served.failText;
  EXPECT_GT(served.record.copper_coin + served.record.reward, 0);

  LandListUnlockRequest unlock;
  unlock.type = 2;
  auto more = Post<CookerListResponse>(NetConst::LAND_LISTS_UNLOCK, unlock);
  ASSERT_EQ(more.callbacks, 1) << more.failText;
  // Compared with the list from the start of the test, so cooking and serving in between must not
  // have changed the number of unlocked cookers.
  EXPECT_EQ(std::count_if(more.record.list.begin(), more.record.list.end(),
                          [](const CookerData& d) { return d.crop_unlock; }),
            std::count_if(list.record.list.begin(), list.record.list.end(), [](const CookerData& d) {
              return d.crop_unlock;
            }) + 1);
}

TEST_F(ServerRoundTrip, CourtyardUpgrade) {
  Login(880040);
  auto yard = Get<CourtyardDataResponse>(NetConst::COURTYARDS_LIST);
  ASSERT_EQ(yard.callbacks, 1) << yard.failText;
  ASSERT_FALSE(yard.record.list.empty());
  // A copy, because the id and level from before the upgrade are needed once the new list has
  // arrived.
  const auto facility = yard.record.list[0];
  CountyardListRequest up;
  up.she_shi_id = facility.sheshi_id;
  up.is_free = true;
  auto upgraded = Post<CourtyardDataResponse>(NetConst::COURTYARDS_LIST, up);
  ASSERT_EQ(upgraded.callbacks, 1) << upgraded.failText;
  // An upgraded facility comes back under a new id, one above the old, with its level one higher,
  // so a search for the old id would not find the upgraded row.
  auto row =
      std::find_if(upgraded.record.list.begin(), upgraded.record.list.end(),
                   [&](const CourtyardDataResponse::ListData& d) { return d.sheshi_id == facility.sheshi_id + 1; });
  ASSERT_NE(row, upgraded.record.list.end());
  EXPECT_EQ(row->sheshi_level, facility.sheshi_level + 1);
}

// Reading each reward list must succeed, but a new player may not have earned the rewards yet. The
// claims therefore go through ExpectUnderstood, which takes a refusal as well as a record.
TEST_F(ServerRoundTrip, DailyRewardsAndCashOut) {
  Login(880050);
  auto days = Get<ActivityResponse>(NetConst::EVERY_DAY);
  ASSERT_EQ(days.callbacks, 1) << days.failText;
  EXPECT_GT(days.record.speed_up_limit, 0);
  GetActivityRewardRequest milestone;
  // With an empty list there is no id to claim, so 1 is sent, which still makes a well-formed
  // request.
  milestone.receive_sum = days.record.list.empty() ? 1 : days.record.list[0].activity_id;
  ExpectUnderstood(Post<ActivityResponse>(NetConst::EVERY_DAY, milestone), "clock-in claim");

  auto tasks = Get<UserTaskResponse>(NetConst::USER_TASK);
  ASSERT_EQ(tasks.callbacks, 1) << tasks.failText;
  ASSERT_FALSE(tasks.record.list.empty());
  GetTaskRewardRequest claim;
  claim.task = tasks.record.list[0].task_id;
  ExpectUnderstood(Post<UserTaskResponse>(NetConst::USER_TASK, claim), "task claim");

  auto wish = Get<WishGiftsResponse>(NetConst::SMALL_GAME);
  ASSERT_EQ(wish.callbacks, 1) << wish.failText;
  EXPECT_GT(wish.record.count, 0);

  auto customer = Get<NPCRewardResponse>(NetConst::NPC_REWARD);
  ASSERT_EQ(customer.callbacks, 1) << customer.failText;
  EXPECT_GE(customer.record.total_reward, customer.record.reward);

  auto piggy = Get<PiggyBankResponse>(NetConst::GAME_PROPORTIO);
  ASSERT_EQ(piggy.callbacks, 1) << piggy.failText;
  EXPECT_GE(piggy.record.golden, 0.0);

  auto cash = Get<CashRewardResponse>(NetConst::GAIN_CASH_REWARD);
  ASSERT_EQ(cash.callbacks, 1) << cash.failText;
  ASSERT_FALSE(cash.record.list.empty());
  EXPECT_GT(cash.record.list[0].paycash_value, 0.0);

  SurpriseRequest surprise;
  surprise.jingxi_type = 1;
  ExpectUnderstood(Post<SurpriseResponse>(NetConst::GAIN_SUR_REWARD, surprise), "surprise claim");
}

TEST_F(ServerRoundTrip, OfflineRewardAfterTimeAway) {
  Login(880060);
  // An hour of absence as far as the server is concerned. It comes after the login, so the time
  // away is counted from there and the same session has to remain usable.
  AdvanceServerClock(3600);
  auto offer = Get<OfflineRewardResponse>(NetConst::OFF_LINE);
  ASSERT_EQ(offer.callbacks, 1) << offer.failText;
  // An ASSERT, because without time away there would be no offer and the claim below would prove
  // nothing.
  ASSERT_GT(offer.record.logout_duration, 0);
  EXPECT_GT(offer.record.copper_coin, 0);
  OfflineRewardRequest claim;
  claim.state = 0;
  auto claimed = Post<OfflineRewardResponse>(NetConst::OFF_LINE, claim);
  ASSERT_EQ(claimed.callbacks, 1) << claimed.failText;
  // The claim pays the amount offered, and a logout_duration of zero or less afterwards shows that
  // the time away has been used up.
  EXPECT_EQ(claimed.record.copper_coin, offer.record.copper_coin);
  EXPECT_LE(claimed.record.logout_duration, 0);
}

TEST_F(ServerRoundTrip, GuideTasksTutorialHeartbeatAndWipe) {
  Login(880070);
  auto guide = Get<GuideTaskResponse>(NetConst::GUIDE_TASK);
  ASSERT_EQ(guide.callbacks, 1) << guide.failText;
  EXPECT_TRUE(guide.record.whether_state);
  EXPECT_GT(guide.record.guide_task_id, 0);
  ExpectUnderstood(Get<GuideTaskResponse>(NetConst::GUIDE_TASK_COMPLETE), "guide task completion");

  auto tutorial = Get<NewGuideResponse>(NetConst::NEW_GUIDE);
  ASSERT_EQ(tutorial.callbacks, 1) << tutorial.failText;
  EXPECT_FALSE(tutorial.record.is_guided);
  NewGuideRequest restart;
  restart.start_id = 20002;
  auto stored = Post<NewGuideResponse>(NetConst::NEW_GUIDE, restart);
  ASSERT_EQ(stored.callbacks, 1) << stored.failText;
  // Read back with a new request, so the value must have been stored for the player and not merely
  // echoed in the answer to the POST.
  EXPECT_EQ(Get<NewGuideResponse>(NetConst::NEW_GUIDE).record.start_id, 20002);

  HeartbeatRequest beat;
  beat.logout_time = static_cast<int>(std::time(nullptr));
  // The heartbeat's answer is read in the plain form, with its members at the top level instead of
  // under "data".
  auto hb = Post<HeartbeatResponse>(NetConst::HEART_BEAT, beat, AnswerForm::Plain);
  EXPECT_EQ(hb.callbacks, 1) << hb.failText;

  // Comes last because no request of this login can succeed after it.
  auto wiped = Get<GameManagerEmpty>(NetConst::GM_CLEAR_DATA);
  ASSERT_EQ(wiped.callbacks, 1) << wiped.failText;
  // The wipe also ends the session.
  EXPECT_EQ(Get<UserDataResponse>(NetConst::WECHAT_USER).callbacks, 0);
}

}  // namespace

namespace {

// As the game does it: tasks in the Net work group, the shared client, answers on the bus.
TEST_F(ServerRoundTrip, LoginAndRefreshThroughTasksAndTheBus) {
  eng::TestDriver driver;
  eng::InstallServices(driver.GetEngine());
  // Steps the engine until the condition holds or the limit is reached. The condition is looked at
  // first; only while it is false does the call wait briefly on the shared client, so that
  // transfers can move on between steps. A false result means the limit ran out, which is why
  // callers wrap it in ASSERT_TRUE.
  auto step = [&](const std::function<bool()>& done) {
    return driver.StepUntil(
        [&] {
          if (done()) return true;
          eng::HttpClient::Shared().Wait(2);
          return false;
        },
        20000);
  };
  const int uid = 880080;
  HttpHeaders::Set("userId", std::to_string(uid));
  LoginRequest req;
  req.uid = uid;
  req.product_id = 10001;
  req.access_token = server_->SdkToken(uid);
  std::string session;
  int loginsOnBus = 0;
  // This listener and the ones below hold references to locals of the test, so they must be
  // removed before the test returns.
  EventManager::RegSprotoEvent<LoginResponse>([&](const LoginResponse&) { ++loginsOnBus; });
  CoroutineMgr::Instance()->StartCoroutine(
      EWorkType::Net, NetTools::HttpPostConnectEx<LoginResponse>(
                          NetConst::WECHAT_USER, req, [&](const LoginResponse& r) { session = r.access_token; }));
  // Waits for the broadcast, not for the callback; the next check then shows that the callback has
  // run too and left a session.
  ASSERT_TRUE(step([&] { return loginsOnBus == 1; }));
  ASSERT_FALSE(session.empty());
  HttpHeaders::Shared().SetSessionToken(session);

  // Nobody passes a callback; the balances reach the listener through the bus.
  int coins = -1;
  // -1 means no answer yet, since 0 would be a possible balance; the wait below ends at the first
  // value of 0 or more.
  EventManager::RegSprotoEvent<UserDataResponse>([&](const UserDataResponse& r) { coins = r.copper_coin; });
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net,
                                           NetTools::HttpGetConnectEx<UserDataResponse>(NetConst::WECHAT_USER));
  ASSERT_TRUE(step([&] { return coins >= 0; }));
  EXPECT_EQ(coins, 500);

  // A refused action reaches OnNetProtocolError only.
  std::vector<int> refusals;
  EventManager::OnNetProtocolError.AddEventListener(
      [&](const int& status, const std::string&) { refusals.push_back(status); });
  // Nothing was planted by this player, so harvesting plot 101 is a well-formed request that the
  // server has to refuse.
  GainPlantRequest empty;
  empty.shouhuo_type = 1;
  empty.shouhuo_id = 101;
  CoroutineMgr::Instance()->StartCoroutine(
      EWorkType::Net, NetTools::HttpPostConnectEx<GainPlantResponse>(NetConst::LAND_GAIN_CROP, empty));
  ASSERT_TRUE(step([&] { return !refusals.empty(); }));
  // The listener gets the envelope status of the refusal, where 200 would mean success.
  EXPECT_NE(refusals[0], 200);
  // Removes the listeners while the locals they refer to still exist, and keeps them from firing
  // in later tests.
  EventManager::ClearAllEvent();
}

}  // namespace
