#pragma once
// Texts the reward panels show, kept apart so they can be checked alone.
#include <string>

namespace RewardTexts {

// A milestone's red packet (1/10000 yuan) in whole yuan, truncated: 25000 -> "2元"; under one yuan
// as a plain decimal: 3000 -> "0.3元".
std::string WholeYuan(int amount);

// "{0}/{1}".
std::string Fraction(int value, int target);

// Today's clock-in progress; the provisional line before the server has answered.
std::string SpeedUpProgress(int used, int target);
inline constexpr const char* kProvisionalSpeedUpProgress = "今日打卡进度（使用全体加速0/15）";

// The task name, followed by "({num}/{target})" unless the target is 1.
std::string TaskTitle(const std::string& name, int num, int target);

// The red packet a task pays, as rich text.
std::string TaskReward(int reward);

// Caption of a task's button by its state: 0 under way, 1 claimable, else claimed.
std::string TaskButtonText(int state);

// "约" + the amount in yuan with two decimals and digit grouping + "元": 1234.5 -> "约1,234.50元".
std::string AboutYuan(double yuan);

// A number as a plain decimal, no exponent and no trailing zeros: 12345 -> "12345", 0.5 -> "0.5".
std::string PlainNumber(double value);

// "+{0}".
std::string Plus(int amount);

}  // namespace RewardTexts
