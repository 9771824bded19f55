/*
 * Formats log lines with a UTC time to the millisecond and writes them to stderr. The three
 * message calls go through Write; only Message checks the quiet flag, so warnings and errors still
 * appear.
 */
#include "server/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace hsrv::Log {
namespace {
std::mutex gMutex;
std::atomic<bool> gQuiet{false};

void Write(const char* level, std::string_view text) {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  std::lock_guard lock(gMutex);
  // The view need not end in a zero, so its length is passed as the precision of %.*s.
  std::fprintf(stderr, "%s %s %.*s\n", stamp, level, int(text.size()), text.data());
}
}  // namespace

void Message(std::string_view text) {
  if (!gQuiet) Write("INFO", text);
}
void Warning(std::string_view text) { Write("WARN", text); }
void Error(std::string_view text) { Write("ERROR", text); }
void SetQuiet(bool quiet) { gQuiet = quiet; }
}  // namespace hsrv::Log
