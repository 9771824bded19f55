/*
 * Runs the HTTPS game server: it checks settings, opens the store, registers the routes and
 * answers requests. A request first meets the pre-routing handler, which judges its declared size;
 * POST bodies are then read under a limit, and player routes load, handle and perhaps save a
 * player within one store transaction. Answers leave through a few helpers that also note the game
 * status for the log line. Start time and status are thread-local, which works because the library
 * takes a request from routing to logging on one worker thread. Bind must succeed before Serve is
 * called.
 */
#include "server/Server.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "server/ConnectionWatch.h"
#include "server/ServerImpl.h"

namespace hsrv {
namespace {
// Every player path with its method. Paths shared by two records are told apart inside the handler.
const Route kRoutes[] = {
    {"GET", "/operate/wechat_user", false, Kind::Enveloped, game::UserData, kNoParts},
    {"POST", "/operate/land/land_lists", false, Kind::Enveloped, game::ProduceList, kSlots},
    {"POST", "/operate/land", true, Kind::Enveloped, game::UnlockSlot},
    {"POST", "/operate/land/speed_up", true, Kind::Enveloped, game::SpeedUp},
    {"POST", "/operate/land/gain_crop", true, Kind::Enveloped, game::Gain},
    {"POST", "/operate/land/gain_sur_reward", true, Kind::Enveloped, game::Surprise},
    {"POST", "/operate/crops", true, Kind::Enveloped, game::Plant},
    {"GET", "/operate/crops/crop_lists", false, Kind::Enveloped, game::CropList, kCrops},
    {"POST", "/operate/crops/unlock_crop", true, Kind::Enveloped, game::UnlockCrop},
    {"GET", "/operate/order", false, Kind::Enveloped, game::OrderList, kItems},
    {"POST", "/operate/order", true, Kind::Enveloped, game::CompleteOrder},
    {"GET", "/operate/foods", false, Kind::Enveloped, game::FoodList, kFacilities},
    {"POST", "/operate/foods", true, Kind::Enveloped, game::Cook},
    {"GET", "/operate/stores", false, Kind::Enveloped, game::StoreList, kItems},
    {"POST", "/operate/stores/crops_sell", true, Kind::Enveloped, game::Sell},
    {"GET", "/operate/courtyards", false, Kind::Enveloped, game::Courtyard, kFacilities},
    {"POST", "/operate/courtyards", true, Kind::Enveloped, game::Upgrade},
    {"GET", "/operate/off_line", true, Kind::Enveloped, game::OfflineCheck},
    {"POST", "/operate/off_line", true, Kind::Enveloped, game::OfflineClaim},
    {"GET", "/operate/every_days", false, Kind::Enveloped, game::Activity, kMilestones},
    {"POST", "/operate/every_days", true, Kind::Enveloped, game::ClaimMilestone},
    {"GET", "/operate/user_task", false, Kind::Enveloped, game::Tasks, kTasks},
    {"POST", "/operate/user_task", true, Kind::Enveloped, game::ClaimTask},
    {"GET", "/operate/small_game", true, Kind::Enveloped, game::Wish},
    {"GET", "/operate/small_game/npc_reward", true, Kind::Enveloped, game::Customer},
    {"GET", "/operate/small_game/proportio", false, Kind::Enveloped, game::PiggyBank, kNoParts},
    {"GET", "/operate/withdrawal", false, Kind::Enveloped, game::Withdrawals, kWithdrawals},
    {"GET", "/operate/guide_task", false, Kind::Enveloped, game::GuideTask, kNoParts},
    {"GET", "/operate/guide_task/complete_task", true, Kind::Enveloped, game::CompleteGuideTask},
    {"GET", "/operate/user_guide_record", false, Kind::Enveloped, game::TutorialGet, kNoParts},
    {"POST", "/operate/user_guide_record", true, Kind::Enveloped, game::TutorialSet},
    {"POST", "/api/v1/wechat_user/change_info", true, Kind::Plain, game::Heartbeat},
};

// Whitespace at both ends is removed before the length check, so the final newline an editor adds
// is neither part of the secret nor counted: 31 characters and a newline are refused.
std::string ReadSecret(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the SDK token secret " + path + " (run scripts/local-setup.sh)");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  if (s.size() < 32) throw std::runtime_error("the SDK token secret in " + path + " is too short");
  return s;
}

// The zero time point means that no request has been started on this thread since the last log
// line.
thread_local std::chrono::steady_clock::time_point tStart;
// The status inside the answer, which can differ from the HTTP status; 0 means none was set.
thread_local int tGameStatus = 0;
}  // namespace

// Without data the key is left out entirely, as in {"status":404,"message":"unknown path or
// method"}. Dumping the message as JSON adds its quotes and escapes.
std::string Envelope(int status, const std::string& message, const json* data) {
  std::string out = R"({"status":)" + std::to_string(status) + R"(,"message":)" + json(message).dump();
  if (data) out += R"(,"data":)" + data->dump();
  return out + "}";
}

// Accepts plain digits with a value from 1 to 2147483647. Ten digits at most keep the sum far from
// overflowing 64 bits, and the range is checked afterwards: "007" gives 7, while "0", "+5" and
// "2147483648" give nothing.
std::optional<int64_t> ParseId(const std::string& s) {
  if (s.empty() || s.size() > 10) return std::nullopt;
  int64_t v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + (ch - '0');
  }
  if (v <= 0 || v > INT32_MAX) return std::nullopt;
  return v;
}

