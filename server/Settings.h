#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hsrv {
struct Settings {
  std::string host = "127.0.0.1";
  int port = 8443;
  std::string portFile;  // the bound port is written here once listening (useful with port 0)
  std::string db = "var/homestead.db";
  // Empty (or "sqlite"): the SQLite file `db`. "postgresql://…": a PostgreSQL database shared by
  // several server processes, with up to storePool connections from this one.
  std::string store;
  int storePool = 16;
  std::string cert = "var/server-cert.pem";
  std::string key = "var/server-key.pem";
  std::string tokenSecret = "var/sdk-token.key";  // file holding the SDK login-token secret
  std::string data = "server/data";
  std::string timeZone = "Asia/Shanghai";
  bool dev = false;
  int threads = 96;
  bool syncFull = true;  // fsync every commit (survives power loss, not only a crash)
  bool quiet = false;
  // Withdrawals above this amount (1/10000 yuan) wait for an operator's review; 0 reviews none.
  int reviewAbove = 50000;
};

// Reads an optional settings file (JSON with the same keys as the flags) and then the flags, which
// win. Returns an error text for bad input; sets help when --help was asked.
std::optional<std::string> ParseSettings(const std::vector<std::string>& args, Settings& out, bool& help);
std::string SettingsHelp();
// Loopback names and addresses only; development endpoints are never offered anywhere else.
bool IsLoopbackHost(const std::string& host);
}  // namespace hsrv
