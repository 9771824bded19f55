#pragma once
// What the kitchen decides from the server's lists alone: ingredient checks, the shortfall, the texts of
// a dish cell and a cooker's state and progress. Kept apart from the panels so they can be checked alone.
#include <string>
#include <vector>

#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"

namespace KitchenRules {

// Count of `itemId` in the warehouse list: the first entry with that id, 0 when there is none.
int Held(const std::vector<StoreData>& store, int itemId);

// True when the warehouse holds every ingredient of the dish (a count equal to the need is enough).
bool IsEnough(const FoodData& food, const std::vector<StoreData>& store);

// The first ingredient, in the dish's order, that the warehouse lacks or holds too few of.
struct Shortfall {
  bool any = false;
  int itemId = 0;
  int need = 0;
  int held = 0;
};
Shortfall FirstShortfall(const FoodData& food, const std::vector<StoreData>& store);

// "所需原料：" and "{name}{held}/{need} " per entry of the dish row's food_require column; held counts
// are 0 without a warehouse list.
std::string IngredientsText(const std::string& foodRequire, const CItemConfig& items,
                            const std::vector<StoreData>* store);

// "<sprite name=coin> {0}/份".
std::string CoinsPerPortion(int foodValue1);

enum class CookerState { Locked, Idle, Done, Cooking };
CookerState StateOf(const CookerData& data);

// Share of the cooking done: 1 - secondsLeft / T with T the dish's time in whole seconds; a dish with
// no whole second of cooking reads as done rather than dividing by zero.
float Progress(int secondsLeft, int totalTimeMs);

}  // namespace KitchenRules
