// The texts of the reward panels: amounts, progress and captions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/panels/rewards/RewardTexts.h"

namespace {

// Checks the text builders of the reward panels as plain functions, with no game world running.
// Amounts go through tables of inputs and expected texts, each failure naming its input, while
// progress lines and task captions are compared one by one.
TEST(RewardTexts, MilestoneRewardsAreWholeYuanTruncatedAndSmallOnesExact) {
  struct Case {
    int amount;
    const char* text;
  } cases[] = {{25000, "2元"},
               {10000, "1元"},
               {30000, "3元"},
               {0, "0元"},
               // Under one yuan the real amount, never "0元".
               {9999, "0.9999元"},
               {3000, "0.3元"},
               {5000, "0.5元"},
               {1, "0.0001元"}};
  // 10000 units make one yuan: 25000 is 2.5 and is cut to 2, not rounded to 3.
  for (const Case& c : cases) EXPECT_EQ(RewardTexts::WholeYuan(c.amount), c.text) << c.amount;
  EXPECT_EQ(RewardTexts::Fraction(3, 7), "3/7");
}

TEST(RewardTexts, ProgressLineAndTaskTitles) {
  EXPECT_EQ(RewardTexts::SpeedUpProgress(4, 15), "今日打卡进度（使用全体加速4/15）");
  // With nothing used yet, the built line must equal the provisional text, so replacing one with
  // the other changes nothing on screen.
  EXPECT_EQ(RewardTexts::SpeedUpProgress(0, 15), RewardTexts::kProvisionalSpeedUpProgress);
  EXPECT_EQ(RewardTexts::TaskTitle("收获作物", 3, 10), "收获作物(3/10)");
  EXPECT_EQ(RewardTexts::TaskTitle("每日登录", 0, 1), "每日登录");  // a single step shows no count
  EXPECT_EQ(RewardTexts::TaskReward(200), "<sprite name=hongbao>200");
  EXPECT_EQ(RewardTexts::TaskButtonText(0), "去完成");
  EXPECT_EQ(RewardTexts::TaskButtonText(1), "立即领取");
  EXPECT_EQ(RewardTexts::TaskButtonText(2), "明日再来");
}

TEST(RewardTexts, PiggyBankAmounts) {
  struct Case {
    double yuan;
    const char* text;
  } cases[] = {{0.5, "约0.50元"},
               {0, "约0.00元"},
               {1234.5, "约1,234.50元"},
               {1234567.891, "约1,234,567.89元"},
               {0.125, "约0.13元"},  // half away from zero
               {999.999, "约1,000.00元"},
               {-2.5, "约-2.50元"},
               {std::numeric_limits<double>::infinity(), "约0.00元"},
               {std::nan(""), "约0.00元"}};
  // Rounding comes before grouping, so 999.999 becomes 1000.00 and gains its comma. Infinity and
  // NaN have no amount to show and fall back to 0.00.
  for (const Case& c : cases) EXPECT_EQ(RewardTexts::AboutYuan(c.yuan), c.text) << c.yuan;

  struct Plain {
    double value;
    const char* text;
  } plain[] = {{12345, "12345"}, {0, "0"}, {0.5, "0.5"}, {1234.25, "1234.25"}, {0.1, "0.1"}, {-3, "-3"}};
  // Unlike the cash text, this one neither groups nor pads: 1234.25 has no comma and 0.5 stays
  // 0.5.
  for (const Plain& c : plain) EXPECT_EQ(RewardTexts::PlainNumber(c.value), c.text) << c.value;
  EXPECT_EQ(RewardTexts::Plus(12), "+12");
}

}  // namespace
