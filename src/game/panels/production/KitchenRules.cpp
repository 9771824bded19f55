/*
 * Pure functions over the server's lists and the item table, with no state kept between calls.
 * Held is the one lookup behind both the shortfall check and the ingredient text, and IsEnough is
 * simply the absence of a shortfall, so the check and the reported shortfall can't disagree.
 */
#include "game/panels/production/KitchenRules.h"

#include "game/config/ConfigEntries.h"

namespace KitchenRules {

int Held(const std::vector<StoreData>& store, int itemId) {
  for (const StoreData& s : store)
    if (s.item_id == itemId) return s.iten_count;
  return 0;
}

bool IsEnough(const FoodData& food, const std::vector<StoreData>& store) { return !FirstShortfall(food, store).any; }

Shortfall FirstShortfall(const FoodData& food, const std::vector<StoreData>& store) {
  for (const FoodRequire& r : food.food_require) {
    const int held = Held(store, r.require_id);
    if (held < r.require_count) return {true, r.require_id, r.require_count, held};
  }
  return {};
}

std::string IngredientsText(const std::string& foodRequire, const CItemConfig& items,
                            const std::vector<StoreData>* store) {
  std::string joined;
  for (const ConfigEntry& e : SplitConfigEntries(foodRequire)) {
    const ItemInfo* item = items[e.KeyInt()];
    const int held = store ? Held(*store, e.KeyInt()) : 0;
    joined += (item ? item->item_name : std::string()) + std::to_string(held) + "/" + e.value + " ";
  }
  return "所需原料：" + joined;
}

std::string CoinsPerPortion(int foodValue1) { return "<sprite name=coin> " + std::to_string(foodValue1) + "/份"; }

CookerState StateOf(const CookerData& data) {
  // The order of the tests matters: an idle cooker whose end_time is 0 would read as Done if
  // crop_id were looked at later.
  if (data.crop_unlock == 0) return CookerState::Locked;
  if (data.crop_id == 0) return CookerState::Idle;
  return data.end_time <= 0 ? CookerState::Done : CookerState::Cooking;
}

float Progress(int secondsLeft, int totalTimeMs) {
  // Integer division drops part seconds, so 1500 ms counts as 1 and 999 ms as 0. With 60000 ms and
  // 15 seconds left the result is 1 - 15/60 = 0.75.
  const int total = totalTimeMs / 1000;
  if (total <= 0) return 1.0f;
  return 1.0f - static_cast<float>(secondsLeft) / static_cast<float>(total);
}

}  // namespace KitchenRules
