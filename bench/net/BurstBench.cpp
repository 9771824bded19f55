// 200 game-server requests started as tasks in one frame against a loopback HTTPS server, the frame
// loop stepped until every answer has been handled; reports requests per second and the connections
// opened.
#include <benchmark/benchmark.h>

#include "TlsFixture.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/Services.h"
#include "engine/testing/TestDriver.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"

namespace {

// Sink type handed to the request template; decoded answers end in a counter here, and protocol
// errors are dropped.
struct CountingSink {
  static inline long broadcasts = 0;
  template <class T>
  static void Broadcast(const T&) {
    ++broadcasts;
  }
  static void ProtocolError(int, const std::string&) {}
};

constexpr int kBurst = 200;

void BM_BurstOf200Requests(benchmark::State& state) {
  hstest::LoopbackServer server(true);
  // httplib keeps a pool thread on a connection for as long as it stays open, so at most 8
  // connections are served at once. The server takes ownership of the returned pool.
  server.Http().new_task_queue = [] { return new httplib::ThreadPool(8); };
  // A low limit would make the server close connections during the run and raise the connection
  // counters.
  server.Http().set_keep_alive_max_count(100000);
  server.Http().set_keep_alive_timeout(1);
  const std::string answer =
      R"({"status":200,"message":"","data":{"list":[{"shouhuo_id":101,"crop_id":20001,"end_time":30,"crop_unlock":1},)"
      R"({"shouhuo_id":102,"crop_id":0,"end_time":0,"crop_unlock":1}],"golden":0}})";
  server.Http().Post(NetConst::LAND_LISTS, [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(answer, "application/json");
  });
  server.Start();

  AppConfig config;
  // The port is known only once the server has started, so the config is built after Start and put
  // in use before the first request.
  config.uri = "127.0.0.1:" + std::to_string(server.Port());
  config.caFile = server.CaFile();
  AppConfig::Use(config);
  HttpHeaders::Shared().FillDefaults(config);
  auto& client = eng::HttpClient::Shared();
  NetTools::ApplyTrustSettings();
  // The client is shared by the process, so connections opened earlier are subtracted.
  const long connectionsBefore = client.ConnectionsOpened();

  eng::TestDriver driver;
  eng::InstallServices(driver.GetEngine());
  eng::Component* host = eng::SceneObject::Create("NetHost")->AddComponent<eng::Component>();

  ProduceListRequest body;
  body.type = 1;
  long completed = 0;
  long failed = 0;
  long bursts = 0;
  long frames = 0;
  for (auto _ : state) {
    // The counters run on across bursts: with 200 answers already handled, the next target is 400.
    // Failures count too, so a failed request cannot keep the burst from finishing.
    const long target = completed + failed + kBurst;
    for (int i = 0; i < kBurst; ++i) {
      host->StartTask(NetTools::HttpPostConnectEx<LandListResponse, CountingSink>(
          NetConst::LAND_LISTS, body, [&](const LandListResponse&) { ++completed; },
          [&](const std::string&) { ++failed; }));
    }
    driver.StepUntil(
        [&] {
          ++frames;
          if (completed + failed >= target) return true;
          // Waiting on the client between checks gives the network time instead of spinning
          // through empty frames, which would inflate frames_per_burst.
          client.Wait(5);
          return false;
        },
        1000000);
    ++bursts;
  }
  if (failed) state.SkipWithError("some requests failed");
  // A rate counter is divided by the elapsed time, which is wall time because the benchmark is
  // registered with UseRealTime.
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(completed), benchmark::Counter::kIsRate);
  state.counters["connections_opened"] = static_cast<double>(client.ConnectionsOpened() - connectionsBefore);
  state.counters["connections_per_burst"] =
      static_cast<double>(client.ConnectionsOpened() - connectionsBefore) / static_cast<double>(bursts ? bursts : 1);
  state.counters["frames_per_burst"] = static_cast<double>(frames) / static_cast<double>(bursts ? bursts : 1);
  state.counters["completed"] = static_cast<double>(completed);
  // The headers are shared by the process, so the defaults filled in above are removed again.
  HttpHeaders::Shared().Clear();
}

}  // namespace

BENCHMARK(BM_BurstOf200Requests)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
