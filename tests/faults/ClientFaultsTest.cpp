// The real game against the real server and the Java stand-in, through a proxy that breaks answers:
// every fault ends in a box, a toast or a paced, bounded retry, never in a player stuck on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "FaultsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/java/SanitizerNotes.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/View.h"
#include "fault_proxy/FaultProxy.h"
#include "game/config/ConfigTables.h"
#include "game/config/loader/DataManager.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/EventManager.h"
#include "game/core/FEvent.h"
#include "game/core/StateMachine.h"
#include "game/core/launch/GameBoot.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/NetErrorPanel.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideModule.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/Requests.h"
#include "game/net/SessionRenewal.h"
#include "game/net/login/NetDataManager.h"
#include "game/panels/production/PlantPanel.h"
#include "game/scene/SceneModule.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalServerFixture.h"

// A table the server does not have: it refuses it.
HS_CONFIG_TABLE(CNoSuchTableConfig, NoSuchTableConfig, AdvertInfo, ad_name)

namespace {

using hstest::Fault;
using hstest::FaultKind;
using hstest::On;
using hstest::OnTable;
using hstest::PathClass;
using hstest::SeenRequest;
using hstest::StateId;

class ClientFaults : public hstest::FaultsFixture {};

// Asks for the warehouse list (a request that carries the session), counting its answers and failures.
void AskWarehouse(int& answers, int& failures) {
  CoroutineMgr::Instance()->StartCoroutine(
      EWorkType::Net, NetTools::HttpGetConnectEx<StoreListResponse>(
                          NetConst::STORES_BAG, [&answers](const StoreListResponse&) { ++answers; },
                          [&failures](const std::string&) { ++failures; }));
}

// Answers that cannot be decoded reach the same boxes as lost ones, and the retry gets through.
TEST_F(ClientFaults, UndecodableStartAnswersOfferTheirRetryBox) {
  struct Case {
    const char* what;
    hstest::FaultProxy::Rule rule;
    const char* box;
  } cases[] = {
      {"login not JSON", On("POST", NetConst::WECHAT_USER, {FaultKind::NotJson}), "登陆失败,请重试"},
      {"login without a session token",
       On("POST", NetConst::WECHAT_USER, {.kind = FaultKind::Patch, .patch = {{"access_token", ""}}}),
       "登陆失败,请重试"},
      {"advert table not JSON", OnTable("AdvertConfig", {FaultKind::NotJson}), "游戏错误,请联系客服"},
      {"queued table with wrong types", OnTable("ShouhuoConfig", {FaultKind::WrongTypes}), "游戏错误,请联系客服"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    proxy().SetRule(c.rule);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(RunUntil([&] { return BoxSays(c.box); })) << "state " << StateId();
    EXPECT_NE(StateId(), 2);
    proxy().ClearRule();
    ASSERT_NO_FATAL_FAILURE(TapBox(true));
    ASSERT_TRUE(RunUntil([] { return StateId() == 2; }, 30)) << "state " << StateId();
    EXPECT_FALSE(eng::Platform::QuitRequested());
  }
}

// A plot list without the last plot, or with no rows at all, still closes the splash.
TEST_F(ClientFaults, AnyFirstPlotListClosesTheSplash) {
  struct Case {
    const char* what;
    Fault fault;
  } cases[] = {{"ids out of range", {FaultKind::IdsOutOfRange}},
               {"no rows", {.kind = FaultKind::Patch, .patch = {{"list", nlohmann::json::array()}}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    proxy().SetRule(On("POST", NetConst::LAND_LISTS, c.fault));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(RunUntil(hstest::InHomestead, 40));
    EXPECT_TRUE(RunUntil([] { return !UIManager::Instance()->FindGroup("SplashPanel"); }, 20));
  }
}

// Plot lists that arrive after the splash has closed leave no lookup of it waiting and no poll for
// it running, however many arrive.
TEST_F(ClientFaults, PlotListsAfterTheSplashLeaveNoLookupWaiting) {
  ASSERT_NO_FATAL_FAILURE(StartInHomestead());
  RunGameSeconds(1);
  UIManager* ui = UIManager::Instance();
  ASSERT_EQ(ui->DelayedLookupCount("SplashPanel"), 0u);
  ASSERT_FALSE(ui->DelayedLookupRunning());
  constexpr int kLists = 20;
  ProduceListRequest req;
  req.type = 1;
  int answered = 0;
  for (int i = 0; i < kLists; ++i)
    net::Post<LandListResponse>(NetConst::LAND_LISTS, req, [&](const LandListResponse& r) {
      answered++;
      EXPECT_EQ(r.list.size(), 6u);
    });
  ASSERT_TRUE(RunUntil([&] { return answered == kLists; }));
  RunGameSeconds(0.5);  // every plot's ground drawn
  EXPECT_EQ(ui->DelayedLookupCount("SplashPanel"), 0u);
  EXPECT_FALSE(ui->DelayedLookupRunning());
}

// A plot list that keeps failing is asked for again with growing pauses, a bounded number of
// times; then the network-error box, and closing it starts a new round that gets through.
TEST_F(ClientFaults, FailedPlotListIsRetriedPacedThenOffersTheNetworkErrorBox) {
  proxy().SetRule(On("POST", NetConst::LAND_LISTS, {FaultKind::Reset}));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(RunUntil([] { return StateId() == 2; }, 40));
  ASSERT_TRUE(RunUntil([&] { return proxy().Count(NetConst::LAND_LISTS) >= 1; }));
  // Per game second: never more than two requests.
  std::vector<int> perSecond;
  int last = proxy().Count(NetConst::LAND_LISTS);
  for (int s = 0; s < 30 && !NetErrorShown(); ++s) {
    RunGameSeconds(1);
    const int now = proxy().Count(NetConst::LAND_LISTS);
    perSecond.push_back(now - last);
    last = now;
  }
  ASSERT_TRUE(NetErrorShown()) << "no network-error box after 30 s of failed plot lists";
  EXPECT_LE(*std::max_element(perSecond.begin(), perSecond.end()), 2);
  EXPECT_EQ(proxy().Count(NetConst::LAND_LISTS), 5);  // the first and four retries
  EXPECT_TRUE(UIManager::Instance()->FindGroup("SplashPanel"));

  proxy().ClearRule();
  hstest::RunFrames(driver, 40);
  auto* panel = UIManager::Instance()->GetUI<NetErrorPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(hstest::TapWidget(driver, panel->mCtrl->close_btn->Owner(), 2));
  EXPECT_TRUE(RunUntil([] { return !UIManager::Instance()->FindGroup("SplashPanel"); }, 20));
}

// The crop list of an open planting panel that keeps failing is asked for again with growing pauses,
// a bounded number of times; then the player is told, and the next opening asks again.
TEST_F(ClientFaults, FailedCropListIsRetriedPacedAndBoundedWhileThePanelIsOpen) {
  ASSERT_NO_FATAL_FAILURE(StartInHomestead());
  proxy().SetRule(On("GET", NetConst::LAND_CROP_LISTS, {FaultKind::Reset}));
  const int before = proxy().Count(NetConst::LAND_CROP_LISTS);
  UIManager::Instance()->OpenUI<PlantPanel>(std::make_shared<PlantPanelParameter>(101));
  ASSERT_TRUE(RunUntil([&] { return proxy().Count(NetConst::LAND_CROP_LISTS) > before; }));
  std::vector<int> perSecond;
  int last = proxy().Count(NetConst::LAND_CROP_LISTS);
  bool told = false;
  for (int s = 0; s < 30; ++s) {
    for (int tenth = 0; tenth < 10; ++tenth) {
      RunGameSeconds(0.1);
      told = told || std::ranges::count(hstest::ToastTexts(), "网络异常,请重试") > 0;
    }
    const int now = proxy().Count(NetConst::LAND_CROP_LISTS);
    perSecond.push_back(now - last);
    last = now;
  }
  EXPECT_LE(*std::max_element(perSecond.begin(), perSecond.end()), 2);
  EXPECT_EQ(proxy().Count(NetConst::LAND_CROP_LISTS) - before, 5);  // the first and four retries
  EXPECT_TRUE(told) << "the player was not told";
  ASSERT_TRUE(UIManager::Instance()->GetUI<PlantPanel>()) << "the panel stays usable";

  proxy().ClearRule();
  UIManager::Instance()->CloseUI(PlantPanel::kPanelName);
  ASSERT_TRUE(RunUntil([] { return !UIManager::Instance()->FindGroup(PlantPanel::kPanelName); }));
  UIManager::Instance()->OpenUI<PlantPanel>(std::make_shared<PlantPanelParameter>(101));
  EXPECT_TRUE(RunUntil([] {
    auto* panel = UIManager::Instance()->GetUI<PlantPanel>();
    return panel && !panel->cropLockList.empty();
  })) << "the next opening did not get its list";
}

// An order whose level has no table row is not complete: nothing is handed in by itself.
TEST_F(ClientFaults, OrderWithoutTableRowIsNotHandedIn) {
  ASSERT_NO_FATAL_FAILURE(StartInHomestead());
  const int handedIn = proxy().Count(NetConst::ORDER_LISTS, "POST");
  proxy().SetRule(On("GET", NetConst::ORDER_LISTS,
                     {.kind = FaultKind::Patch,
                      .patch = {{"order_level", 987654}, {"list", {{{"crop_id", 20001}, {"crop_count", 99}}}}}}));
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net,
                                           NetTools::HttpGetConnectEx<OrderListResponse>(NetConst::ORDER_LISTS));
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->OrderLevel == 987654; }));
  RunGameSeconds(5);
  EXPECT_EQ(proxy().Count(NetConst::ORDER_LISTS, "POST"), handedIn);
}

