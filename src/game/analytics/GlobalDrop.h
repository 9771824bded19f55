#pragma once
// Analytics of balance and stock changes.
#include <functional>
#include <string>

struct UserDataResponse;

namespace Global {

// Where the balances come from: the game manager's player record and warehouse count.
struct DropSource {
  std::function<const UserDataResponse*()> userData;
  std::function<int(int itemId)> itemNum;
};
void SetDropSource(DropSource source);

// Reports the currency changes of one action: "red_pack_get", "golden_get", "copper_get", in that order.
void CurrencyChangeDrop(const std::string& key, int hong, int coin, int gold);
// Reports one item change: "item_get".
void ItemChangeDrop(const std::string& key, int item_id, int changeNum);

}  // namespace Global
