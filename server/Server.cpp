#include "server/Server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

#include "server/Crypto.h"
#include "server/Game.h"
#include "server/GameClock.h"
#include "server/GameData.h"
#include "server/Log.h"
#include "server/SqliteStore.h"

namespace hsrv {
namespace {
constexpr size_t kMaxBody = 64 * 1024;
constexpr size_t kMaxText = 512;
constexpr int kSessionsPerPlayer = 5;  // devices a player may be logged in on at once

struct Unauthorized {
  std::string message;
};

enum class Kind { Enveloped, Plain };

struct Route {
  const char* method;
  const char* path;
  bool write;
  Kind kind;
  Handler handler;
  unsigned parts = kAllParts;  // what a read needs; a write loads and saves the whole player
};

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

std::string Envelope(int status, const std::string& message, const json* data = nullptr) {
  std::string out = R"({"status":)" + std::to_string(status) + R"(,"message":)" + json(message).dump();
  if (data) out += R"(,"data":)" + data->dump();
  return out + "}";
}

std::string ReadSecret(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the SDK token secret " + path + " (run scripts/local-setup.sh)");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  if (s.size() < 32) throw std::runtime_error("the SDK token secret in " + path + " is too short");
  return s;
}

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

thread_local std::chrono::steady_clock::time_point tStart;
thread_local int tGameStatus = 0;
}  // namespace

struct Server::Impl {
  Settings settings;
  GameData data;
  GameClock clock;
  std::string secret;
  SqliteStore store;
  httplib::SSLServer http;
  int port = 0;

  explicit Impl(const Settings& s)
      : settings(s),
        data(s.data),
        clock(s.timeZone),
        secret(ReadSecret(s.tokenSecret)),
        store(s.db, s.syncFull),
        http(s.cert.c_str(), s.key.c_str()) {
    if (!http.is_valid()) throw std::runtime_error("cannot use the certificate " + s.cert + " and key " + s.key);
    Log::SetQuiet(s.quiet);
    Configure();
  }

  std::mt19937_64& Rng() {
    thread_local std::mt19937_64 rng{std::random_device{}()};
    return rng;
  }

