#pragma once
// Texts and prices the planting and order panels show, kept apart so they can be checked alone.
#include <string>

namespace ProductionTexts {

// "成熟时间：{0}秒" below one minute, else "成熟时间：{0}分钟" (both truncated), for the entry of the
// growth schedule that applies at `orderLevel`; "" when no entry applies.
std::string GrowTimeText(const std::string& cropTime, int orderLevel);

// Copper coins that the next crop costs when `unlockNum` crops are unlocked.
int CropUnlockPrice(int unlockNum);

// An amount in 1/10000 yuan as yuan, shortest form: 3000 -> "0.3", 10000 -> "1".
std::string Yuan(double amount);

// "+" and twice the per-harvest value.
std::string HarvestValue(int cropValue1);

}  // namespace ProductionTexts
