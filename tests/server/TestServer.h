/*
 * Runs a real server inside the test process and talks to it over TLS. TestServer makes a
 * temporary directory, writes credentials there, builds settings that point at them, binds a port
 * and serves on its own thread until it is destroyed. Client sends requests to that port and turns
 * the answers into Reply values; its Login signs a token with the same secret the server reads
 * from the directory, then keeps the session token for later requests. The environment decides
 * whether the data goes to a SQLite file or a new PostgreSQL schema.
 */
#pragma once
// A game server on a free loopback port for one test, with its own certificate, secret and database.
#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "BuildPaths.h"
#include "server/Crypto.h"
#include "server/GameClock.h"
#include "server/Server.h"
#include "server/Store.h"

namespace hstest {
using nlohmann::json;
namespace fs = std::filesystem;

// mkdtemp replaces the X's in place, so it needs the string's own writable buffer. Removing the
// directory is left to the caller.
inline fs::path MakeTempDir() {
  std::string tmpl = (fs::temp_directory_path() / "hsrv-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

// Certificate, key and SDK secret for a test folder (a fresh EC key is quick to make).
inline void MakeCredentials(const fs::path& dir) {
  std::string cmd =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
      " -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1"
      " -keyout '" +
      (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl could not make a certificate");
  std::ofstream(dir / "secret.key") << "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n";
}

// Must stay equal to what MakeCredentials writes to secret.key, or tokens signed here will not
// match the server's secret.
inline std::string Secret() { return "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"; }

// What the SDK stand-in hands the client for a user.
inline std::string SdkToken(int64_t uid, int64_t expirySeconds = hsrv::GameClock::RealNowMs() / 1000 + 3600,
                            const std::string& secret = Secret()) {
  // The signed part is uid, a dot and the expiry in seconds, as in "77.1700003600"; the hex HMAC
  // follows after another dot. The default expiry is worked out anew at each call, one hour from
  // now, and other arguments give expired or wrongly signed tokens.
  std::string body = std::to_string(uid) + "." + std::to_string(expirySeconds);
  return body + "." + hsrv::Crypto::HmacSha256Hex(secret, body);
}

// The store the suite runs on: SQLite by default; PostgreSQL when HS_TEST_POSTGRES names the folder
// of a server started by scripts/postgres.sh (ctest's fixture does), a fresh schema per call.
inline std::string PostgresDir() {
  // getenv returns null for an unset variable, which a std::string can't be built from. Unset and
  // empty both mean SQLite.
  const char* d = std::getenv("HS_TEST_POSTGRES");
  return d ? d : "";
}
inline bool OnPostgres() { return !PostgresDir().empty(); }

// Creates an empty schema on the running server and returns a URL whose connections use it by
// default, so stores in one run don't share tables. It also sets PGPASSFILE for the whole process,
// so later libpq connections find the password file too.
inline std::string FreshPostgresStore() {
  fs::path dir = PostgresDir();
  std::ifstream in(dir / "url");
  std::string url;
  if (!(in >> url)) throw std::runtime_error("no PostgreSQL server for the tests in " + dir.string());
  ::setenv("PGPASSFILE", (dir / "pgpass").c_str(), 1);
  static std::atomic<int> counter{0};
  // The process id separates test programs running side by side and the counter separates calls
  // within one: process 4120 gets t4120_1, then t4120_2. A schema left by an earlier process with
  // the same id is dropped below.
  std::string schema = "t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  PGconn* c = PQconnectdb(url.c_str());
  // The message is copied into a string because libpq's buffer is gone after PQfinish. Throwing is
  // put off until the connection is closed.
  std::string error = PQstatus(c) == CONNECTION_OK ? "" : PQerrorMessage(c);
  if (error.empty()) {
    PGresult* r = PQexec(c, ("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema).c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) error = PQresultErrorMessage(r);
    PQclear(r);
  }
  PQfinish(c);
  if (!error.empty()) throw std::runtime_error("PostgreSQL for the tests: " + error);
  // %3D is an encoded "=", needed because the option's value contains one itself. The stored URL
  // must not already have a query part, since this adds the "?".
  return url + "?options=-csearch_path%3D" + schema;
}

// Points settings at the suite's store: the SQLite file in dir, or a fresh PostgreSQL schema.
inline void UseTestStore(hsrv::Settings& s, const fs::path& dir) {
  // The SQLite path is set in both cases; a non-empty store is what marks PostgreSQL, and
  // StoreFlags relies on that.
  s.db = (dir / "game.db").string();
  if (OnPostgres()) {
    s.store = FreshPostgresStore();
    s.storePool = 4;
  }
}

inline hsrv::Settings TestSettings(const fs::path& dir) {
  hsrv::Settings s;
  // Port 0 lets the system pick a free one, so servers can run side by side; Bind returns the real
  // number.
  s.port = 0;
  UseTestStore(s, dir);
  s.cert = (dir / "cert.pem").string();
  s.key = (dir / "key.pem").string();
  s.tokenSecret = (dir / "secret.key").string();
  s.data = std::string(HS_SOURCE_DIR) + "/server/data";
  s.dev = true;
  s.threads = 16;
  s.syncFull = false;
  s.quiet = true;
  return s;
}

// Keeps the HTTP code apart from the status inside the JSON body. http stays 0 when no answer
// came, and Status gives -1 when the body is not an object with a status. Data throws if there is
// no "data".
struct Reply {
  int http = 0;
  json body;
  int Status() const { return body.is_object() && body.contains("status") ? body["status"].get<int>() : -1; }
  const json& Data() const { return body.at("data"); }
};

// A player's connection: TLS verified against the test certificate, identity headers as the game sends them.
class Client {
 public:
  Client(int port, const fs::path& cert) : cli_("127.0.0.1", port) {
    cli_.set_ca_cert_path(cert.string().c_str());
    cli_.enable_server_certificate_verification(true);
    cli_.set_connection_timeout(5);
    cli_.set_read_timeout(10);
    cli_.set_tcp_nodelay(true);
  }
  int64_t uid = 0;
  std::string token;

  // A uid of 0 or an empty token leaves its header out, which is how a request without a session
  // is made.
  httplib::Headers Headers() const {
    httplib::Headers h{{"productId", "10001"}, {"channel", "other"}, {"versions", "1.0.0"}};
    if (uid) h.emplace("userId", std::to_string(uid));
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    return h;
  }
  Reply Get(const std::string& path) { return Wrap(cli_.Get(path.c_str(), Headers())); }
  Reply Post(const std::string& path, const json& body) { return PostRaw(path, body.dump()); }
  // Headers passed in replace the usual ones completely, identity included; null means the
  // client's own.
  Reply PostRaw(const std::string& path, const std::string& body, const httplib::Headers* headers = nullptr) {
    return Wrap(cli_.Post(path.c_str(), headers ? *headers : Headers(), body, "application/json"));
  }
  // Sets uid first so that the login request already carries the userId header. The token is
  // replaced only on status 200, so after a refused login an earlier one is still sent.
  Reply Login(int64_t id) {
    uid = id;
    Reply r = Post("/operate/wechat_user", {{"uid", id},
                                            {"product_id", 10001},
                                            {"openid", ""},
                                            {"oaid", "oaid-" + std::to_string(id)},
                                            {"nickname", "玩家" + std::to_string(id)},
                                            {"headimgurl", ""},
                                            {"access_token", SdkToken(id)}});
    if (r.Status() == 200) token = r.Data().at("access_token").get<std::string>();
    return r;
  }

 private:
  static Reply Wrap(const httplib::Result& res) {
    Reply r;
    if (!res) return r;
    r.http = res->status;
    // With exceptions turned off, a body that isn't JSON becomes a discarded value, which Status
    // reports as -1.
    r.body = json::parse(res->body, nullptr, false);
    return r;
  }
  httplib::SSLClient cli_;
};

class TestServer {
 public:
  // tweak runs after the defaults and dev are set, so it has the last word. Binding happens before
  // the thread starts, so the port is known when the constructor returns and a failed bind throws
  // in the test, not in the thread.
  explicit TestServer(bool dev = true, const std::function<void(hsrv::Settings&)>& tweak = {}) : dir_(MakeTempDir()) {
    MakeCredentials(dir_);
    settings_ = TestSettings(dir_);
    settings_.dev = dev;
    if (tweak) tweak(settings_);
    server_ = std::make_unique<hsrv::Server>(settings_);
    port_ = server_->Bind();
    thread_ = std::thread([this] { server_->Serve(); });
  }
  // The order matters: Stop lets Serve return, the join makes sure nothing still uses the server,
  // and the server is destroyed before the directory with its files is deleted.
  ~TestServer() {
    server_->Stop();
    thread_.join();
    server_.reset();
    fs::remove_all(dir_);
  }
  int Port() const { return port_; }
  const fs::path& Dir() const { return dir_; }
  // The flags that name this server's store to a command of its own (the review command).
  std::vector<std::string> StoreFlags() const {
    if (settings_.store.empty()) return {"--db", settings_.db};
    return {"--store", settings_.store};
  }
  fs::path Cert() const { return dir_ / "cert.pem"; }
  hsrv::Server& Impl() { return *server_; }
  std::unique_ptr<Client> NewClient() { return std::make_unique<Client>(port_, Cert()); }
  // Reads the saved player straight from the store, without a request, and throws if there is
  // none.
  hsrv::Player Stored(int64_t uid) {
    std::optional<hsrv::Player> p;
    server_->PlayerStore().Transact(false, [&](hsrv::StoreTx& tx) { p = tx.LoadPlayer(uid); });
    if (!p) throw std::runtime_error("player not stored");
    return *p;
  }
  // Moves this server's own clock, so a test can pass hours without waiting.
  void Advance(int64_t seconds) { server_->Clock().AdvanceSeconds(seconds); }

 private:
  fs::path dir_;
  hsrv::Settings settings_;
  std::unique_ptr<hsrv::Server> server_;
  int port_ = 0;
  std::thread thread_;
};
}  // namespace hstest
