#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace hsrv {
// The game's notion of now: the real clock plus a shift that development mode can set, so tests
// jump over growth times, cooking times, day changes and offline time without waiting.
class Store;

class GameClock {
 public:
  // Daily counters reset at local midnight of this zone (an IANA name such as "Asia/Shanghai").
  explicit GameClock(const std::string& timeZone);
  int64_t NowMs() const;
  static int64_t RealNowMs();
  int64_t OffsetSeconds() const { return OffsetMs() / 1000; }
  void SetOffsetSeconds(int64_t seconds);
  void AdvanceSeconds(int64_t seconds);  // one step, also when several processes advance at once
  // Keeps the shift in the store, so every server process on it runs on the same game time. Not
  // to be read inside a transaction of that store (it takes a transaction of its own).
  void ShareThrough(Store* store) { shared_ = store; }
  // Local calendar day of a moment as YYYYMMDD.
  int DayOf(int64_t ms) const;

 private:
  int64_t OffsetMs() const;
  std::atomic<int64_t> offsetMs_{0};
  Store* shared_ = nullptr;
};
}  // namespace hsrv