// A complete order whose hand-in keeps failing is sent again with growing pauses, a bounded number
// of times, instead of a burst.
TEST_F(ClientFaults, FailedOrderHandInIsRetriedPacedAndBounded) {
  ASSERT_NO_FATAL_FAILURE(StartInHomestead());
  const OrderListResponse real = *GameManager::Instance()->OrderListInfo;
  ASSERT_FALSE(real.list.empty());
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& r : real.list) rows.push_back({{"crop_id", r.crop_id}, {"crop_count", 9999}});
  auto complete = On("GET", NetConst::ORDER_LISTS, {.kind = FaultKind::Patch, .patch = {{"list", rows}}});
  auto refuse = On("POST", NetConst::ORDER_LISTS, {.kind = FaultKind::HttpStatus, .status = 500});
  proxy().SetRule([=](const SeenRequest& r) {
    auto f = complete(r);
    return f ? f : refuse(r);
  });
  const int before = proxy().Count(NetConst::ORDER_LISTS, "POST");
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net,
                                           NetTools::HttpGetConnectEx<OrderListResponse>(NetConst::ORDER_LISTS));
  ASSERT_TRUE(RunUntil([&] { return proxy().Count(NetConst::ORDER_LISTS, "POST") > before; }));
  std::vector<int> perSecond;
  int last = proxy().Count(NetConst::ORDER_LISTS, "POST");
  for (int s = 0; s < 40; ++s) {
    RunGameSeconds(1);
    const int now = proxy().Count(NetConst::ORDER_LISTS, "POST");
    perSecond.push_back(now - last);
    last = now;
  }
  EXPECT_LE(*std::max_element(perSecond.begin(), perSecond.end()), 2);
  EXPECT_EQ(proxy().Count(NetConst::ORDER_LISTS, "POST") - before, 6);  // the first and five retries
}

