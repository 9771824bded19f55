#pragma once
// The real homestead-server executable on a free loopback port, with its own certificate, SDK
// secret and database in a temporary folder; stopped (SIGTERM) when the object goes.
#include <string>

#include "support/LocalServerFixture.h"

namespace nettest {

class ServerProcess {
 public:
  ServerProcess();  // throws std::runtime_error when the server cannot be started
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int Port() const { return server_.Port(); }
  std::string Host() const { return server_.Host(); }
  std::string CaFile() const { return server_.CaFile(); }
  // An SDK login token for `uid`, signed as the SDK stand-in signs it.
  std::string SdkToken(long long uid, long long expiresInSeconds = 3600) const {
    return server_.SdkToken(uid, expiresInSeconds);
  }

 private:
  hstest::LocalServerFixture server_;
};

}  // namespace nettest
