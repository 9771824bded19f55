#pragma once
// The real game server for one test process: a temporary folder with its own certificate, key and
// SDK token secret (made by scripts/local-setup.sh, as for a player's checkout), the server started
// on a port it picks itself, and the stand-in VM and the game's settings pointed at it.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hstest {

struct LocalServerOptions {
  explicit LocalServerOptions(std::string folderPrefix, bool devMode = true)
      : name(std::move(folderPrefix)), dev(devMode) {}
  std::string name;  // prefix of the temporary folder
  bool dev = true;   // development endpoints: /dev/clock, /dev/player, /dev/grant, /dev/reset
  // The stand-in's answers (standin.properties): quick, and no advert filled.
  std::string standIn = "delay_ms=1\nad.fill=fail\nad.load_ms=1\n";
  std::vector<std::string> extraArgs;  // more server options
};

class LocalServerFixture {
 public:
  LocalServerFixture();
  ~LocalServerFixture();
  LocalServerFixture(const LocalServerFixture&) = delete;
  LocalServerFixture& operator=(const LocalServerFixture&) = delete;

  // Makes the folder and its files and starts the server; false with `error` when anything failed.
  bool Start(const LocalServerOptions& options, std::string* error);
  // Starts this process's stand-in VM on the folder and points the game at the server: address,
  // trusted certificate, preferences under the folder.
  bool ConnectGame(std::string* error);
  // Stops the server (SIGTERM, SIGKILL after a second) and removes the folder; safe to call twice.
  void Stop();

  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::filesystem::path& Dir() const { return dir_; }
  std::string CaFile() const { return (dir_ / "server-cert.pem").string(); }

  // An SDK login token for `uid`, signed as the stand-in signs it.
  std::string SdkToken(long long uid, long long expiresInSeconds = 3600) const;
  // Writes a stand-in folder for a separate game process (--standin-dir): answers and token secret.
  bool WriteStandInFolder(const std::filesystem::path& at, const std::string& properties, std::string* error) const;

  // A blocking call of the server (no session): POST with a body, GET without. The envelope's
  // data, or null when the call failed or answered no data (`error` says why). One retry.
  nlohmann::json Call(const std::string& path, const nlohmann::json& body = nullptr,
                      std::string* error = nullptr) const;
  nlohmann::json Player(const std::string& uid) const { return Call("/dev/player?uid=" + uid); }
  long long ServerNowMs() const;
  void AdvanceClock(long long seconds) const;

  // The stand-in's event log (one JSON line per SSTrack) and how often an event name is in it.
  std::string StandInEvents() const;
  size_t StandInEventCount(const std::string& name) const;

 private:
  struct Http;
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::unique_ptr<Http> http_;
};

// Points the game's transport at a server (fresh settings, default headers), without the stand-in.
void UseGameServer(const std::string& host, const std::string& caFile);

// Test control of the stand-in running in this process's VM.
void StandInSet(const std::string& key, const std::string& value);
void StandInReset();
int StandInCallCount(const std::string& method);

}  // namespace hstest