// A session the server ended is renewed by one new login and the request is sent again; when the
// new login fails too, the network-error box.
TEST_F(ClientFaults, EndedSessionLogsInAgainOnceAndResends) {
  ASSERT_NO_FATAL_FAILURE(StartInHomestead());
  const int logins = proxy().Count(NetConst::WECHAT_USER, "POST");
  const int stores = proxy().Count(NetConst::STORES_BAG, "GET");
  proxy().SetRule(On("GET", NetConst::STORES_BAG, {.kind = FaultKind::HttpStatus, .status = 401}, 1));
  int answers = 0, failures = 0;
  AskWarehouse(answers, failures);
  ASSERT_TRUE(RunUntil([&] { return answers + failures > 0; }));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(proxy().Count(NetConst::WECHAT_USER, "POST"), logins + 1);
  EXPECT_EQ(proxy().Count(NetConst::STORES_BAG, "GET"), stores + 2);
  EXPECT_FALSE(NetErrorShown());

  // The server also refuses the new login.
  const int loginsNow = proxy().Count(NetConst::WECHAT_USER, "POST");
  auto ended = On("GET", NetConst::STORES_BAG, {.kind = FaultKind::HttpStatus, .status = 401});
  auto refused = On("POST", NetConst::WECHAT_USER, {.kind = FaultKind::Refusal, .status = 4001, .message = "登录过期"});
  proxy().SetRule([=](const SeenRequest& r) {
    auto f = ended(r);
    return f ? f : refused(r);
  });
  answers = failures = 0;
  AskWarehouse(answers, failures);
  ASSERT_TRUE(RunUntil([&] { return answers + failures > 0; }));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(proxy().Count(NetConst::WECHAT_USER, "POST"), loginsNow + 1);
  EXPECT_TRUE(RunUntil([&] { return NetErrorShown(); }, 5));
}