bool IsLoopbackPeer(const std::string& addr) {
  return addr == "127.0.0.1" || addr == "::1" || addr.rfind("127.", 0) == 0 || addr == "::ffff:127.0.0.1";
}

Server::Impl::Impl(const Settings& s)
    : settings(s),
      data(s.data),
      clock(s.timeZone),
      secret(ReadSecret(s.tokenSecret)),
      store(OpenStore(s)),
      http(s.cert.c_str(), s.key.c_str()) {
  // The library's constructor does not throw on a bad certificate or key; it only leaves the
  // server invalid, so this has to be asked.
  if (!http.is_valid()) throw std::runtime_error("cannot use the certificate " + s.cert + " and key " + s.key);
  Log::SetQuiet(s.quiet);
  // The clock gets a plain pointer; the store stays owned here.
  if (s.dev) clock.ShareThrough(store.get());
  Log::Message("store: " + store->Describe());
  Configure();
}

// One generator per thread, seeded at its first use, so handlers running in parallel need no lock.
std::mt19937_64& Server::Impl::Rng() {
  thread_local std::mt19937_64 rng{std::random_device{}()};
  return rng;
}

void Server::Impl::Configure() {
  ConnectionLimits limits;
  limits.threads = settings.threads;
  // The library calls this when it starts listening and then owns the queue. The limits are
  // captured by value because the local variable is gone by that time.
  http.new_task_queue = [limits] { return new ConnectionWatch(limits); };
  http.set_keep_alive_max_count(100000);
  http.set_keep_alive_timeout(30);
  http.set_tcp_nodelay(true);  // small answers must not wait for delayed ACKs
  http.set_read_timeout(15);
  http.set_payload_max_length(kMaxBody);
  // Runs once the headers are read and before a route is chosen. Returning Handled ends the
  // request with the answer set here.
  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    tStart = std::chrono::steady_clock::now();
    tGameStatus = 0;
    // Refused before any of the body is read: a declared length far over the limit at once (the
    // library would first wait for all of it; a body just over it is taken and refused, so the
    // client reads the answer instead of a reset), and a chunked body where no route reads it
    // within the limit.
    const std::string length = req.get_header_value("Content-Length");
    const bool chunked = req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
    // A length of more than 12 characters is refused unconverted, so strtoull is given 12 digits
    // at most.
    const bool tooLong =
        length.size() > 12 || (!length.empty() && std::strtoull(length.c_str(), nullptr, 10) > kSkippedBody);
    // A chunked body declares no size, so it is accepted only where Post counts the bytes as they
    // arrive. A chunked GET, or a chunked POST to a path not in postPaths, gets 411.
    if (tooLong || (chunked && (req.method != "POST" || !postPaths.count(req.path)))) {
      // The body is still unread; on a kept-alive connection its bytes would be taken for the next
      // request.
      res.set_header("Connection", "close");
      Answer(res, tooLong ? 413 : 411, tooLong ? 413 : 411, tooLong ? "request body too large" : "length required");
      return httplib::Server::HandlerResponse::Handled;
    }
    ConnectionWatch::OnHeadersRead(chunked || !length.empty());
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_logger([quiet = settings.quiet](const httplib::Request& req, const httplib::Response& res) {
    // Comes before the quiet check, so the watch is told of the answer even when nothing is
    // logged.
    ConnectionWatch::OnAnswered();
    if (quiet) return;
    // Requests refused before routing (a body over the limit) have no start time of their own.
    double ms = tStart == std::chrono::steady_clock::time_point{}
                    ? 0.0
                    : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
    char line[512];
    // The path is cut at 200 bytes to leave room for the rest. The game status appears only if it
    // was set and is not 200, as in "POST /operate/land 200 game 404 1.25ms".
    std::snprintf(line, sizeof line, "%s %.200s %d%s %.2fms", req.method.c_str(), req.path.c_str(), res.status,
                  tGameStatus && tGameStatus != 200 ? (" game " + std::to_string(tGameStatus)).c_str() : "", ms);
    Log::Message(line);
    // Otherwise a later request refused before routing would be timed from this one.
    tStart = {};
    tGameStatus = 0;
  });
  // The library calls this for error statuses. An answer that already has a body, such as one from
  // Answer, is left alone; the others get an envelope of their own.
  http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const char* why = res.status == 404   ? "unknown path or method"
                      : res.status == 413 ? "request body too large"
                                          : "request refused";
    res.set_content(Envelope(res.status, why), "application/json");
    return httplib::Server::HandlerResponse::Handled;
  }));
  // The client learns only that the server failed, and the log gets the path; the exception itself
  // is not examined.
  http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
    Log::Error("unexpected failure on " + req.path);
    res.status = 500;
    res.set_content(Envelope(500, "server error"), "application/json");
  });

  for (const Route& r : kRoutes) {
    // The route is captured by reference, which holds because kRoutes is a static array. Looping
    // over copies would leave the handlers with dangling references.
    auto h = [this, &r](const httplib::Request& req, httplib::Response& res) { HandlePlayer(r, req, res); };
    // Anything but GET is registered as POST, so a route with another method needs a branch of its
    // own.
    if (std::string(r.method) == "GET")
      http.Get(r.path, h);
    else
      Post(r.path, h);
  }
  // These routes stay out of kRoutes because they do not follow the load, handle and save path of
  // HandlePlayer. This one shares its path with the GET route in the table, and the method decides
  // between them.
  Post("/operate/wechat_user",
       [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { Login(q, s); }); });
  http.Get("/api/v1/wechat_user/gm_clear_data",
           [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { Wipe(q, s); }); });
  Post("/api/backend/game_config_messages/gain_rules",
       [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { Config(q, s); }); });
  Post("/sdk/withdrawal",
       [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { Withdrawal(q, s); }); });
  Post("/sdk/cancel_account",
       [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { CancelAccount(q, s); }); });
  // The pattern must match the whole path, so the captured name has no slash and no dot but the
  // one in ".png".
  http.Get(R"(/avatar/([a-z0-9_]{1,40}\.png))",
           [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { Avatar(q, s); }); });
  // Healthy only when the store answers: a server whose database fails must not look alive.
  http.Get("/healthz", [this](const httplib::Request&, httplib::Response& s) {
    try {
      // The value read is ignored; what counts is whether the transaction throws.
      store->Transact(false, [](StoreTx& tx) { tx.GetShared("clock_offset"); });
      s.set_content("ok", "text/plain");
    } catch (const std::exception& e) {
      Log::Error(std::string("health check: ") + e.what());
      s.status = 503;
      s.set_content(std::string("store unavailable: ") + e.what(), "text/plain");
    }
  });
  if (settings.dev) ConfigureDev();
}

