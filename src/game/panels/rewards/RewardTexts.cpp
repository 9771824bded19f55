#include "game/panels/rewards/RewardTexts.h"

#include <cmath>
#include <cstdio>

namespace RewardTexts {

std::string WholeYuan(int amount) {
  // Under one yuan truncation would read "0元"; such rewards show their real amount instead.
  if (amount > 0 && amount < 10000) return PlainNumber(amount / 10000.0) + "元";
  return std::to_string(amount / 10000) + "元";
}

std::string Fraction(int value, int target) { return std::to_string(value) + "/" + std::to_string(target); }

std::string SpeedUpProgress(int used, int target) {
  return "今日打卡进度（使用全体加速" + Fraction(used, target) + "）";
}

std::string TaskTitle(const std::string& name, int num, int target) {
  return target == 1 ? name : name + "(" + Fraction(num, target) + ")";
}

std::string TaskReward(int reward) { return "<sprite name=hongbao>" + std::to_string(reward); }

std::string TaskButtonText(int state) {
  if (state == 0) return "去完成";
  if (state == 1) return "立即领取";
  return "明日再来";
}

std::string AboutYuan(double yuan) {
  // A value the server could not mean (not finite) reads as nothing saved rather than as garbage.
  if (!std::isfinite(yuan)) yuan = 0;
  // Cents, rounded half away from zero.
  const double cents = std::round(std::fabs(yuan) * 100);
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", std::floor(cents / 100));
  std::string whole = digits, grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  char frac[8];
  std::snprintf(frac, sizeof frac, "%02d", static_cast<int>(std::fmod(cents, 100)));
  const bool negative = yuan < 0 && cents > 0;
  return std::string("约") + (negative ? "-" : "") + grouped + "." + frac + "元";
}

std::string PlainNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char buf[64];
  // Up to 15 significant digits (what a double holds), then trailing zeros dropped.
  std::snprintf(buf, sizeof buf, "%.*f", std::fabs(value) >= 1 ? 6 : 15, value);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string Plus(int amount) { return "+" + std::to_string(amount); }

}  // namespace RewardTexts
