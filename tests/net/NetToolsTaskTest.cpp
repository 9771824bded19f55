// The request operations as tasks in the frame loop: started, stopped, answered out of order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "TlsFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/Services.h"
#include "engine/testing/TestDriver.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/EventManager.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/NetTools.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"

namespace {

// The slow answer must stay slower than opening a second connection, which an instrumented build
// takes well over 150 ms to do.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr auto kSlowAnswer = std::chrono::milliseconds(1500);
#else
constexpr auto kSlowAnswer = std::chrono::milliseconds(150);
#endif

// Notes the order of what the transport does.
std::vector<std::string>& Trace() {
  // The sink and the tests' callbacks append to this one list, which makes their relative order
  // visible. SetUp empties it for each test.
  static std::vector<std::string> t;
  return t;
}

struct TraceSink {
  template <class T>
  static void Broadcast(const T&) {
    Trace().push_back("broadcast");
  }
  static void ProtocolError(int status, const std::string& message) {
    Trace().push_back("error " + std::to_string(status) + " " + message);
  }
};

// One server serves the whole suite, while the driver, the settings and the host object are made
// anew for each test. The route handlers run on server threads, so the values they share with the
// tests, hits_ and release_, are atomic.
class NetToolsTasks : public ::testing::Test {
 protected:
  // The derived fixture below inherits this function, so it runs once more for that suite and
  // creates a second server after the first was deleted.
  static void SetUpTestSuite() {
    release_ = false;  // a suite run before this one released its hanging answers
    server_ = new hstest::LoopbackServer(true);
    auto& s = server_->Http();
    // The shared client keeps its connections; a short idle limit lets the server stop quickly.
    s.set_keep_alive_timeout(1);
    s.Get("/order", [](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(R"({"status":200,"data":{"order_level":3,"reward":1200}})", "application/json");
    });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(kSlowAnswer);
      res.set_content(R"({"status":200,"data":{"reward":1}})", "application/json");
    });
    s.Get("/fast", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"status":200,"data":{"reward":2}})", "application/json");
    });
    s.Get("/refused", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"status":4003,"message":"任务还没有完成"})", "application/json");
    });
    // Echoes the posted body in message, so a test can compare the exact text that was sent.
    // Status and reward sit at the top level because this route answers in the plain form.
    s.Post("/beat", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(nlohmann::json{{"status", 200}, {"message", req.body}, {"reward", 4}}.dump(), "application/json");
    });
    s.Get("/hang", [](const httplib::Request&, httplib::Response& res) {
      // Holds the answer back until a test sets release_, but for at most 200 waits of 10 ms,
      // about 2 seconds, so a handler cannot stay here for good.
      for (int i = 0; i < 200 && !release_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content(R"({"status":200,"data":{}})", "application/json");
    });
    server_->Start();
  }
  static void TearDownTestSuite() {
    // Released before the server is deleted, so that a handler still waiting in /hang ends early
    // and does not hold up the shutdown.
    release_ = true;
    delete server_;
  }

  void SetUp() override {
    Trace().clear();
    hits_ = 0;
    AppConfig config;
    // The port is known only once the server runs, so the address is built here for each test.
    config.uri = "127.0.0.1:" + std::to_string(server_->Port());
    config.caFile = server_->CaFile();
    // The settings are process-wide. They are put in place before a request is made, and TearDown
    // replaces them with defaults.
    AppConfig::Use(config);
    HttpHeaders::Shared().Clear();
    HttpHeaders::Shared().FillDefaults(config);
    eng::InstallServices(driver_.GetEngine());
    // The tests start their tasks on this component, so stopping its tasks or destroying its owner
    // ends the requests with it.
    host_ = eng::SceneObject::Create("NetHost")->AddComponent<eng::Component>();
  }
  void TearDown() override {
    HttpHeaders::Shared().Clear();
    AppConfig::Use(AppConfig());
  }

  // Frames until `done`, letting the network work between frames.
  bool StepUntil(const std::function<bool()>& done) {
    return driver_.StepUntil(
        [&] {
          // The condition is checked before the wait, so a step that already finds its answer
          // loses no time on the network.
          if (done()) return true;
          eng::HttpClient::Shared().Wait(2);
          return false;
        },
        5000);
  }

  // Static, because the route handlers capture nothing and the suite-level functions have no
  // fixture object.
  static inline hstest::LoopbackServer* server_ = nullptr;
  static inline std::atomic<int> hits_{0};
  static inline std::atomic<bool> release_{false};
  eng::TestDriver driver_;
  eng::Component* host_ = nullptr;
};