// Every POST body is read here, chunked or not, and refused as soon as it passes the limit.
void Server::Impl::Post(const std::string& path, httplib::Server::Handler handler) {
  // The pre-routing handler looks paths up here without a lock, so registration has to be finished
  // before requests are served.
  postPaths.insert(path);
  // Taking a content reader keeps the library from collecting the body first, which lets the limit
  // apply while the data arrives.
  http.Post(path, [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                 const httplib::ContentReader& read) {
    std::string body;
    bool tooLarge = false;
    const bool complete = read([&](const char* data, size_t n) {
      // Tested before appending, so the buffer never passes kMaxBody, and a body of exactly that
      // size is accepted.
      if (body.size() + n > kMaxBody) {
        tooLarge = true;
        return false;
      }
      body.append(data, n);
      return true;
    });
    // When the library refuses a declared length by itself, the callback above never runs and
    // tooLarge is still false. Without this check the client would be told 400, body cut short,
    // instead of 413.
    if (!complete && std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > kMaxBody)
      tooLarge = true;  // refused by the library's own limit, unread
    if (tooLarge || !complete) {
      res.set_header("Connection", "close");
      Answer(res, tooLarge ? 413 : 400, tooLarge ? 413 : 400, tooLarge ? "request body too large" : "body cut short");
      return;
    }
    ConnectionWatch::OnBodyRead();
    // The library's request is ours to fill: the handlers read the body where it always is.
    const_cast<httplib::Request&>(req).body = std::move(body);
    handler(req, res);
  });
}

// Takes the HTTP status and the game status separately, since the envelope may report something
// the HTTP status does not.
void Server::Impl::Answer(httplib::Response& res, int http, int status, const std::string& message) {
  tGameStatus = status;
  res.status = http;
  res.set_content(Envelope(status, message), "application/json");
}

