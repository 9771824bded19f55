#pragma once
// The cash-out rules that need no panel: amounts as money, the option list's layout, the
// withdrawal request and what a successful withdrawal reports.
#include <optional>
#include <string>
#include <vector>

#include "game/net/Responses.h"
#include "game/sdk/AndroidToEngineHelperNative.h"

namespace cashout {

inline constexpr const char* kFirstSuccessKey = "first_redeem_success";
inline constexpr const char* kFirstFailKey = "first_redeem_fail";

// Options 90000-99999 are paid from yuanbao (type 2), the others from red packets (type 1).
inline bool IsYuanbaoOption(int paycash_id) { return paycash_id >= 90000 && paycash_id <= 99999; }

// "{0} = {1}元": the count and its worth in yuan with two decimals (1/10000 yuan each).
std::string BalanceText(int amount);
// "{0}元" with the amount in its shortest form (0.3, 1, 20).
std::string MoneyText(double yuan);

// One cell to build: the option, its container type (1 red packet, 2 yuanbao) and running index.
struct OptionCell {
  const CashRewardData* data;
  int type;
  int idx;
};
// Options in list order; `state` 2 is hidden. The running index starts again at 0 on every yuanbao
// option, so the first red-packet option listed before them is the one with index 0.
std::vector<OptionCell> LayoutOptions(const std::vector<CashRewardData>& list);

// The request of the SDK's WeChat withdrawal, every value as text, in the order the SDK reads it.
SdkJsonEntries WithdrawalRequest(const std::string& uid, const std::string& productId, const std::string& versions,
                                 int withdrawId, int withdrawType, const std::string& desc);

// The balance change a success reports: the whole amount taken, or none for a fractional text
// (shown to the player as it is) or one that is not a number.
std::optional<int> ChangeAmount(const std::string& change_amount);

}  // namespace cashout