TEST_F(NetToolsTasks, NothingIsSentUntilTheTaskStarts) {
  int got = 0;
  // Building the task must send nothing. The five frames and the 20 ms pause give a request sent
  // too early time to reach the server and raise hits_.
  eng::Task task = NetTools::HttpGetConnectEx<OrderListResponse, TraceSink>(
      "/order", [&](const OrderListResponse& r) { got = r.order_level; });
  driver_.Step(5);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(hits_, 0);
  host_->StartTask(std::move(task));
  ASSERT_TRUE(StepUntil([&] { return got != 0; }));
  EXPECT_EQ(got, 3);
  EXPECT_EQ(hits_, 1);
}

TEST_F(NetToolsTasks, CallbackComesBeforeTheBroadcastAndNullCallbacksStillBroadcast) {
  host_->StartTask(NetTools::HttpGetConnectEx<OrderListResponse, TraceSink>(
      "/order", [&](const OrderListResponse&) { Trace().push_back("callback"); }));
  // Waits for both entries, since stopping at the first would not prove that a broadcast follows
  // the callback.
  ASSERT_TRUE(StepUntil([&] { return Trace().size() == 2; }));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"callback", "broadcast"}));

  Trace().clear();
  // No callbacks are passed at all; the record must still go out to the sink.
  host_->StartTask(NetTools::HttpGetConnectEx<OrderListResponse, TraceSink>("/order"));
  ASSERT_TRUE(StepUntil([&] { return !Trace().empty(); }));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"broadcast"}));
}

// Whoever polls for the answer during the frame's updates (the task queue) sees it in the frame the
// HTTP poll received it, not one frame later.
TEST_F(NetToolsTasks, AnswerIsHandledInTheNetPhaseAheadOfTheFrameUpdates) {
  // Count marks that the callback has not run yet, so the loop below ends once a real phase has
  // been stored.
  eng::Phase phase = eng::Phase::Count;
  host_->StartTask(NetTools::HttpGetConnectEx<OrderListResponse, TraceSink>(
      "/order", [&](const OrderListResponse&) { phase = eng::Engine::Current()->CurrentPhase(); }));
  ASSERT_TRUE(StepUntil([&] { return phase != eng::Phase::Count; }));
  EXPECT_EQ(phase, eng::Phase::Net);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"broadcast"}));
}

TEST_F(NetToolsTasks, AThrowingCallbackIsLoggedAndTheNextAnswersStillArrive) {
  eng::LogCapture log;
  host_->StartTask(NetTools::HttpGetConnectEx<OrderListResponse, TraceSink>(
      "/order", [](const OrderListResponse&) -> void { throw std::runtime_error("broken handler"); }));
  int got = 0;
  host_->StartTask(
      NetTools::HttpGetConnectEx<OrderListResponse, TraceSink>("/order", [&](const OrderListResponse&) { ++got; }));
  // Waits for both effects because the two requests may finish in either order. The count of 1
  // also shows that the exception was logged once and not repeated.
  ASSERT_TRUE(StepUntil([&] { return got == 1 && log.Count(eng::LogLevel::Error, "broken handler") == 1; }));
  driver_.Step(2);
  // The task whose callback threw must end like the other one; if it lingered, the host would
  // still count it.
  EXPECT_EQ(eng::TaskScheduler::Current()->CountOn(host_), 0u) << "both request tasks ended";
}

TEST_F(NetToolsTasks, RefusalRaisesTheProtocolErrorOnly) {
  int calls = 0;
  // Both callbacks raise the same counter, so a zero at the end rules out a record as well as a
  // failure.
  host_->StartTask(NetTools::HttpGetConnectEx<GuideTaskResponse, TraceSink>(
      "/refused", [&](const GuideTaskResponse&) { ++calls; }, [&](const std::string&) { ++calls; }));
  ASSERT_TRUE(StepUntil([&] { return !Trace().empty(); }));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"error 4003 任务还没有完成"}));
  EXPECT_EQ(calls, 0);
}

