/*
 * Turns command-line arguments and an optional JSON file into a Settings value, or into a text
 * that says what was wrong. ParseSettings walks the arguments once from left to right, and both
 * sources end in Apply, which checks type and range before it changes a field. Flags arrive as
 * text, so numeric ones are converted first; values from the file keep their JSON type. The first
 * error stops the walk, and whatever was applied before it stays in the output.
 */
#include "server/Settings.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

namespace hsrv {
namespace {
using nlohmann::json;

// Accepts a value only if the whole text is one number: from_chars stops at the x of "12x", so p
// is not at the end. Empty text, a leading plus or space, and a number too large for int are
// refused too.
std::optional<int> ParseInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Returns an error text, or nullopt once the value is stored; a refused value leaves its field as
// it was. Keys are the flag names without the dashes.
std::optional<std::string> Apply(const std::string& key, const json& v, Settings& s) {
  auto str = [&](std::string& field) -> std::optional<std::string> {
    if (!v.is_string() || v.get<std::string>().empty()) return "setting " + key + " needs a text";
    field = v.get<std::string>();
    return std::nullopt;
  };
  // The range is checked as long long, before the narrowing to int, so an oversized number cannot
  // wrap into the range. A JSON value such as 8443.0 is a float and is refused.
  auto num = [&](int& field, int lo, int hi) -> std::optional<std::string> {
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
      return "setting " + key + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    field = v.get<int>();
    return std::nullopt;
  };
  auto flag = [&](bool& field) -> std::optional<std::string> {
    if (!v.is_boolean()) return "setting " + key + " needs true or false";
    field = v.get<bool>();
    return std::nullopt;
  };
  if (key == "host") return str(s.host);
  if (key == "port") return num(s.port, 0, 65535);
  if (key == "port-file") return str(s.portFile);
  if (key == "db") return str(s.db);
  if (key == "store") return str(s.store);
  if (key == "store-pool") return num(s.storePool, 1, 256);
  if (key == "cert") return str(s.cert);
  if (key == "key") return str(s.key);
  if (key == "token-secret") return str(s.tokenSecret);
  if (key == "data") return str(s.data);
  if (key == "tz") return str(s.timeZone);
  if (key == "threads") return num(s.threads, 2, 1024);
  // The upper limit stays below the largest int, 2147483647, because the field is an int.
  if (key == "review-above") return num(s.reviewAbove, 0, 2000000000);
  if (key == "dev") return flag(s.dev);
  if (key == "quiet") return flag(s.quiet);
  if (key == "sync") {
    if (!v.is_string() || (v != "full" && v != "normal")) return "setting sync is full or normal";
    s.syncFull = v == "full";
    return std::nullopt;
  }
  // "settings" and "help" end here when they appear in a file, so one settings file cannot pull in
  // another.
  return "unknown setting " + key;
}

// Has to name the same keys that Apply passes to flag. A boolean key left out here would swallow
// the next argument as its value and then be refused as text.
bool IsFlag(const std::string& name) { return name == "dev" || name == "quiet"; }
}  // namespace

bool IsLoopbackHost(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// The defaults in this text are written by hand; a change to a default in Settings has to be
// repeated here.
std::string SettingsHelp() {
  return R"(homestead-server: the local Homestead game server (HTTPS + JSON, state in SQLite or PostgreSQL)

usage: homestead-server [--settings FILE] [options]

  --settings FILE      JSON settings file with any of the keys below (flags given after it win)
  --host ADDR          address to listen on (default 127.0.0.1)
  --port N             port (default 8443; 0 picks a free one)
  --port-file FILE     write the bound port to FILE once listening
  --db FILE            SQLite database (default var/homestead.db)
  --store URL          postgresql://HOST:PORT/DB?user=U for a PostgreSQL database shared by several
                       server processes (password from PGPASSFILE or PGPASSWORD); default: SQLite
  --store-pool N       connections to PostgreSQL from this process (default 16)
  --cert FILE          TLS certificate, PEM (default var/server-cert.pem)
  --key FILE           TLS private key, PEM (default var/server-key.pem)
  --token-secret FILE  file with the SDK login-token secret (default var/sdk-token.key)
  --data DIR           configuration tables and rules (default server/data)
  --tz ZONE            time zone of the daily reset (default Asia/Shanghai)
  --threads N          worker threads, one per open connection (default 96)
  --sync full|normal   fsync every commit (full, default) or leave it to the OS (normal)
  --review-above N     withdrawals above N (1/10000 yuan) wait for an operator (default 50000 = 5 yuan; 0 = none)
  --dev                development mode: clock and reset endpoints under /dev (loopback only)
  --quiet              no per-request log lines
  --help               this text

Paths: the game protocol under /operate, /api; the SDK's signed reports under /sdk; the WeChat head
pictures under /avatar; GET /healthz answers "ok".

Operator's review of held withdrawals (on the same database, the server may be running):
  homestead-server review list [options]            every held withdrawal, oldest first
  homestead-server review release ORDER [options]   pay it
  homestead-server review refuse ORDER [options]    give the amount and the use back to the player
)";
}

// Later arguments overwrite earlier ones, and the file counts at the place where --settings
// stands. With port 8000 in the file, "--port 9000 --settings f" gives 8000, while "--settings f
// --port 9000" gives 9000.
std::optional<std::string> ParseSettings(const std::vector<std::string>& args, Settings& out, bool& help) {
  help = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help ends the parsing at once, so the arguments after it are neither read nor checked.
    if (a == "--help" || a == "-h") {
      help = true;
      return std::nullopt;
    }
    if (a.rfind("--", 0) != 0) return "unexpected argument " + a;
    std::string name = a.substr(2);
    // Giving the flag can only switch it on; false can be set only through a settings file.
    if (IsFlag(name)) {
      if (auto err = Apply(name, json(true), out)) return err;
      continue;
    }
    if (i + 1 >= args.size()) return "flag " + a + " needs a value";
    const std::string& value = args[++i];
    if (name == "settings") {
      std::ifstream in(value);
      if (!in) return "cannot read settings file " + value;
      // With exceptions turned off, broken JSON yields a discarded value. That is not an object
      // either, so the next check covers both cases.
      json file = json::parse(in, nullptr, false);
      if (!file.is_object()) return "settings file " + value + " is not a JSON object";
      for (auto& [k, v] : file.items())
        if (auto err = Apply(k, v, out)) return err;
      continue;
    }
    json v = value;
    // Has to list the keys that Apply passes to num, since num refuses text. ParseInt only settles
    // that it is a number: "--port 70000" passes here and is refused by the range in Apply.
    if (name == "port" || name == "threads" || name == "review-above" || name == "store-pool") {
      auto n = ParseInt(value);
      if (!n) return "flag " + a + " needs a number";
      v = *n;
    }
    if (auto err = Apply(name, v, out)) return err;
  }
  return std::nullopt;
}
}  // namespace hsrv