// Only a login's own answer decides it: a refusal of another request that arrives while the server
// login is under way, at the start or while an ended session is renewed, is not the login's refusal.
TEST_F(ClientFaults, ARefusalOfAnotherRequestDuringALoginDoesNotRefuseTheLogin) {
  auto slowLogin = On("POST", NetConst::WECHAT_USER, {.kind = FaultKind::Delay, .ms = 800});
  auto refused = On("GET", NetConst::ORDER_LISTS, {.kind = FaultKind::Refusal, .status = 4003, .message = "现在不行"});
  // Armed by the test: the next warehouse request is answered as by a server that ended the session.
  auto endSession = std::make_shared<std::atomic<bool>>(false);
  auto ended = [endSession](const SeenRequest& r) -> std::optional<Fault> {
    if (r.method != "GET" || r.path != NetConst::STORES_BAG || !endSession->exchange(false)) return std::nullopt;
    return Fault{.kind = FaultKind::HttpStatus, .status = 401};
  };
  proxy().SetRule([=](const SeenRequest& r) -> std::optional<Fault> {
    if (auto f = slowLogin(r)) return f;
    if (auto f = ended(r)) return f;
    return refused(r);
  });
  // Refusals heard while a login's answer is still out.
  int refusalsDuringLogin = 0;
  FEvent<int, std::string>::Callback heard([&](int status, const std::string&) {
    if (status == 4003 && (NetDataManager::Instance()->SessionToken().empty() || SessionRenewal::Running()))
      ++refusalsDuringLogin;
  });
  EventManager::OnNetProtocolError.AddEventListener(heard);
  struct Unlisten {
    FEvent<int, std::string>::Callback& cb;
    ~Unlisten() { EventManager::OnNetProtocolError.RemoveListener(cb); }
  } unlisten{heard};
  auto loginBox = [&] { return BoxSays("登陆失败,请重试"); };

  // At the start.
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(RunUntil([&] { return proxy().Count(NetConst::WECHAT_USER, "POST") == 1; }, 40));
  net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
  bool boxed = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        boxed = boxed || loginBox();
        return hstest::InHomestead();
      },
      40));
  EXPECT_GE(refusalsDuringLogin, 1) << "the refusal did not arrive while the login was under way";
  EXPECT_FALSE(boxed) << "another request's refusal was taken for the login's";
  EXPECT_EQ(proxy().Count(NetConst::WECHAT_USER, "POST"), 1);

  // While an ended session is renewed.
  ASSERT_TRUE(RunUntil([] { return !UIManager::Instance()->FindGroup("SplashPanel"); }, 20));
  const int logins = proxy().Count(NetConst::WECHAT_USER, "POST");
  const int refusalsBefore = refusalsDuringLogin;
  int answers = 0, failures = 0;
  *endSession = true;
  AskWarehouse(answers, failures);
  ASSERT_TRUE(RunUntil([&] { return proxy().Count(NetConst::WECHAT_USER, "POST") > logins; }));
  ASSERT_TRUE(SessionRenewal::Running());
  net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
  ASSERT_TRUE(RunUntil([&] { return answers + failures > 0; }));
  EXPECT_GT(refusalsDuringLogin, refusalsBefore) << "the refusal did not arrive while the session was renewed";
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(proxy().Count(NetConst::WECHAT_USER, "POST"), logins + 1);
  RunGameSeconds(1);
  EXPECT_FALSE(NetErrorShown());

  // The renewal's own refusal still fails it.
  auto ownRefusal =
      On("POST", NetConst::WECHAT_USER, {.kind = FaultKind::Refusal, .status = 4001, .message = "登录过期"});
  proxy().SetRule([=](const SeenRequest& r) {
    auto f = ended(r);
    return f ? f : ownRefusal(r);
  });
  answers = failures = 0;
  *endSession = true;
  AskWarehouse(answers, failures);
  ASSERT_TRUE(RunUntil([&] { return answers + failures > 0; }));
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(RunUntil([&] { return NetErrorShown(); }, 5));
}

