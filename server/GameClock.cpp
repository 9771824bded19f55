#include "server/GameClock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "server/Store.h"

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

int64_t GameClock::NowMs() const { return RealNowMs() + OffsetMs(); }

namespace {
const std::string kOffsetName = "clock_offset_ms";
}

int64_t GameClock::OffsetMs() const {
  if (!shared_) return offsetMs_.load();
  int64_t v = 0;
  shared_->Transact(false, [&](StoreTx& tx) { v = tx.GetShared(kOffsetName).value_or(0); });
  return v;
}

void GameClock::AdvanceSeconds(int64_t seconds) {
  if (!shared_) {
    offsetMs_ += seconds * 1000;
    return;
  }
  shared_->Transact(true, [&](StoreTx& tx) { offsetMs_ = tx.AddShared(kOffsetName, seconds * 1000); });
}

void GameClock::SetOffsetSeconds(int64_t seconds) {
  offsetMs_ = seconds * 1000;
  if (shared_) shared_->Transact(true, [&](StoreTx& tx) { tx.PutShared(kOffsetName, seconds * 1000); });
}

int GameClock::DayOf(int64_t ms) const {
  // localtime_r takes the C library's time-zone lock, which every worker would queue on; each thread
  // keeps the span of the last day it computed and asks again only outside it.
  struct Span {
    int64_t from = 1, to = 0;
    int day = 0;
  };
  thread_local Span span;
  if (ms >= span.from && ms < span.to) return span.day;
  auto dayAt = [](int64_t at, std::tm& tm) {
    std::time_t t = std::time_t(at / 1000);
    localtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
  };
  std::tm tm{};
  int day = dayAt(ms, tm);
  int64_t sinceMidnight = (int64_t(tm.tm_hour) * 3600 + tm.tm_min * 60 + tm.tm_sec) * 1000 + ms % 1000;
  // 23 hours from midnight stay inside the day even when daylight saving shortens it.
  int64_t from = ms - sinceMidnight, to = from + 23 * 3600000LL;
  std::tm a{}, b{};
  if (ms < to && dayAt(from, a) == day && dayAt(to - 1, b) == day) span = {from, to, day};
  return day;
}
}  // namespace hsrv
