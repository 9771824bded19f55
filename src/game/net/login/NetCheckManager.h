#pragma once
// Checks every 5 seconds whether the game server's host name resolves, and opens the network error
// panel when it does not.
#include <string>

#include "engine/core/Task.h"
#include "game/core/SingletonMono.h"

class NetCheckManager : public SingletonMono<NetCheckManager> {
 public:
  static constexpr float kInterval = 5.f;

  void Init() override;
  void StartCheckNet();

  // Host of `url` without a leading "https://" (and without port or path).
  static std::string HostOf(std::string url);
  // Resolves the host of `url` on the resolver's worker thread; `*ok` tells whether it resolved.
  static eng::Task UrlExistsUsingSockets(std::string url, bool* ok);

  // The address checked; the game server's by default (tests point it elsewhere).
  static inline std::string urlOverride;

 private:
  eng::Task CheckLoop();
};