// A tutorial record that cannot be read is asked for again, so a new player still gets the tutorial.
TEST_F(ClientFaults, UnreadableTutorialRecordIsAskedForAgain) {
  proxy().SetRule(On("GET", NetConst::NEW_GUIDE, {FaultKind::NotJson}, 2));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(RunUntil([] { return GuideManager::Instance()->isGuiding; }, 40));
  EXPECT_GE(proxy().Count(NetConst::NEW_GUIDE), 3);
}

// A table refused while another box is open gets its reload box once that box has closed, and every
// request of it that was waiting is retried by that box.
TEST_F(ClientFaults, RefusedTableBoxWaitsForTheOpenBoxAndRetriesEveryWaiter) {
  proxy().SetRule(On("POST", NetConst::WECHAT_USER, {FaultKind::NotJson}));
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(RunUntil([&] { return BoxSays("登陆失败,请重试"); })) << "state " << StateId();
  auto tableRequests = [&] {
    int n = 0;
    for (const auto& r : proxy().Seen()) n += r.body.find("NoSuchTableConfig") != std::string::npos;
    return n;
  };
  DataManager::Instance()->GetGameConfig<CNoSuchTableConfig>();
  DataManager::Instance()->GetGameConfig<CNoSuchTableConfig>();
  ASSERT_TRUE(RunUntil([&] { return tableRequests() == 2 && DataManager::Instance()->PendingRequests() == 0; }));
  RunGameSeconds(1);
  EXPECT_TRUE(BoxSays("登陆失败,请重试"));  // the open box stays as it was

  proxy().ClearRule();
  ASSERT_NO_FATAL_FAILURE(TapBox(true));  // retries the login and closes its box
  ASSERT_TRUE(RunUntil([&] { return BoxSays("游戏错误,请联系客服"); })) << "the reload box never came";
  ASSERT_NO_FATAL_FAILURE(TapBox(true));
  EXPECT_TRUE(RunUntil([&] { return tableRequests() == 4; })) << tableRequests();
}

// The data wipe quits only once its request has reached the server.
TEST_F(ClientFaults, DataWipeQuitsAfterItsRequestWasAnswered) {
  ASSERT_NO_FATAL_FAILURE(StartInHomestead());
  const std::string uid = NetDataManager::Instance()->tLoginJsonData.id;
  ASSERT_TRUE(hstest::TheWorld().server.Player(uid).is_object());
  GameManager::Instance()->ClearData();
  EXPECT_FALSE(eng::Platform::QuitRequested());
  ASSERT_TRUE(RunUntil([] { return eng::Platform::QuitRequested(); }, 10));
  EXPECT_EQ(proxy().Count(NetConst::GM_CLEAR_DATA), 1);
  EXPECT_FALSE(hstest::TheWorld().server.Player(uid).is_object()) << "the player's data is still stored";
}

}  // namespace
