/*
 * Reports changes of balances and item counts to analytics, each with its reason, amount and
 * resulting total. The current figures come through the functions given to SetDropSource, and
 * After adds the change to them, so a report belongs before the change is applied.
 */
#include "game/analytics/GlobalDrop.h"

#include "game/analytics/TaAConst.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"

namespace Global {
namespace {
DropSource& Source() {
  static DropSource s;
  return s;
}

// The balance after the change, never below 0; a sum beyond int range is clamped.
int After(int balance, int change) {
  // Added in 64 bits so the sum cannot overflow: 2147483600 + 100 is clamped to 2147483647, and 5
  // - 8 gives 0.
  long long sum = static_cast<long long>(balance) + change;
  if (sum < 0) return 0;
  return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}

void SendCurrency(const char* event, const std::string& key, int change, int balance) {
  CCurrencyGet r;
  r.change_reason = key;
  r.change_amount = change;
  r.amount_after = After(balance, change);
  TaAPIHelper::Track(event, r);
}
}  // namespace

void SetDropSource(DropSource source) { Source() = std::move(source); }

void CurrencyChangeDrop(const std::string& key, int hong, int coin, int gold) {
  // Without a source or a record, a default UserDataResponse supplies the balances.
  const UserDataResponse* u = Source().userData ? Source().userData() : nullptr;
  UserDataResponse none;
  if (!u) u = &none;
  if (hong != 0) SendCurrency(TaAConst::RED_PACK_GET, key, hong, u->reward);
  if (gold != 0) SendCurrency(TaAConst::GOLDEN_GET, key, gold, u->golden);
  if (coin != 0) {
    sdklog::Message("copper amount_after:" + std::to_string(After(u->copper_coin, coin)));
    SendCurrency(TaAConst::COPPER_GET, key, coin, u->copper_coin);
  }
}

void ItemChangeDrop(const std::string& key, int item_id, int changeNum) {
  // Counts from 0 while no itemNum is set.
  int have = Source().itemNum ? Source().itemNum(item_id) : 0;
  CItemGet r;
  r.change_reason = key;
  r.change_amount = changeNum;
  r.change_id = item_id;
  r.amount_after = After(have, changeNum);
  TaAPIHelper::Track(TaAConst::ITEM_GET, r);
}

}  // namespace Global
