#pragma once
// An HTTPS proxy for tests: the game talks to it as to its server, it forwards every request to the
// real server and, where a rule says so, replaces the answer with a fault. It keeps the time of
// every request by path, so a test can count what a fault makes the game send.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine_services/tls_fixture/TlsFixture.h"

namespace hstest {

// The kinds of paths the game calls, as far as faults go.
enum class PathClass { Tables, Login, PlayerRecord, Plots, Orders, Heartbeat, Other };
PathClass ClassOf(const std::string& method, const std::string& path);
const char* Name(PathClass c);

enum class FaultKind {
  EmptyBody,      // 200 with nothing in it
  NotJson,        // 200 with an HTML page
  CutJson,        // the real answer cut in half
  Refusal,        // envelope status `status` with `message`
  WrongTypes,     // the real answer with every number of its data turned into a string
  HugeList,       // the real answer with every list of its data repeated to `count` rows
  IdsOutOfRange,  // the real answer with every id of its data set to 987654
  HttpStatus,     // HTTP `status` with an error page
  Stall,          // waits `ms` (or until the proxy stops), then answers like Reset
  Reset,          // promises a body and drops the connection
  Patch,          // the real answer with the members of `patch` written over its data's
  Delay,          // waits `ms` (or until the proxy stops), then passes the real answer on
};
struct Fault {
  FaultKind kind = FaultKind::EmptyBody;
  int status = 0;
  std::string message;
  int count = 20000;
  int ms = 0;
  nlohmann::json patch;
};
const char* Name(FaultKind k);

struct SeenRequest {
  std::string method, path, body;
  PathClass cls = PathClass::Other;
  std::chrono::steady_clock::time_point at;
  bool faulted = false;
};

class FaultProxy {
 public:
  using Rule = std::function<std::optional<Fault>(const SeenRequest&)>;

  // Forwards to https://`upstreamHost` (host:port), trusting `upstreamCa`.
  FaultProxy(std::string upstreamHost, std::string upstreamCa);
  ~FaultProxy();
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  std::string Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }
  std::string CaFile() const { return server_.CaFile(); }

  // The rule decides per request; none (or an empty answer) passes the request through.
  void SetRule(Rule rule);
  // Every request of `cls` gets `fault`.
  void FaultClass(PathClass cls, Fault fault);
  void ClearRule() { SetRule(nullptr); }

  std::vector<SeenRequest> Seen() const;
  // Requests to `path` seen so far / since `from`; `method` empty counts every method.
  int Count(const std::string& path, const std::string& method = "") const;
  int CountSince(const std::string& path, std::chrono::steady_clock::time_point from,
                 const std::string& method = "") const;
  int FaultedCount() const;
  void ClearSeen();

  // Applies a fault to a real answer `body` (used for the answer-changing kinds; exposed for tests).
  static std::string Transform(const Fault& fault, const std::string& body);

 private:
  void Handle(const httplib::Request& req, httplib::Response& res);

  std::string upstreamHost_, upstreamCa_;
  LoopbackServer server_{true};
  mutable std::mutex mutex_;
  Rule rule_;
  std::vector<SeenRequest> seen_;
  bool stopping_ = false;
};

}  // namespace hstest
