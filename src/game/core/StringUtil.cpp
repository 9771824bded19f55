/*
 * Turns amounts, durations and moments into short texts, and converts between time stamps, clock
 * times and second counts. RoundHalfEven gives the count-down and the time stamps one rounding
 * rule, while the amounts are cut and not rounded. The overloads without a parameter pass the
 * current system time to the ones that do the work, so a caller can also supply a fixed time.
 */
#include "game/core/StringUtil.h"

#include <cfenv>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"

namespace {
constexpr const char* kSuffixes[] = {"K",  "M",  "B",  "T",  "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii",
                                     "jj", "kk", "ll", "mm", "nn", "oo", "pp", "qq", "rr", "ss", "tt", "uu", "vv",
                                     "ww", "xx", "yy", "zz", "Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg"};
constexpr int kSuffixCount = sizeof(kSuffixes) / sizeof(kSuffixes[0]);

// Nearest integer, ties to even, whatever rounding mode the process is in.
double RoundHalfEven(double v) {
  // std::round sends ties away from zero, so a tie is halved, rounded and doubled to land on an
  // even number: 2.5 gives round(1.25) = 1 and so 2, and 3.5 gives round(1.75) = 2 and so 4.
  double r = std::round(v);
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  return r;
}

std::string TwoDigits(long long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", v);
  return buf;
}
}  // namespace

std::string StringUtil::Numdispose(double Allcount) {
  if (std::isnan(Allcount)) return "0";
  char text[64];
  // Fifteen significant digits drop the binary noise before the fraction is cut: 0.29 * 100 is
  // held as 28.999999999999996 but prints as 29, where a plain cut would give 28.
  std::snprintf(text, sizeof text, "%.15g", Allcount);
  if (Allcount < 9999) {
    double back = std::strtod(text, nullptr);
    return std::to_string(static_cast<long long>(std::trunc(back)));
  }
  std::string digits;
  if (Allcount <= 999999999999999.0) {
    digits = text;
    // Up to this limit the whole part has at most 15 digits, so %.15g writes no exponent and
    // cutting at the point leaves plain digits.
    if (auto dot = digits.find('.'); dot != std::string::npos) digits.erase(dot);
  } else {
    // Beyond the game's range: the whole digits, grouped the same way while the table lasts.
    if (std::isinf(Allcount)) return "0";
    std::snprintf(text, sizeof text, "%.0f", std::trunc(Allcount));
    digits = text;
  }
  int L = int(digits.size());
  // The head takes one to three digits and the remaining groups of three pick the suffix: 1234567
  // has L = 7, so index 1 and n = 1, which gives 1.23M. Amounts here have four digits or more, so
  // index starts at 0 and two digits for the tail exist.
  int index = (L % 3 != 0) ? L / 3 - 1 : L / 3 - 2;
  // Past the last suffix the full digits are returned ungrouped.
  if (index >= kSuffixCount) return digits;
  int n = (L % 3 != 0) ? L % 3 : 3;
  std::string head = digits.substr(0, n);
  std::string tail = digits.substr(n, 2);
  if (tail == "00") return head + kSuffixes[index];
  return head + "." + tail + kSuffixes[index];
}

std::string StringUtil::FormatTime(float seconds) {
  // Negative and non-numbers read as nothing left; a day or more shows its total hours.
  double s = std::isfinite(seconds) ? RoundHalfEven(seconds) : 0;
  long long total = s > 0 ? static_cast<long long>(s) : 0;
  long long hours = total / 3600, minutes = (total / 60) % 60, secs = total % 60;
  if (hours > 0) return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
  if (minutes > 0) return TwoDigits(minutes) + ":" + TwoDigits(secs);
  return "00:" + TwoDigits(secs);
}

std::string StringUtil::ConvertTime(int timeValue) {
  return std::to_string(timeValue / 60) + ":" + std::to_string(timeValue % 60);
}

int StringUtil::GetSubSeconds(DateTime startTimer, DateTime endTimer) {
  // The earlier time is taken from the later, so the order of the arguments does not matter and
  // the result is not negative. Part seconds are dropped, and a span too long for an int is capped
  // at INT_MAX.
  auto diff = endTimer > startTimer ? endTimer - startTimer : startTimer - endTimer;
  long long s = std::chrono::duration_cast<std::chrono::seconds>(diff).count();
  return s > INT_MAX ? INT_MAX : int(s);
}

StringUtil::DateTime StringUtil::GetTime(const std::string& timeStamp) {
  std::string cut = timeStamp.size() > 10 ? timeStamp.substr(0, 10) : timeStamp;
  long long seconds = 0;
  auto [end, ec] = std::from_chars(cut.data(), cut.data() + cut.size(), seconds);
  // from_chars stops at the first character that is no digit and still reports success, so the end
  // is checked too: 123abc is refused, as is an empty text.
  if (ec != std::errc() || end != cut.data() + cut.size()) {
    eng::Log::Warning("GetTime: not a time stamp: " + timeStamp);
    return DateTime{};
  }
  return DateTime{} + std::chrono::seconds(seconds);
}

int StringUtil::GetTimeStampSecond() { return GetTimeStampSecond(std::chrono::system_clock::now()); }

int StringUtil::GetTimeStampSecond(DateTime now) {
  double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
  double rounded = RoundHalfEven(seconds);
  // The range is tested on the double, before the cast, because converting a value that does not
  // fit an int is undefined.
  if (!(rounded >= double(INT_MIN) && rounded <= double(INT_MAX))) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f does not fit a 32-bit integer", rounded);
    eng::Log::Error(std::string("GetTimeStampSecond Error = ") + buf);
    return 0;
  }
  return int(rounded);
}

std::string StringUtil::GetDateTime() { return GetDateTime(std::chrono::system_clock::now()); }

namespace {
std::string LocalText(std::time_t t) {
  std::tm local{};
  // An empty text tells the caller that the time could not be converted.
  if (!localtime_r(&t, &local)) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}
}  // namespace

std::string StringUtil::GetDateTime(DateTime now) {
  std::string text = LocalText(std::time_t(GetTimeStampSecond(now)));
  if (text.empty()) text = LocalText(std::chrono::system_clock::to_time_t(now));
  return text;
}
