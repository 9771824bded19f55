// 200 game-server requests issued in one frame to a loopback HTTPS server, polled to completion the
// way the frame loop polls them; reports requests per second and the connections opened.
#include "engine/http/HttpClient.h"
#include "game/net/AppConfig.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"
#include "TlsFixture.h"

#include <benchmark/benchmark.h>

namespace {

struct CountingSink {
  static inline int broadcasts = 0;
  template <class T>
  static void Broadcast(const T&) { ++broadcasts; }
  static void ProtocolError(int, const std::string&) {}
};

constexpr int kBurst = 200;

void BM_BurstOf200Requests(benchmark::State& state) {
  hstest::LoopbackServer server(true);
  server.Http().new_task_queue = [] { return new httplib::ThreadPool(8); };
  server.Http().set_keep_alive_max_count(100000);
  const std::string answer =
      R"({"status":200,"message":"","data":{"list":[{"shouhuo_id":101,"crop_id":20001,"end_time":30,"crop_unlock":1},)"
      R"({"shouhuo_id":102,"crop_id":0,"end_time":0,"crop_unlock":1}],"golden":0}})";
  server.Http().Post(NetConst::LAND_LISTS, [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(answer, "application/json");
  });
  server.Start();

  AppConfig config;
  config.uri = "127.0.0.1:" + std::to_string(server.Port());
  config.caFile = server.CaFile();
  AppConfig::Use(config);
  auto& client = eng::HttpClient::Shared();
  const long connectionsBefore = client.ConnectionsOpened();

  ProduceListRequest body;
  body.type = 1;
  const std::string postJson = rec::ToJsonText(body);
  long completed = 0;
  long bursts = 0;
  long failed = 0;
  for (auto _ : state) {
    int done = 0;
    // One frame: every request is issued before the client is polled once.
    for (int i = 0; i < kBurst; ++i) {
      client.Send(NetTools::MakeRequest("POST", NetConst::LAND_LISTS, postJson), [&](eng::HttpResponse& r) {
        ++done;
        NetTools::Deliver<LandListResponse, CountingSink>(
            AnswerForm::Enveloped, NetConst::LAND_LISTS, r, [&](const LandListResponse&) { ++completed; },
            [&](const std::string&) { ++failed; });
      });
    }
    while (done < kBurst) {
      client.Wait(5);
      client.Poll();
    }
    ++bursts;
  }
  if (failed) state.SkipWithError("some requests failed");
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(completed), benchmark::Counter::kIsRate);
  state.counters["connections_opened"] = static_cast<double>(client.ConnectionsOpened() - connectionsBefore);
  state.counters["server_connections"] = static_cast<double>(server.Accepted());
  state.counters["connections_per_burst"] =
      static_cast<double>(client.ConnectionsOpened() - connectionsBefore) / static_cast<double>(bursts ? bursts : 1);
  state.counters["completed"] = static_cast<double>(completed);
}

}  // namespace

BENCHMARK(BM_BurstOf200Requests)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
