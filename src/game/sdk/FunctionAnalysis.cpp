/*
 * Logs when a named step begins and ends and how long it took, using start times kept in a static
 * map. Begin must come before End for the same name.
 */
#include "game/sdk/FunctionAnalysis.h"

#include <chrono>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/sdk/SdkLog.h"

std::map<std::string, double> FunctionAnalysis::times;
double FunctionAnalysis::startTime = 0;

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();
std::string Num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

double FunctionAnalysis::Now() {
  // The engine's real time since start-up when the game runs; the process's otherwise (tools, tests).
  if (eng::Engine::Current()) return eng::Clock::Current().realtimeSinceStartup();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

void FunctionAnalysis::Begin(const std::string& name) {
  startTime = Now();
  times[name] = startTime;
  sdklog::Message("性能分析-> " + name + " 开始时间 :" + Num(startTime) + " ");
}

void FunctionAnalysis::End(const std::string& name) {
  auto it = times.find(name);
  // An unknown name is measured from the latest Begin of any step: begun at 5, ended at 9, it logs
  // 4. Entries stay, so a repeated End measures from the same start.
  double begun = it == times.end() ? startTime : it->second;
  double now = Now();
  sdklog::Message("性能分析-> " + name + " 结束时间 :" + Num(now) + " 消耗时间：" + Num(now - begun));
}
