// Texts and prices of the planting and order panels, alone.
#include <gtest/gtest.h>

#include "game/net/RecordJson.h"
#include "game/panels/production/OrderRecords.h"
#include "game/panels/production/ProductionTexts.h"

namespace {

// Each schedule entry is level_milliseconds, and the entries are split by '|'. The one with the
// highest level not above the order's level applies, so "1_10000|6_8000|12_6000" at level 12 gives
// 6000 ms, 6 seconds. Below 60000 ms the text is in whole seconds, with 59999 cut to 59. From
// 60000 on it is in whole minutes.
TEST(ProductionTexts, GrowTimeFollowsTheOrderLevel) {
  struct Case {
    const char* schedule;
    int level;
    const char* text;
  } cases[] = {
      {"1_30000|5_90000", 1, "成熟时间：30秒"},
      {"1_30000|5_90000", 4, "成熟时间：30秒"},
      {"1_30000|5_90000", 5, "成熟时间：1分钟"},  // 90 s truncates to whole minutes
      {"1_30000|5_90000", 9, "成熟时间：1分钟"},
      {"1_60000", 1, "成熟时间：1分钟"},
      {"1_59999", 1, "成熟时间：59秒"},
      {"1_59000", 3, "成熟时间：59秒"},
      {"1_10000|6_8000|12_6000", 12, "成熟时间：6秒"},
      {"3_30000", 2, ""},  // no entry applies yet
      {"", 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProductionTexts::GrowTimeText(c.schedule, c.level), c.text) << c.schedule << " at level " << c.level;
}

TEST(ProductionTexts, NextCropPriceGrowsWithUnlockedCrops) {
  // These points fit (count - 4) * 10000: four crops give 0, six give 20000. The price has no
  // floor at zero, which is why a count of 0 comes out negative.
  EXPECT_EQ(ProductionTexts::CropUnlockPrice(4), 0);
  EXPECT_EQ(ProductionTexts::CropUnlockPrice(5), 10000);
  EXPECT_EQ(ProductionTexts::CropUnlockPrice(6), 20000);
  EXPECT_EQ(ProductionTexts::CropUnlockPrice(0), -40000);  // before the first list answer
}

TEST(ProductionTexts, MoneyIsShownInYuanWithoutTrailingZeros) {
  struct Case {
    double amount;
    const char* text;
  } cases[] = {{3000, "0.3"}, {10000, "1"}, {12345, "1.2345"}, {0, "0"}, {250000, "25"}, {1, "0.0001"}};
  // Amounts are in ten-thousandths of a yuan: 12345 / 10000 is 1.2345.
  for (const auto& c : cases) EXPECT_EQ(ProductionTexts::Yuan(c.amount), c.text) << c.amount;
  EXPECT_EQ(ProductionTexts::HarvestValue(50), "+100");
}

TEST(OrderRecords, RequirementsSerialiseForTheOrderEvent) {
  OrderItem item;
  item.list.emplace_back(20001, 2);
  item.list.emplace_back(30001, 1);
  EXPECT_EQ(rec::ToJsonText(item), R"({"list":[{"item_id":20001,"item_add":2},{"item_id":30001,"item_add":1}]})");
  // An empty order still writes its "list" key, with an empty array.
  EXPECT_EQ(rec::ToJsonText(OrderItem{}), R"({"list":[]})");
}

}  // namespace
