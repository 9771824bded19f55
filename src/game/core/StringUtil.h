#pragma once
// Texts of amounts and times.
#include <chrono>
#include <string>

class StringUtil {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  // The short form of an amount: 12345 -> "12.34K", 1050000 -> "1.05M"; below 9999 the whole part.
  static std::string Numdispose(double Allcount);
  // A count-down: "00:05", "01:05", "01:02:03" (to the nearest second, ties to even).
  static std::string FormatTime(float seconds);
  // "m:s" without leading zeros: 125 -> "2:5".
  static std::string ConvertTime(int timeValue);
  static int GetSubSeconds(DateTime startTimer, DateTime endTimer);
  // A Unix time stamp in seconds as text; longer texts (milliseconds) are cut to 10 characters.
  // A text that is not a number gives the epoch, with a warning.
  static DateTime GetTime(const std::string& timeStamp);
  // Seconds since the Unix epoch, to the nearest second (ties to even); 0 with an error logged
  // when the value does not fit 32 bits.
  static int GetTimeStampSecond();
  static int GetTimeStampSecond(DateTime now);
  // The local date and time of now as "yyyy/M/d H:mm:ss".
  static std::string GetDateTime();
  static std::string GetDateTime(DateTime now);
};
