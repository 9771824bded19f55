// Desktop entry point: runs the engine loop until the process is asked to stop.
#include <csignal>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
}  // namespace

int main() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  eng::Engine engine;
  engine.AddPhaseHook(eng::Phase::Events, [&engine] {
    if (gStop) engine.Quit(0);
  });
  eng::Log::Message("Homestead started");
  int code = engine.Run();
  eng::Log::Message("Homestead stopped");
  return code;
}
