#pragma once
#include <memory>

#include "server/Settings.h"

namespace hsrv {
class GameClock;
class GameData;
class Store;

// The game server: HTTPS listener, routes, authentication, the store and the rules.
class Server {
 public:
  explicit Server(const Settings& settings);  // throws std::runtime_error with a readable reason
  ~Server();
  int Bind();    // listens on the configured address; returns the port (a free one for port 0)
  void Serve();  // answers requests until Stop
  void Stop();
  GameClock& Clock();
  Store& PlayerStore();
  const GameData& Data();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
}  // namespace hsrv
