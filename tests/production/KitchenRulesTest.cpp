// What the kitchen decides from the lists alone: enough ingredients, the shortfall shown, the dish
// cell's texts, a cooker's state and its progress bar.
#include <gtest/gtest.h>

#include "game/core/StringUtil.h"
#include "game/panels/production/KitchenRules.h"

namespace {

// Builds a dish whose ingredient list is the only part a test varies. spend_time is in
// milliseconds: 90000 is the 90 seconds that DishCellTexts formats as "01:30" after dividing by
// 1000.
FoodData Dish(std::vector<FoodRequire> require) {
  FoodData f;
  f.food_id = 30004;
  f.food_require = std::move(require);
  f.spend_time = 90000;
  f.is_unlock = true;
  return f;
}

// Fills in only the item id and the count, since the ingredient checks here match by id and
// compare counts.
StoreData Stock(int id, int count) {
  StoreData s;
  s.item_id = id;
  s.iten_count = count;
  return s;
}

TEST(KitchenRules, EnoughIngredientsAndTheFirstShortfall) {
  const FoodData potato = Dish({{20005, 2}, {20011, 1}});
  // For a row that is enough, the last three numbers are 0, because a shortfall with nothing
  // missing must come back zeroed.
  struct Case {
    const char* what;
    std::vector<StoreData> store;
    bool enough;
    int shortId, need, held;
  } cases[] = {
      {"both exactly as needed", {Stock(20005, 2), Stock(20011, 1)}, true, 0, 0, 0},
      {"more than needed", {Stock(20011, 5), Stock(20005, 9)}, true, 0, 0, 0},
      {"first met exactly, second missing", {Stock(20005, 2)}, false, 20011, 1, 0},
      {"first one short", {Stock(20005, 1), Stock(20011, 1)}, false, 20005, 2, 1},
      {"empty warehouse", {}, false, 20005, 2, 0},
      // Only the first entry of an item counts.
      {"a later duplicate entry is not read", {Stock(20005, 0), Stock(20005, 5), Stock(20011, 1)}, false, 20005, 2, 0},
  };
  for (const Case& c : cases) {
    // Both functions get the same lists, so they must agree: a shortfall is reported exactly when
    // the dish cannot be made.
    EXPECT_EQ(KitchenRules::IsEnough(potato, c.store), c.enough) << c.what;
    const KitchenRules::Shortfall s = KitchenRules::FirstShortfall(potato, c.store);
    EXPECT_EQ(s.any, !c.enough) << c.what;
    EXPECT_EQ(s.itemId, c.shortId) << c.what;
    EXPECT_EQ(s.need, c.need) << c.what;
    EXPECT_EQ(s.held, c.held) << c.what;
  }
  // With nothing required there is nothing to miss, so even an empty warehouse is enough.
  EXPECT_TRUE(KitchenRules::IsEnough(Dish({}), {})) << "a dish without ingredients";
}

TEST(KitchenRules, DishCellTexts) {
  CItemConfig items;
  items.ItemConfig = {{20005, "土豆", 200, "Icon/Item/20005.png", 5}, {20011, "辣椒", 800, "Icon/Item/20011.png", 11}};
  // The names in the texts below are looked up in this table, so the test stops here if it cannot
  // be prepared.
  ASSERT_TRUE(items.InitData());
  // The stock is in the opposite order to the recipe. The text must follow the recipe and find
  // each count by id.
  const std::vector<StoreData> store = {Stock(20011, 3), Stock(20005, 1)};
  EXPECT_EQ(KitchenRules::IngredientsText("20005_2|20011_1", items, &store), "所需原料：土豆1/2 辣椒3/1 ");
  // A null warehouse counts as holding nothing, so the needs still show, with 0 held. Each
  // ingredient ends in a space, the last one too.
  EXPECT_EQ(KitchenRules::IngredientsText("20005_2|20011_1", items, nullptr), "所需原料：土豆0/2 辣椒0/1 ");
  // The need is shown as written; an item the table lacks has no name.
  EXPECT_EQ(KitchenRules::IngredientsText("20005_02|29999_1", items, &store), "所需原料：土豆1/02 0/1 ");
  EXPECT_EQ(KitchenRules::IngredientsText("", items, &store), "所需原料：");
  EXPECT_EQ(KitchenRules::CoinsPerPortion(900), "<sprite name=coin> 900/份");
  EXPECT_EQ(StringUtil::FormatTime(90000 / 1000), "01:30");
}

// The data rows read cooker id, dish id, seconds left and unlocked flag. The flag is judged first,
// then whether there is a dish, then the time, where zero or less means done.
TEST(KitchenRules, CookerStateAndProgress) {
  struct Case {
    CookerData data;
    KitchenRules::CookerState state;
  } cases[] = {
      {{201, 0, 0, 0}, KitchenRules::CookerState::Locked},
      {{202, 30001, 10, 0}, KitchenRules::CookerState::Locked},  // the lock wins over a dish
      {{201, 0, 0, 1}, KitchenRules::CookerState::Idle},
      {{201, 30001, 0, 1}, KitchenRules::CookerState::Done},
      {{201, 30001, -3, 1}, KitchenRules::CookerState::Done},
      {{201, 30001, 3, 1}, KitchenRules::CookerState::Cooking},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KitchenRules::StateOf(c.data), c.state)
        << c.data.shouhuo_id << " " << c.data.crop_id << " " << c.data.end_time << " " << c.data.crop_unlock;

  // The time left is in seconds but the dish's time is in milliseconds: 45 of 90 seconds left
  // gives 1 - 45/90 = 0.5.
  EXPECT_FLOAT_EQ(KitchenRules::Progress(45, 90000), 0.5f);
  EXPECT_EQ(StringUtil::FormatTime(45), "00:45");
  EXPECT_FLOAT_EQ(KitchenRules::Progress(0, 90000), 1.0f);
  EXPECT_FLOAT_EQ(KitchenRules::Progress(90, 90000), 0.0f);
  // 30999 ms is cut to 30 s, so 15 left is exactly half; dividing by 30.999 would give about
  // 0.516.
  EXPECT_FLOAT_EQ(KitchenRules::Progress(15, 30999), 0.5f);  // the dish's time in whole seconds
  EXPECT_FLOAT_EQ(KitchenRules::Progress(3, 999), 1.0f);     // under a second: no division by zero
}

}  // namespace
