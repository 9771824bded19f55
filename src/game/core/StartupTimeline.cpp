/*
 * Measures every mark on a steady clock against one shared origin, and keeps the marks in a list
 * that lasts until Begin or Reset clears it.
 */
#include "game/core/StartupTimeline.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"

namespace StartupTimeline {

namespace {
using Clock = std::chrono::steady_clock;
bool started = false;
Clock::time_point origin;
std::vector<Step> steps;
}  // namespace

void Begin() {
  origin = Clock::now();
  started = true;
  steps.clear();
}

void Mark(const std::string& step) {
  if (!started) Begin();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - origin).count();
  // The gap to the mark before: marks at 120 and 150 ms log +30.0 for the second, and a first mark
  // logs its whole time.
  const double delta = steps.empty() ? ms : ms - steps.back().ms;
  steps.push_back({step, ms});
  char line[256];
  std::snprintf(line, sizeof line, "start-up: %s at %.1f ms (+%.1f ms)", step.c_str(), ms, delta);
  eng::Log::Message(line);
}

const std::vector<Step>& Steps() { return steps; }

void Reset() {
  started = false;
  steps.clear();
}

}  // namespace StartupTimeline
