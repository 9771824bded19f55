#include "server/GameClock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace hsrv {
GameClock::GameClock(const std::string& timeZone) {
  // One zone per process: the C library's local time follows TZ.
  if (timeZone.empty() || timeZone.find("..") != std::string::npos) throw std::invalid_argument("bad time zone");
  std::string file = "/usr/share/zoneinfo/" + timeZone;
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    std::fclose(f);
  } else {
    throw std::invalid_argument("unknown time zone: " + timeZone);
  }
  ::setenv("TZ", timeZone.c_str(), 1);
  ::tzset();
}

int64_t GameClock::RealNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t GameClock::NowMs() const { return RealNowMs() + offsetMs_.load(); }

int GameClock::DayOf(int64_t ms) const {
  std::time_t t = std::time_t(ms / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}
}  // namespace hsrv
