#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace hsrv {
// The game's notion of now: the real clock plus a shift that development mode can set, so tests
// jump over growth times, cooking times, day changes and offline time without waiting.
class GameClock {
 public:
  // Daily counters reset at local midnight of this zone (an IANA name such as "Asia/Shanghai").
  explicit GameClock(const std::string& timeZone);
  int64_t NowMs() const;
  static int64_t RealNowMs();
  int64_t OffsetSeconds() const { return offsetMs_.load() / 1000; }
  void SetOffsetSeconds(int64_t seconds) { offsetMs_ = seconds * 1000; }
  // Local calendar day of a moment as YYYYMMDD.
  int DayOf(int64_t ms) const;

 private:
  std::atomic<int64_t> offsetMs_{0};
};
}  // namespace hsrv
