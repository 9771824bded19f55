#pragma once
// Checks every 5 seconds whether the game server's host name resolves, and opens the network error
// panel when it does not.
#include "engine/core/Task.h"
#include "game/core/SingletonMono.h"

#include <string>

class NetCheckManager : public SingletonMono<NetCheckManager> {
 public:
  static constexpr float kInterval = 5.f;

  void Init() override;
  void StartCheckNet();

  // Resolves the host of `url` (a leading "https://" is dropped) on the resolver's worker thread;
  // the task yields true when it resolved.
  static eng::TaskOf<bool> UrlExistsUsingSockets(std::string url);

  // Host name checked by the probe; the game server's by default.
  static inline std::string hostOverride;

 private:
  eng::Task CheckLoop();
};
