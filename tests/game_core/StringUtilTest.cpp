/*
 * Pins down the exact text and rounding of the number and time helpers, mostly with tables of
 * input and expected output. The rules differ between helpers: some cut fractions, others round
 * ties to the even number. Bad input gives a zero value plus a log entry, which LogCapture counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "game/core/StringUtil.h"

using namespace std::chrono;

TEST(StringUtil, Numdispose) {
  struct Case {
    double amount;
    const char* text;
  };
  // Fractions are cut, not rounded: 9999 is 9.999 thousands and prints 9.99K. Trailing zeros go
  // too, so 1005000 is cut to 1.00 and prints 1M. The K form starts at 9999, not at 1000.
  const Case cases[] = {
      {0, "0"},
      {12.7, "12"},
      {-3.5, "-3"},
      {-0.4, "0"},
      {9998.99, "9998"},
      {9999, "9.99K"},
      {10000, "10K"},
      {12345, "12.34K"},
      {99999, "99.99K"},
      {123456.789, "123.45K"},
      {999999, "999.99K"},
      {1000000, "1M"},
      {1005000, "1M"},
      {1050000, "1.05M"},
      {1234567890, "1.23B"},
      {1000000000000, "1T"},
      {999999999999999, "999.99T"},
      {1e15, "1aa"},
      {std::nan(""), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtil::Numdispose(c.amount), c.text) << c.amount;
}

TEST(StringUtil, FormatTime) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Halves go to the even second: 58.5 gives 58, while 59.5 gives 60 and carries into 01:00.
  // Negative time shows as zero, and hours run past 24, so 90000 seconds is 25:00:00.
  const Case cases[] = {
      {0, "00:00"},     {5, "00:05"},     {65, "01:05"},   {307, "05:07"},  {3600, "01:00:00"}, {3723, "01:02:03"},
      {59.5f, "01:00"}, {58.5f, "00:58"}, {0.5f, "00:00"}, {1.5f, "00:02"}, {-4, "00:00"},      {90000, "25:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtil::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(StringUtil, ConvertTime) {
  // Minutes and seconds without padding or hours: 125 is 2 * 60 + 5, and 3600 stays 60 minutes.
  EXPECT_EQ(StringUtil::ConvertTime(125), "2:5");
  EXPECT_EQ(StringUtil::ConvertTime(59), "0:59");
  EXPECT_EQ(StringUtil::ConvertTime(3600), "60:0");
}

TEST(StringUtil, SubSecondsIsAbsoluteAndDropsTheFraction) {
  StringUtil::DateTime t0 = system_clock::time_point{} + seconds(1000);
  EXPECT_EQ(StringUtil::GetSubSeconds(t0, t0 + milliseconds(61900)), 61);
  EXPECT_EQ(StringUtil::GetSubSeconds(t0 + milliseconds(61900), t0), 61);
}

TEST(StringUtil, GetTimeCutsMillisecondStampsToSeconds) {
  auto s = StringUtil::GetTime("1766440000");
  EXPECT_EQ(duration_cast<seconds>(s.time_since_epoch()).count(), 1766440000);
  // The last three digits are milliseconds and are dropped, so both stamps name the same second.
  EXPECT_EQ(StringUtil::GetTime("1766440000123"), s);
  eng::LogCapture cap;
  EXPECT_EQ(StringUtil::GetTime("soon").time_since_epoch().count(), 0);
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "soon"), 1);
}

TEST(StringUtil, TimeStampRoundsTiesToEvenAndLogsOverflow) {
  auto at = [](double s) {
    return system_clock::time_point{} + duration_cast<system_clock::duration>(duration<double>(s));
  };
  EXPECT_EQ(StringUtil::GetTimeStampSecond(at(1000.4)), 1000);
  EXPECT_EQ(StringUtil::GetTimeStampSecond(at(1000.6)), 1001);
  // A half is exact in binary, so this is a true tie: 1000.5 goes down to 1000 and 1001.5 up to
  // 1002.
  EXPECT_EQ(StringUtil::GetTimeStampSecond(at(1000.5)), 1000);
  EXPECT_EQ(StringUtil::GetTimeStampSecond(at(1001.5)), 1002);
  eng::LogCapture cap;
  // One more than the largest 32-bit signed value, so no int result fits.
  EXPECT_EQ(StringUtil::GetTimeStampSecond(at(2147483648.0)), 0);
  EXPECT_EQ(cap.Count(eng::LogLevel::Error, "GetTimeStampSecond Error = "), 1);
  int now = StringUtil::GetTimeStampSecond();
  EXPECT_NEAR(now, double(std::time(nullptr)), 2);
}

TEST(StringUtil, DateTimeIsTheLocalTimeOfTheStamp) {
  auto t = system_clock::time_point{} + seconds(1766440000);
  std::time_t tt = 1766440000;
  std::tm local{};
  localtime_r(&tt, &local);
  char expect[64];
  // The expected text is built from localtime_r so the test holds in any time zone. Only minutes
  // and seconds are padded to two digits.
  std::snprintf(expect, sizeof expect, "%d/%d/%d %d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  EXPECT_EQ(StringUtil::GetDateTime(t), expect);
  EXPECT_FALSE(StringUtil::GetDateTime().empty());
}