// Only the refused request hears its refusal, ahead of the sink; an answer or a failure never
// reaches the refusal callback.
TEST_F(NetToolsTasks, TheRequestsOwnRefusalReachesItBeforeTheSink) {
  // Each case lists the full expected trace. /refused gives the request's own callback first and
  // the sink second, /fast gives an answer and a broadcast, and /missing has no route, so its 404
  // counts as a failure and leaves the sink silent.
  struct Case {
    const char* path;
    std::vector<std::string> trace;
  } cases[] = {
      {"/refused", {"own 4003 任务还没有完成", "error 4003 任务还没有完成"}},
      {"/fast", {"answer", "broadcast"}},
      {"/missing", {"failure"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Trace().clear();
    host_->StartTask(NetTools::HttpGetConnectEx<GuideTaskResponse, TraceSink>(
        c.path, [](const GuideTaskResponse&) { Trace().push_back("answer"); },
        [](const std::string&) { Trace().push_back("failure"); },
        [](int status, const std::string& message) {
          Trace().push_back("own " + std::to_string(status) + " " + message);
        }));
    // The wait ends as soon as enough entries exist. The two extra frames let a surplus entry
    // appear, which the exact comparison would then catch.
    ASSERT_TRUE(StepUntil([&] { return Trace().size() >= c.trace.size(); }));
    driver_.Step(2);
    EXPECT_EQ(Trace(), c.trace);
  }
}

TEST_F(NetToolsTasks, AnswersAreHandledInTheOrderTheyFinish) {
  std::vector<int> order;
  host_->StartTask(NetTools::HttpGetConnectEx<OrderCompleteResponse, TraceSink>(
      "/slow", [&](const OrderCompleteResponse& r) { order.push_back(r.reward); }));
  host_->StartTask(NetTools::HttpGetConnectEx<OrderCompleteResponse, TraceSink>(
      "/fast", [&](const OrderCompleteResponse& r) { order.push_back(r.reward); }));
  ASSERT_TRUE(StepUntil([&] { return order.size() == 2; }));
  // /slow was started first but answers last, so its reward 1 comes after the 2 from /fast.
  // Handling answers in start order would give {1, 2}.
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(NetToolsTasks, PlainPostDecodesTheWholeBody) {
  HeartbeatRequest beat;
  beat.logout_time = 1700000000;
  UserDataResponse seen;
  bool done = false;
  host_->StartTask(
      NetTools::HttpPostConnect<UserDataResponse, TraceSink>("/beat", beat, [&](const UserDataResponse& r) {
        seen = r;
        done = true;
      }));
  ASSERT_TRUE(StepUntil([&] { return done; }));
  // The status is part of the record here, unlike in the enveloped form, where it stays outside.
  EXPECT_EQ(seen.status, 200);
  // The server sent back the body it received, so this pins the posted JSON: one member, with the
  // number unquoted.
  EXPECT_EQ(seen.message, R"({"logout_time":1700000000})");
  EXPECT_EQ(seen.reward, 4);
}

TEST_F(NetToolsTasks, StoppedTaskCancelsItsRequestAndCallsNobody) {
  int calls = 0;
  // The trailing 9 tags the task, and StopTasks(9) below finds it by that tag.
  eng::TaskHandle h =
      host_->StartTask(NetTools::HttpGetConnectEx<GameManagerEmpty, TraceSink>(
                           "/hang", [&](const GameManagerEmpty&) { ++calls; }, [&](const std::string&) { ++calls; }),
                       9);
  driver_.Step(3);
  // Confirms that the transfer is really under way; otherwise the zero after the stop would prove
  // nothing.
  EXPECT_EQ(eng::HttpClient::Shared().InFlight(), 1u);
  host_->StopTasks(9);
  EXPECT_EQ(eng::HttpClient::Shared().InFlight(), 0u) << "the transfer goes with its task";
  // Lets the server finish its answer while frames go on, so a callback that outlived its task
  // would have the chance to run and be counted.
  release_ = true;
  driver_.Step(30);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Trace().empty());
  // The flag is shared by the whole suite; left set, /hang would answer at once in later tests.
  release_ = false;
}

TEST_F(NetToolsTasks, HostDestroyedMidRequestCallsNobody) {
  int calls = 0;
  host_->StartTask(NetTools::HttpGetConnectEx<OrderCompleteResponse, TraceSink>(
      "/slow", [&](const OrderCompleteResponse&) { ++calls; }, [&](const std::string&) { ++calls; }));
  driver_.Step(1);
  // Destroying the owner takes the component with it, so host_ must not be used after this point.
  eng::SceneObject::Destroy(host_->Owner());
  driver_.Step(1);
  // In an ordinary build /slow answers after 150 ms, so this pause outlasts it, and the frames
  // that follow would deliver the answer if the request were still alive.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  driver_.Step(10);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Trace().empty());
}

}  // namespace

namespace {

// The same operations with the game's own bus and work groups.
class NetToolsOnTheBus : public NetToolsTasks {
 protected:
  void TearDown() override {
    // The listeners hold references to locals of the finished test, so they have to be dropped
    // before another test can raise an event.
    EventManager::ClearAllEvent();
    NetToolsTasks::TearDown();
  }
};

// No sink is named here, so the default one is used and answers go to the game's event bus.
// Listeners are picked by record type: the order answer adds its level 3 to orders and leaves
// completes at 0.
TEST_F(NetToolsOnTheBus, AnswerReachesListenersOfItsExactRecordTypeOnly) {
  int orders = 0, completes = 0;
  EventManager::RegSprotoEvent<OrderListResponse>([&](const OrderListResponse& r) { orders += r.order_level; });
  EventManager::RegSprotoEvent<OrderCompleteResponse>([&](const OrderCompleteResponse&) { ++completes; });
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net, NetTools::HttpGetConnectEx<OrderListResponse>("/order"));
  ASSERT_TRUE(StepUntil([&] { return orders != 0; }));
  EXPECT_EQ(orders, 3);
  EXPECT_EQ(completes, 0);
}

TEST_F(NetToolsOnTheBus, RefusalIsRaisedAsOnNetProtocolError) {
  std::vector<std::pair<int, std::string>> errors;
  int broadcasts = 0;
  EventManager::OnNetProtocolError.AddEventListener(
      [&](const int& status, const std::string& message) { errors.emplace_back(status, message); });
  // This listener is registered for the very record type requested, so a zero shows that a refusal
  // is not broadcast as an empty record.
  EventManager::RegSprotoEvent<GuideTaskResponse>([&](const GuideTaskResponse&) { ++broadcasts; });
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net, NetTools::HttpGetConnectEx<GuideTaskResponse>("/refused"));
  ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors[0], (std::pair<int, std::string>{4003, "任务还没有完成"}));
  EXPECT_EQ(broadcasts, 0);
}

