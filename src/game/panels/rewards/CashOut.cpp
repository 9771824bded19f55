/*
 * Stateless helpers that turn balances, options and SDK amounts into the texts, cells and values
 * the cash-out panel works with.
 */
#include "game/panels/rewards/CashOut.h"

#include <charconv>
#include <cstdio>

#include "game/core/DebugHelper.h"

namespace cashout {

std::string BalanceText(int amount) {
  char yuan[48];
  // 12345 becomes "12345 = 1.23元".
  std::snprintf(yuan, sizeof yuan, "%.2f", amount / 10000.0);
  return DebugHelper::Format("{0} = {1}元", {std::to_string(amount), yuan});
}

std::string MoneyText(double yuan) { return DebugHelper::Format("{0}元", {DebugHelper::ToText(yuan)}); }

std::vector<OptionCell> LayoutOptions(const std::vector<CashRewardData>& list) {
  std::vector<OptionCell> cells;
  int idx = 0;
  for (const CashRewardData& d : list) {
    const bool yuanbao = IsYuanbaoOption(d.paycash_id);
    // Resets ahead of the hidden check, so a hidden yuanbao option restarts the index too. Ids 11,
    // 12, 90001, 90002, 13, all visible, get 0, 1, 0, 0, 1.
    if (yuanbao) idx = 0;
    if (d.state == 2) continue;
    cells.push_back({&d, yuanbao ? 2 : 1, idx});
    ++idx;
  }
  return cells;
}

SdkJsonEntries WithdrawalRequest(const std::string& uid, const std::string& productId, const std::string& versions,
                                 int withdrawId, int withdrawType, const std::string& desc) {
  return {{"uid", uid},
          {"product_id", productId},
          {"versions", versions},
          {"withdraw_id", std::to_string(withdrawId)},
          {"withdraw_type", std::to_string(withdrawType)},
          {"desc", desc}};
}

std::optional<int> ChangeAmount(const std::string& change_amount) {
  if (change_amount.find('.') != std::string::npos) return std::nullopt;
  int v = 0;
  const char* end = change_amount.data() + change_amount.size();
  auto [p, ec] = std::from_chars(change_amount.data(), end, v);
  // The whole text must be a number that fits an int: "500" gives 500, while "", "12a" and an
  // overflowing value give none.
  if (ec != std::errc() || p != end) return std::nullopt;
  return v;
}

}  // namespace cashout
