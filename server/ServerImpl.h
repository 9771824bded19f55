#pragma once
// The parts of the server shared by its source files: routes, answers, the state behind a Server.
#include <httplib.h>

#include <optional>
#include <random>
#include <set>
#include <string>

#include "server/Game.h"
#include "server/GameClock.h"
#include "server/GameData.h"
#include "server/Log.h"
#include "server/Server.h"
#include "server/Store.h"

namespace hsrv {
constexpr size_t kMaxBody = 64 * 1024;
constexpr size_t kSkippedBody = 1024 * 1024;  // larger declared bodies are refused before reading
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

std::string Envelope(int status, const std::string& message, const json* data = nullptr);
std::optional<int64_t> ParseId(const std::string& s);  // a player id: 1 to 2^31-1, digits only
bool IsLoopbackPeer(const std::string& addr);

struct Server::Impl {
  Settings settings;
  GameData data;
  GameClock clock;
  std::string secret;
  std::unique_ptr<Store> store;
  httplib::SSLServer http;
  int port = 0;

  explicit Impl(const Settings& s);
  std::mt19937_64& Rng();

  void Configure();
  // A POST route whose body is read within the size limit, chunked or not.
  void Post(const std::string& path, httplib::Server::Handler handler);
  std::set<std::string> postPaths;
  void ConfigureDev();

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

  static void Answer(httplib::Response& res, int http, int status, const std::string& message);
  static void Success(httplib::Response& res, Kind kind, const json& data);
  static json ParseBody(const httplib::Request& req);
  static json DumpPlayer(const Player& p);

  // The caller is the player its "userId" header names only with a live session token for that player.
  int64_t Authenticate(const httplib::Request& req, StoreTx& tx);
  void HandlePlayer(const Route& r, const httplib::Request& req, httplib::Response& res);
  void VerifySdkToken(int64_t uid, const std::string& token);
  void Login(const httplib::Request& req, httplib::Response& res);
  // The SDK's payment service reports a WeChat payout it made, signed with the shared SDK secret:
  // header X-Sdk-Signature = hex HMAC-SHA256(secret, body). The body names the payment order, which
  // makes a repeated report harmless, and a time that limits replay to a few minutes.
  void Withdrawal(const httplib::Request& req, httplib::Response& res);
  // The SDK's account service deletes a player who cancelled the account: signed like the payout
  // report, and carrying the player's own SDK login token.
  void CancelAccount(const httplib::Request& req, httplib::Response& res);
  // Checks the signature and the time of an SDK report; answers its body.
  json SdkReport(const httplib::Request& req);
  void Avatar(const httplib::Request& req, httplib::Response& res);
  void Wipe(const httplib::Request& req, httplib::Response& res);
  void Config(const httplib::Request& req, httplib::Response& res);
};
}  // namespace hsrv
