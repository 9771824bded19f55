// 1,000 sequential HTTPS GETs to a loopback server: the engine's client against a plain
// libcurl easy loop that reuses its connection, in the same run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdlib>

#include "TlsFixture.h"
#include "engine/http/HttpClient.h"

namespace {

// With 1,000 requests per iteration, a single-loop time in milliseconds reads directly as
// microseconds per request.
constexpr int kRequests = 1000;

// Started on first use and shared by the benchmarks below. It is never deleted, so no server
// teardown runs during static destruction.
hstest::LoopbackServer& Server() {
  static hstest::LoopbackServer* server = [] {
    auto* s = new hstest::LoopbackServer(true);
    s->Http().Get("/ping", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"status\":200,\"data\":{}}", "application/json");
    });
    s->Start();
    return s;
  }();
  return *server;
}

// libcurl treats a return value other than the byte count as a write error, so the full size is
// reported as consumed.
size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

// Returns connections opened.
long EasyLoop(int count, const std::string& encoding = "") {
  // An easy handle keeps its connections between transfers, so using one handle for the whole loop
  // is what lets later requests skip the TLS handshake.
  CURL* e = curl_easy_init();
  std::string url = Server().BaseUrl() + "/ping";
  std::string ca = Server().CaFile();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  if (!encoding.empty()) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, encoding.c_str());
  long total = 0;
  for (int i = 0; i < count; ++i) {
    if (curl_easy_perform(e) != CURLE_OK) std::abort();
    long c = 0;
    // This figure covers the last transfer only, hence the sum: 1 for the first request and 0 for
    // each reuse gives a total of 1.
    curl_easy_getinfo(e, CURLINFO_NUM_CONNECTS, &c);
    total += c;
  }
  curl_easy_cleanup(e);
  return total;
}

long ClientLoop(eng::HttpClient& client, int count) {
  // The client's count runs on across calls, so the difference gives this call's share.
  long before = client.ConnectionsOpened();
  std::string url = Server().BaseUrl() + "/ping";
  for (int i = 0; i < count; ++i) {
    bool done = false;
    // The callback writes to done by reference, so the iteration must not end before it has run.
    // Waiting for it also keeps the requests strictly sequential.
    client.Send({.url = url, .headers = {{"Content-Type", "application/json"}}}, [&](eng::HttpResponse& r) {
      if (!r.IsSuccess()) std::abort();
      done = true;
    });
    client.Poll();
    while (!done) {
      client.Wait(100);
      client.Poll();
    }
  }
  return client.ConnectionsOpened() - before;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_HttpClient_1000Gets(benchmark::State& state) {
  eng::HttpClient client({.caFile = Server().CaFile(), .acceptEncoding = ""});
  // The server is shared, so accepts from earlier benchmarks are subtracted. The two counters
  // differ in scale: one connection kept over three iterations shows as 0.33 per run but as 1
  // accept.
  int accepted = Server().Accepted();
  long connections = 0;
  for (auto _ : state) connections += ClientLoop(client, kRequests);
  state.counters["connections_per_run"] = double(connections) / double(state.iterations());
  state.counters["server_accepts"] = Server().Accepted() - accepted;
}
BENCHMARK(BM_HttpClient_1000Gets)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CurlEasyReuse_1000Gets(benchmark::State& state) {
  long connections = 0;
  // Each call builds a new easy handle, so every iteration pays for at least one connect, while
  // the client above lives through all iterations.
  for (auto _ : state) connections += EasyLoop(kRequests);
  state.counters["connections_per_run"] = double(connections) / double(state.iterations());
}
BENCHMARK(BM_CurlEasyReuse_1000Gets)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both loops interleaved in one benchmark so the ratio comes from the same conditions.
// Arg 0: no compression on either side; arg 1: both ask for gzip (the client's default).
void BM_HttpClient_vs_CurlEasy_Ratio(benchmark::State& state) {
  std::string encoding = state.range(0) ? "gzip" : "";
  eng::HttpClient client({.caFile = Server().CaFile(), .acceptEncoding = encoding});
  double clientMs = 0, easyMs = 0;
  long clientConnections = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    clientConnections += ClientLoop(client, kRequests);
    auto t1 = std::chrono::steady_clock::now();
    EasyLoop(kRequests, encoding);
    auto t2 = std::chrono::steady_clock::now();
    clientMs += Ms(t1 - t0);
    easyMs += Ms(t2 - t1);
  }
  double n = double(state.iterations());
  state.counters["client_ms"] = clientMs / n;
  state.counters["easy_ms"] = easyMs / n;
  // Ratio of the summed times: 1800 ms against 1500 ms gives 1.2, and above 1 the client is the
  // slower one.
  state.counters["ratio"] = clientMs / easyMs;
  state.counters["client_connections"] = double(clientConnections);
}
BENCHMARK(BM_HttpClient_vs_CurlEasy_Ratio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
