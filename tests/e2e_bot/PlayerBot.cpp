#include "PlayerBot.h"

namespace bot {

World* g_world = nullptr;
World& TheWorld() {
  if (!g_world) g_world = new World();
  return *g_world;
}

// The VM's threads outlive static destruction: stop the server and leave once the test is done.
::testing::Environment* const kLeave = ::testing::AddGlobalTestEnvironment(new LeaveAfterTests([] {
  if (g_world) g_world->server.Stop();
}));

}  // namespace bot
