/*
 * Stands between a client and the real server as an HTTPS proxy that can spoil answers on purpose.
 * Each request is classified, shown to the current rule and recorded; the rule may return a fault.
 * Some faults are answered here without contacting the server, a delay waits and then forwards,
 * and the rest change the server's real answer. Requests are handled on server threads while tests
 * set rules and read counts, so the rule, the record and the stop flag share one mutex.
 */
#include "fault_proxy/FaultProxy.h"

#include <condition_variable>
#include <nlohmann/json.hpp>
#include <thread>

namespace hstest {

namespace {

// One condition variable serves every proxy in the process. A wake-up may be meant for another
// proxy, so each wait tests its own stopping_ flag.
std::condition_variable& StopCv() {
  static std::condition_variable cv;
  return cv;
}

// Matches "id" and names such as "land_id", but not "userid" or a bare "_id".
bool IsIdName(const std::string& key) {
  return key == "id" || (key.size() > 3 && key.compare(key.size() - 3, 3, "_id") == 0);
}

// Walks the answer's data and changes its values as the fault asks.
void Rewrite(nlohmann::json& v, const Fault& f, const std::string& key) {
  if (v.is_object()) {
    for (auto& [k, child] : v.items()) Rewrite(child, f, k);
  } else if (v.is_array()) {
    // Elements inherit the list's key, so plain integers in a list named "id" count as ids too.
    for (auto& child : v) Rewrite(child, f, key);
    // Children are rewritten before the list grows, so inner lists multiply: with a count of 100,
    // a list inside a list reaches 100 x 100 entries. An empty list has no entry to repeat and
    // stays empty.
    if (f.kind == FaultKind::HugeList && !v.empty()) {
      // A copy, not a reference, because push_back can move the array's storage.
      const nlohmann::json first = v.front();
      while (static_cast<int>(v.size()) < f.count) v.push_back(first);
    }
  } else if (f.kind == FaultKind::WrongTypes && v.is_number()) {
    // The number turns into its own text, 12 into "12". Strings, booleans and nulls keep their
    // type.
    v = v.dump();
  } else if (f.kind == FaultKind::IdsOutOfRange && v.is_number_integer() && IsIdName(key)) {
    v = 987654;
  }
}

}  // namespace

// The first match wins. Comparing rfind(..., 0) with 0 is a prefix test, so sub-paths count for
// tables, plots and orders, while login, player record and heartbeat need the exact path. Login
// and player record share a path and differ only by method.
PathClass ClassOf(const std::string& method, const std::string& path) {
  if (path.rfind("/api/backend/game_config_messages", 0) == 0) return PathClass::Tables;
  if (path == "/operate/wechat_user") return method == "POST" ? PathClass::Login : PathClass::PlayerRecord;
  if (path == "/api/v1/wechat_user/change_info") return PathClass::Heartbeat;
  if (path.rfind("/operate/land", 0) == 0 || path.rfind("/operate/crops", 0) == 0) return PathClass::Plots;
  if (path.rfind("/operate/order", 0) == 0) return PathClass::Orders;
  return PathClass::Other;
}

const char* Name(PathClass c) {
  switch (c) {
    case PathClass::Tables:
      return "tables";
    case PathClass::Login:
      return "login";
    case PathClass::PlayerRecord:
      return "player record";
    case PathClass::Plots:
      return "plots";
    case PathClass::Orders:
      return "orders";
    case PathClass::Heartbeat:
      return "heartbeat";
    case PathClass::Other:
      return "other";
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn when a new
  // class has no name here.
  return "?";
}

const char* Name(FaultKind k) {
  switch (k) {
    case FaultKind::EmptyBody:
      return "empty body";
    case FaultKind::NotJson:
      return "not JSON";
    case FaultKind::CutJson:
      return "cut JSON";
    case FaultKind::Refusal:
      return "refusal";
    case FaultKind::WrongTypes:
      return "wrong types";
    case FaultKind::HugeList:
      return "huge list";
    case FaultKind::IdsOutOfRange:
      return "ids out of range";
    case FaultKind::HttpStatus:
      return "HTTP status";
    case FaultKind::Stall:
      return "stall";
    case FaultKind::Reset:
      return "reset";
    case FaultKind::Patch:
      return "patch";
    case FaultKind::Delay:
      return "delay";
  }
  return "?";
}

FaultProxy::FaultProxy(std::string upstreamHost, std::string upstreamCa)
    : upstreamHost_(std::move(upstreamHost)), upstreamCa_(std::move(upstreamCa)) {
  // The handler holds this, so the server must be stopped before the members it uses are
  // destroyed; the destructor sees to that.
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
  server_.Http().Get(".*", handler);
  server_.Http().Post(".*", handler);
  // Idle kept-open connections are given up after one second, so they don't hold up stopping for
  // long.
  server_.Http().set_keep_alive_timeout(1);
  server_.Start();
}

FaultProxy::~FaultProxy() {
  {
    // The flag changes under the mutex, so a handler between testing it and going to sleep cannot
    // miss the wake-up. Waiting handlers are released before Stop, otherwise a long stall would
    // keep the server busy.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  StopCv().notify_all();
  server_.Stop();
}

// Replaces the earlier rule as a whole, and an empty rule means no faults. Requests already past
// the rule check keep the fault they were given.
void FaultProxy::SetRule(Rule rule) {
  std::lock_guard lock(mutex_);
  rule_ = std::move(rule);
}

void FaultProxy::FaultClass(PathClass cls, Fault fault) {
  SetRule([cls, fault](const SeenRequest& r) -> std::optional<Fault> {
    if (r.cls == cls) return fault;
    return std::nullopt;
  });
}

// Returns a copy, since server threads go on appending to the list.
std::vector<SeenRequest> FaultProxy::Seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

// The default time point is the clock's epoch, so no request is left out for its age. An empty
// method counts GET and POST alike.
int FaultProxy::Count(const std::string& path, const std::string& method) const { return CountSince(path, {}, method); }

int FaultProxy::CountSince(const std::string& path, std::chrono::steady_clock::time_point from,
                           const std::string& method) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& r : seen_)
    if (r.path == path && r.at >= from && (method.empty() || r.method == method)) ++n;
  return n;
}

int FaultProxy::FaultedCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& r : seen_) n += r.faulted ? 1 : 0;
  return n;
}