  void Configure() {
    int threads = settings.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    http.set_keep_alive_max_count(100000);
    http.set_keep_alive_timeout(30);
    http.set_tcp_nodelay(true);  // small answers must not wait for delayed ACKs
    http.set_read_timeout(15);
    http.set_payload_max_length(kMaxBody);
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
      tStart = std::chrono::steady_clock::now();
      tGameStatus = 0;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_logger([quiet = settings.quiet](const httplib::Request& req, const httplib::Response& res) {
      if (quiet) return;
      // Requests refused before routing (a body over the limit) have no start time of their own.
      double ms = tStart == std::chrono::steady_clock::time_point{}
                      ? 0.0
                      : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
      char line[512];
      std::snprintf(line, sizeof line, "%s %.200s %d%s %.2fms", req.method.c_str(), req.path.c_str(), res.status,
                    tGameStatus && tGameStatus != 200 ? (" game " + std::to_string(tGameStatus)).c_str() : "", ms);
      Log::Message(line);
      tStart = {};
      tGameStatus = 0;
    });
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
      if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
      const char* why = res.status == 404   ? "unknown path or method"
                        : res.status == 413 ? "request body too large"
                                            : "request refused";
      res.set_content(Envelope(res.status, why), "application/json");
      return httplib::Server::HandlerResponse::Handled;
    }));
    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
      Log::Error("unexpected failure on " + req.path);
      res.status = 500;
      res.set_content(Envelope(500, "server error"), "application/json");
    });

    for (const Route& r : kRoutes) {
      auto h = [this, &r](const httplib::Request& req, httplib::Response& res) { HandlePlayer(r, req, res); };
      if (std::string(r.method) == "GET") http.Get(r.path, h);
      else http.Post(r.path, h);
    }
    http.Post("/operate/wechat_user", [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { Login(q, s); }); });
    http.Get("/api/v1/wechat_user/gm_clear_data", [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { Wipe(q, s); }); });
    http.Post("/api/backend/game_config_messages/gain_rules", [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { Config(q, s); }); });
    http.Post("/sdk/withdrawal", [this](const httplib::Request& q, httplib::Response& s) { Guard(s, [&] { Withdrawal(q, s); }); });
    http.Get("/healthz", [](const httplib::Request&, httplib::Response& s) { s.set_content("ok", "text/plain"); });
    if (settings.dev) ConfigureDev();
  }

  // Maps every failure of a handler to its answer; nothing a client sends escapes as a crash.
  template <class F>
  void Guard(httplib::Response& res, F&& f) {
    try {
      f();
    } catch (const BadRequest& e) {
      Answer(res, 400, 400, e.what());
    } catch (const Unauthorized& e) {
      Answer(res, 401, 401, e.message);
    } catch (const Refusal& e) {
      Answer(res, 200, e.status, e.message);
    } catch (const std::exception& e) {
      Log::Error(std::string("request failed: ") + e.what());
      Answer(res, 500, 500, "server error");
    }
  }

  static void Answer(httplib::Response& res, int http, int status, const std::string& message) {
    tGameStatus = status;
    res.status = http;
    res.set_content(Envelope(status, message), "application/json");
  }

  static void Success(httplib::Response& res, Kind kind, const json& data) {
    tGameStatus = 200;
    res.status = 200;
    res.set_content(kind == Kind::Plain ? data.dump() : Envelope(200, "success", &data), "application/json");
  }

  static json ParseBody(const httplib::Request& req) {
    if (req.method == "GET") return json::object();
    json j = json::parse(req.body, nullptr, false);
    if (j.is_discarded()) throw BadRequest("body is not valid JSON");
    if (!j.is_object()) throw BadRequest("body must be a JSON object");
    return j;
  }

  // The caller is the player its "userId" header names only with a live session token for that player.
  int64_t Authenticate(const httplib::Request& req, StoreTx& tx) {
    auto uid = ParseId(req.get_header_value("userId"));
    if (!uid) throw Unauthorized{"missing or malformed userId header"};
    const std::string auth = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (auth.rfind(prefix, 0) != 0 || auth.size() != prefix.size() + 64) throw Unauthorized{"登录已失效，请重新登录"};
    auto session = tx.GetSession(Crypto::Sha256Hex(auth.substr(prefix.size())));
    if (!session || session->uid != *uid || session->expiresMs < GameClock::RealNowMs())
      throw Unauthorized{"登录已失效，请重新登录"};
    return *uid;
  }

  void HandlePlayer(const Route& r, const httplib::Request& req, httplib::Response& res) {
    Guard(res, [&] {
      json body = ParseBody(req);
      int64_t now = clock.NowMs();
      int today = clock.DayOf(now);
      json out;
      store.Transact(r.write, [&](StoreTx& tx) {
        int64_t uid = Authenticate(req, tx);
        auto p = tx.LoadPlayer(uid, r.write ? kAllParts : r.parts);
        if (!p) throw Unauthorized{"登录已失效，请重新登录"};
        game::Rollover(data, *p, today);
        Ctx ctx{data, *p, now, today, Body(body), Rng()};
        out = r.handler(ctx);
        if (r.write) tx.SavePlayer(*p);
      });
      Success(res, r.kind, out);
    });
  }

  void VerifySdkToken(int64_t uid, const std::string& token) {
    size_t a = token.find('.'), b = token.find('.', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) throw Unauthorized{"SDK登录凭证无效"};
    std::string user = token.substr(0, a), expiry = token.substr(a + 1, b - a - 1), mac = token.substr(b + 1);
    auto exp = ParseId(expiry.size() <= 10 ? expiry : "");
    if (user != std::to_string(uid) || !exp) throw Unauthorized{"SDK登录凭证无效"};
    if (!Crypto::ConstantTimeEqual(mac, Crypto::HmacSha256Hex(secret, user + "." + expiry)))
      throw Unauthorized{"SDK登录凭证无效"};
    if (*exp * 1000 < GameClock::RealNowMs()) throw Unauthorized{"SDK登录凭证已过期"};
  }

  void Login(const httplib::Request& req, httplib::Response& res) {
    json j = ParseBody(req);
    Body body(j);
    int uid = body.Int("uid");
    int productId = body.Int("product_id");
    std::string openid = body.OptionalText("openid", kMaxText), oaid = body.OptionalText("oaid", kMaxText);
    std::string nickname = body.OptionalText("nickname", kMaxText), head = body.OptionalText("headimgurl", 2048);
    std::string token = body.Text("access_token", 1024);
    auto header = ParseId(req.get_header_value("userId"));
    if (!header || *header != uid) throw Unauthorized{"userId header does not match the login"};
    VerifySdkToken(uid, token);

    std::string session = Crypto::RandomHex(32);
    int64_t now = clock.NowMs();
    int64_t real = GameClock::RealNowMs();
    json out;
    store.Transact(true, [&](StoreTx& tx) {
      auto p = tx.LoadPlayer(uid);
      Player player = p ? *p : game::NewPlayer(data, uid, now, clock.DayOf(now));
      game::Rollover(data, player, clock.DayOf(now));
      game::NoteActivity(data, player, now);
      player.productId = productId;
      player.openid = openid;
      player.oaid = oaid;
      player.nickname = nickname;
      player.headimgurl = head;
      tx.SavePlayer(player);
      tx.PruneSessions(uid, real, kSessionsPerPlayer - 1);  // room for the new one
      tx.PutSession(Crypto::Sha256Hex(session), {uid, real + int64_t(data.Rule("/session_days")) * 86400000});
      out = {{"uid", uid}, {"product_id", productId}, {"reward", game::I32(player.reward)},
             {"copper_coin", game::I32(player.copperCoin)}, {"golden", game::I32(player.golden)},
             {"avatar", head}, {"bound", !openid.empty()}, {"access_token", session}};
    });
    Success(res, Kind::Enveloped, out);
  }

  // The SDK's payment service reports a WeChat payout it made, signed with the shared SDK secret:
  // header X-Sdk-Signature = hex HMAC-SHA256(secret, body). The body names the payment order, which
  // makes a repeated report harmless, and a time that limits replay to a few minutes.
  void Withdrawal(const httplib::Request& req, httplib::Response& res) {
    std::string signature = req.get_header_value("X-Sdk-Signature");
    if (!Crypto::ConstantTimeEqual(signature, Crypto::HmacSha256Hex(secret, req.body)))
      throw Unauthorized{"bad SDK signature"};
    json j = ParseBody(req);
    Body body(j);
    int uid = body.Int("uid");
    int paycashId = body.Int("withdraw_id");
    std::string order = body.Text("order_id", 128);
    int64_t at = body.Int("timestamp");
    if (order.empty()) throw BadRequest("order_id must not be empty");
    if (std::llabs(at * 1000 - GameClock::RealNowMs()) > 300000) throw Unauthorized{"stale SDK report"};
    int64_t now = clock.NowMs();
    json out;
    store.Transact(true, [&](StoreTx& tx) {
      auto p = tx.LoadPlayer(uid);
      if (!p) throw Refusal{kUnknown, "没有这个玩家"};
      auto done = tx.GetPayout(order);
      if (done && (done->uid != uid || done->paycashId != paycashId)) throw Refusal{kState, "支付单号已被使用"};
      int64_t amount = done ? done->amount : 0;
      if (!done) {
        game::Rollover(data, *p, clock.DayOf(now));
        Ctx ctx{data, *p, now, clock.DayOf(now), body, Rng()};
        amount = game::PayOut(ctx, paycashId);
        tx.SavePlayer(*p);
        tx.PutPayout(order, {uid, paycashId, amount, now});
      }
      bool golden = paycashId >= 90000 && paycashId <= 99999;
      out = {{"order_id", order}, {"change_amount", amount}, {"amount_after", game::I32(golden ? p->golden : p->reward)}};
    });
    Success(res, Kind::Enveloped, out);
  }

  void Wipe(const httplib::Request& req, httplib::Response& res) {
    store.Transact(true, [&](StoreTx& tx) { tx.DeletePlayer(Authenticate(req, tx)); });
    Success(res, Kind::Enveloped, json::object());
  }

  void Config(const httplib::Request& req, httplib::Response& res) {
    json j = ParseBody(req);
    std::string name = Body(j).Text("table_name", 64);
    const std::string* answer = data.TableAnswer(name);
    if (!answer) throw Refusal{kUnknown, "没有这个配置表"};
    tGameStatus = 200;
    res.set_content(*answer, "application/json");
  }

  void ConfigureDev() {
    auto local = [this](auto f) {
      return [this, f](const httplib::Request& q, httplib::Response& s) {
        Guard(s, [&] {
          if (!IsLoopbackPeer(q.remote_addr)) throw Unauthorized{"development endpoints answer loopback only"};
          f(q, s);
        });
      };
    };
    auto clockAnswer = [this](httplib::Response& s) {
      Success(s, Kind::Enveloped, {{"offset_seconds", clock.OffsetSeconds()}, {"now_ms", clock.NowMs()}});
    };
    http.Get("/dev/clock", local([clockAnswer](const httplib::Request&, httplib::Response& s) { clockAnswer(s); }));
    http.Post("/dev/clock", local([this, clockAnswer](const httplib::Request& q, httplib::Response& s) {
      json j = ParseBody(q);
      if (j.contains("advance_seconds")) clock.SetOffsetSeconds(clock.OffsetSeconds() + Body(j).Int("advance_seconds"));
      else clock.SetOffsetSeconds(Body(j).Int("offset_seconds"));
      clockAnswer(s);
    }));
    http.Post("/dev/reset", local([this](const httplib::Request&, httplib::Response& s) {
      store.ResetAll();
      clock.SetOffsetSeconds(0);
      Success(s, Kind::Enveloped, json::object());
    }));
    http.Get("/dev/player", local([this](const httplib::Request& q, httplib::Response& s) {
      auto uid = ParseId(q.get_param_value("uid"));
      if (!uid) throw BadRequest("uid parameter needed");
      std::optional<Player> p;
      store.Transact(false, [&](StoreTx& tx) { p = tx.LoadPlayer(*uid); });
      if (!p) throw Refusal{kUnknown, "no such player"};
      Success(s, Kind::Enveloped, DumpPlayer(*p));
    }));
  }

  static json DumpPlayer(const Player& p) {
    json slots = json::array();
    for (const auto* list : {&p.plots, &p.cookers})
      for (const Slot& s : *list) slots.push_back({{"id", s.id}, {"unlocked", s.unlocked}, {"item", s.item}, {"end_ms", s.endMs}});
    json items = json::object(), facilities = json::object(), tasks = json::object();
    for (auto& [id, n] : p.items) items[std::to_string(id)] = n;
    for (auto& [f, lv] : p.facilities) facilities[std::to_string(f)] = lv;
    for (auto& [id, t] : p.tasks) tasks[std::to_string(id)] = {{"num", t.num}, {"state", t.state}};
    return {{"uid", p.uid}, {"reward", p.reward}, {"copper_coin", p.copperCoin}, {"golden", p.golden},
            {"order_level", p.orderLevel}, {"slots", slots}, {"items", items}, {"crops", p.crops},
            {"facilities", facilities}, {"tasks", tasks}, {"milestones", p.milestones},
            {"guide_task_id", p.guideTaskId}, {"guide_task_num", p.guideTaskNum}, {"guide_start_id", p.guideStartId},
            {"clock_in_day", p.clockInDay}, {"offline_pending_s", p.offlinePendingS}, {"day", p.day}};
  }
};

namespace {
const Settings& Checked(const Settings& s) {
  if (s.dev && !IsLoopbackHost(s.host)) throw std::runtime_error("development mode listens on loopback only");
  return s;
}
}  // namespace

Server::Server(const Settings& settings) : impl_(std::make_unique<Impl>(Checked(settings))) {}
Server::~Server() = default;

int Server::Bind() {
  auto& s = impl_->settings;
  int port = s.port == 0 ? impl_->http.bind_to_any_port(s.host.c_str()) : (impl_->http.bind_to_port(s.host.c_str(), s.port) ? s.port : -1);
  if (port <= 0) throw std::runtime_error("cannot listen on " + s.host + ":" + std::to_string(s.port));
  impl_->port = port;
  if (!s.portFile.empty()) {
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

void Server::Serve() { impl_->http.listen_after_bind(); }
void Server::Stop() { impl_->http.stop(); }
GameClock& Server::Clock() { return impl_->clock; }
Store& Server::PlayerStore() { return impl_->store; }
const GameData& Server::Data() { return impl_->data; }
}  // namespace hsrv
