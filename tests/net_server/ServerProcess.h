#pragma once
// The real homestead-server executable on a free loopback port, with its own certificate, SDK
// secret and database in a temporary folder; stopped (SIGTERM) when the object goes.
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace nettest {

class ServerProcess {
 public:
  ServerProcess();
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int Port() const { return port_; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string CaFile() const { return (dir_ / "cert.pem").string(); }
  // An SDK login token for `uid`, signed as the SDK stand-in signs it.
  std::string SdkToken(long long uid, long long expiresInSeconds = 3600) const;

 private:
  std::filesystem::path dir_;
  std::string secret_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace nettest