void FaultProxy::ClearSeen() {
  std::lock_guard lock(mutex_);
  seen_.clear();
}

std::string FaultProxy::Transform(const Fault& fault, const std::string& body) {
  switch (fault.kind) {
    case FaultKind::CutJson:
      // Keeps the first half by bytes, 50 of 100, which may also split a UTF-8 character.
      return body.substr(0, body.size() / 2);
    case FaultKind::WrongTypes:
    case FaultKind::HugeList:
    case FaultKind::IdsOutOfRange:
    case FaultKind::Patch: {
      nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
      // Parsing runs without exceptions and reports bad JSON as a discarded value. An answer that
      // isn't an object with "data" goes through unchanged.
      if (doc.is_discarded() || !doc.is_object() || !doc.contains("data")) return body;
      if (fault.kind == FaultKind::Patch) {
        // The merge is shallow: a key in the patch replaces the whole value under "data", nested
        // objects included, and the other keys stay.
        if (doc["data"].is_object() && fault.patch.is_object()) doc["data"].update(fault.patch);
      } else {
        Rewrite(doc["data"], fault, "data");
      }
      return doc.dump();
    }
    default:
      return body;
  }
}

void FaultProxy::Handle(const httplib::Request& req, httplib::Response& res) {
  SeenRequest seen{req.method, req.path, req.body, ClassOf(req.method, req.path), std::chrono::steady_clock::now()};
  std::optional<Fault> fault;
  {
    std::lock_guard lock(mutex_);
    // The rule runs with the mutex held, so it must not call Seen, Count or SetRule on this proxy;
    // that would deadlock. In return, rules are never run in parallel and may keep their own
    // state.
    if (rule_) fault = rule_(seen);
    seen.faulted = fault.has_value();
    // Recorded before any answer is sent, so stalled and dropped requests are already counted
    // while the client waits.
    seen_.push_back(seen);
  }
  auto dropConnection = [&res] {
    // Announces 4096 bytes, then the provider fails before sending any, so httplib breaks off the
    // connection and the client sees a cut transfer instead of a complete answer.
    res.set_content_provider(4096, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
  };
  if (fault) {
    switch (fault->kind) {
      case FaultKind::EmptyBody:
        res.set_content("", "application/json");
        return;
      case FaultKind::NotJson:
        res.set_content("<html>oops</html>", "text/html");
        return;
      case FaultKind::Refusal:
        res.set_content(nlohmann::json{{"status", fault->status}, {"message", fault->message}}.dump(),
                        "application/json");
        return;
      case FaultKind::HttpStatus:
        res.status = fault->status;
        res.set_content("<html>error</html>", "text/html");
        return;
      case FaultKind::Stall: {
        std::unique_lock lock(mutex_);
        // Waiting releases the mutex, so other requests and the test's own calls carry on during
        // the stall.
        StopCv().wait_for(lock, std::chrono::milliseconds(fault->ms), [this] { return stopping_; });
        dropConnection();
        return;
      }
      case FaultKind::Reset:
        dropConnection();
        return;
      case FaultKind::Delay: {
        std::unique_lock lock(mutex_);
        StopCv().wait_for(lock, std::chrono::milliseconds(fault->ms), [this] { return stopping_; });
        // When the time is up, break leaves this scope, which unlocks the mutex before the slow
        // call to the server.
        if (!stopping_) break;
        lock.unlock();
        dropConnection();  // the proxy is going: nothing is forwarded any more
        return;
      }
      default:
        break;  // the answer-changing kinds need the real answer
    }
  }
  // The upstream must be given as host:port; "localhost:8443" splits into the name and the number
  // 8443.
  httplib::SSLClient up(upstreamHost_.substr(0, upstreamHost_.find(':')),
                        std::stoi(upstreamHost_.substr(upstreamHost_.find(':') + 1)));
  up.set_ca_cert_path(upstreamCa_.c_str());
  up.enable_server_certificate_verification(true);
  up.set_read_timeout(30, 0);
  httplib::Headers headers;
  for (const auto& [name, value] : req.headers) {
    // The client below sets its own host, length and connection headers. Accept-Encoding is
    // dropped so that the body comes back uncompressed and Transform can read it. The REMOTE_ and
    // LOCAL_ entries are added by httplib on the receiving side and were never sent by the client.
    if (name == "Host" || name == "Content-Length" || name == "Connection" || name == "Accept-Encoding" ||
        name.rfind("REMOTE_", 0) == 0 || name.rfind("LOCAL_", 0) == 0)
      continue;
    headers.emplace(name, value);
  }
  const std::string type = req.get_header_value("Content-Type");
  // The target still carries the query string, which the path used for classifying lacks.
  httplib::Result r = req.method == "POST"
                          ? up.Post(req.target, headers, req.body, type.empty() ? "application/json" : type)
                          : up.Get(req.target, headers);
  // No answer from upstream looks to the client like a reset, not like an HTTP error.
  if (!r) {
    dropConnection();
    return;
  }
  res.status = r->status;
  std::string body = r->body;
  // Error answers pass through unspoiled. A delay fault also gets here, and Transform returns its
  // body as it is.
  if (fault && r->status == 200) body = Transform(*fault, body);
  res.set_content(
      body, r->get_header_value("Content-Type").empty() ? "application/json" : r->get_header_value("Content-Type"));
}

}  // namespace hstest
