/*
 * Builds the strings and the unlock price from plain numbers, without touching any panel.
 */
#include "game/panels/production/ProductionTexts.h"

#include <cmath>
#include <cstdio>

#include "game/config/ConfigEntries.h"

namespace ProductionTexts {

std::string GrowTimeText(const std::string& cropTime, int orderLevel) {
  const int ms = CropGrowTimeMs(cropTime, orderLevel, true);
  if (ms <= 0) return {};
  if (ms < 60000) return "成熟时间：" + std::to_string(ms / 1000) + "秒";
  // Whole minutes only: 90000 ms shows 1, and 59999 ms still takes the seconds branch and shows
  // 59.
  return "成熟时间：" + std::to_string(ms / 60000) + "分钟";
}

int CropUnlockPrice(int unlockNum) { return unlockNum * 10000 - 40000; }

std::string Yuan(double amount) {
  char buf[64];
  // Four decimals hold every 1/10000 step; trailing zeros go.
  std::snprintf(buf, sizeof buf, "%.4f", amount / 10000.0);
  std::string s = buf;
  // The decimal point stops the trimming, so "100.0000" becomes "100." and not "1".
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative amount such as -0.4 prints as "-0.0000" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string HarvestValue(int cropValue1) { return "+" + std::to_string(2 * cropValue1); }

}  // namespace ProductionTexts