TEST_F(NetToolsOnTheBus, ClearingTheNetGroupStopsEveryRequest) {
  int calls = 0;
  auto count = [&](const GameManagerEmpty&) { ++calls; };
  auto fail = [&](const std::string&) { ++calls; };
  // Three requests share the group, so clearing it must cancel all of them and not just the
  // latest.
  for (int i = 0; i < 3; ++i)
    CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net,
                                             NetTools::HttpGetConnectEx<GameManagerEmpty>("/hang", count, fail));
  driver_.Step(2);
  EXPECT_EQ(eng::HttpClient::Shared().InFlight(), 3u);
  CoroutineMgr::Instance()->ClearCoroutines(EWorkType::Net);
  // Checked without stepping a frame: clearing the group cancels the transfers at once.
  EXPECT_EQ(eng::HttpClient::Shared().InFlight(), 0u);
  release_ = true;
  driver_.Step(20);
  EXPECT_EQ(calls, 0);
  release_ = false;
  // A fresh request in the group afterwards works.
  int level = 0;
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net,
                                           NetTools::HttpGetConnectEx<OrderListResponse>(
                                               "/order", [&](const OrderListResponse& r) { level = r.order_level; }));
  ASSERT_TRUE(StepUntil([&] { return level != 0; }));
}

}  // namespace