// A Plain route sends its data bare; the others wrap it as
// {"status":200,"message":"success","data":...}.
void Server::Impl::Success(httplib::Response& res, Kind kind, const json& data) {
  tGameStatus = 200;
  res.status = 200;
  res.set_content(kind == Kind::Plain ? data.dump() : Envelope(200, "success", &data), "application/json");
}

// A GET yields an empty object whatever it carries, so handlers can treat both methods alike. With
// false as third argument the parser returns a discarded value instead of throwing. An empty POST
// body is not valid JSON and is refused.
json Server::Impl::ParseBody(const httplib::Request& req) {
  if (req.method == "GET") return json::object();
  json j = json::parse(req.body, nullptr, false);
  if (j.is_discarded()) throw BadRequest("body is not valid JSON");
  if (!j.is_object()) throw BadRequest("body must be a JSON object");
  return j;
}

void Server::Impl::HandlePlayer(const Route& r, const httplib::Request& req, httplib::Response& res) {
  Guard(res, [&] {
    // Parsed ahead of the transaction, so a malformed body never reaches the store.
    json body = ParseBody(req);
    // Time is read once and the day derived from it, so the two agree even when midnight passes
    // during the request.
    int64_t now = clock.NowMs();
    int today = clock.DayOf(now);
    json out;
    store->Transact(r.write, [&](StoreTx& tx) {
      int64_t uid = Authenticate(req, tx);
      // A write loads all parts whatever its table entry says, because the whole player is saved
      // afterwards. A read loads only the parts listed for its route, so a handler that starts
      // using another part needs its entry extended.
      auto p = tx.LoadPlayer(uid, r.write ? kAllParts : r.parts);
      // Authentication gave a uid, but no player is stored under it.
      if (!p) throw Unauthorized{"登录已失效，请重新登录"};
      // Applied to reads as well, where its changes last only for this answer because nothing is
      // saved.
      game::Rollover(data, *p, today);
      Ctx ctx{data, *p, now, today, Body(body), Rng()};
      out = r.handler(ctx);
      // Reached only if the handler returns; when it throws, its changes to the player are not
      // saved.
      if (r.write) tx.SavePlayer(*p);
    });
    // Sent after Transact has returned, so a transaction that fails with an exception is never
    // reported as a success.
    Success(res, r.kind, out);
  });
}

void Server::Impl::Config(const httplib::Request& req, httplib::Response& res) {
  json j = ParseBody(req);
  std::string name = Body(j).Text("table_name", 64);
  const std::string* answer = data.TableAnswer(name);
  if (!answer) throw Refusal{kUnknown, "没有这个配置表"};
  // The stored text is sent unwrapped, bypassing Success, so the status for the log is set by
  // hand.
  tGameStatus = 200;
  res.set_content(*answer, "application/json");
}

namespace {
// Called while the argument for Impl is prepared, so refused settings stop the start before the
// secret is read or the store opened.
const Settings& Checked(const Settings& s) {
  if (s.dev && !IsLoopbackHost(s.host)) throw std::runtime_error("development mode listens on loopback only");
  return s;
}
}  // namespace

Server::Server(const Settings& settings) : impl_(std::make_unique<Impl>(Checked(settings))) {}
// Defined here because the unique_ptr can only delete Impl where that type is complete.
Server::~Server() = default;

// Reserves the port without serving yet and returns the real number, which matters when the
// setting is 0 and the system picks a free one.
int Server::Bind() {
  auto& s = impl_->settings;
  int port = s.port == 0 ? impl_->http.bind_to_any_port(s.host.c_str())
                         : (impl_->http.bind_to_port(s.host.c_str(), s.port) ? s.port : -1);
  if (port <= 0) throw std::runtime_error("cannot listen on " + s.host + ":" + std::to_string(s.port));
  impl_->port = port;
  if (!s.portFile.empty()) {
    // The number goes to a temporary file that is then renamed, so a process waiting for the port
    // file does not find it half written. The inner block closes the stream before the rename.
    std::string tmp = s.portFile + ".tmp";
    {
      std::ofstream out(tmp);
      out << port << "\n";
      if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), s.portFile.c_str()) != 0) throw std::runtime_error("cannot write " + s.portFile);
  }
  Log::Message("listening on https://" + s.host + ":" + std::to_string(port) + (s.dev ? " (development mode)" : ""));
  return port;
}

// Blocks the calling thread until the server is stopped, so Stop has to come from another one.
void Server::Serve() { impl_->http.listen_after_bind(); }
void Server::Stop() { impl_->http.stop(); }
GameClock& Server::Clock() { return impl_->clock; }
Store& Server::PlayerStore() { return *impl_->store; }
const GameData& Server::Data() { return impl_->data; }
}  // namespace hsrv
