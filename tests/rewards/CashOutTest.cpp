// Cash-out without the panel: amounts as money, the option list's layout, the request's key order
// and what a success reports.
#include <gtest/gtest.h>

#include "game/panels/rewards/CashOut.h"

namespace {

// Only the id and the state are set, since the expected cells below depend on nothing else. State
// 2 marks a hidden option.
CashRewardData Option(int id, int state = 0) {
  CashRewardData d;
  d.paycash_id = id;
  d.state = state;
  return d;
}

TEST(CashOutRules, MoneyTexts) {
  struct Case {
    int amount;
    const char* text;
  } cases[] = {{0, "0 = 0.00元"}, {3000, "3000 = 0.30元"}, {123456, "123456 = 12.35元"}, {5, "5 = 0.00元"}};
  // Ten thousand units are one yuan, shown with two decimals: 123456 is 12.3456 and rounds to
  // 12.35, while 5 is 0.0005 and shows as 0.00.
  for (const Case& c : cases) EXPECT_EQ(cashout::BalanceText(c.amount), c.text) << c.amount;
  // MoneyText takes an amount already in yuan, unlike BalanceText, and adds no trailing zeros.
  EXPECT_EQ(cashout::MoneyText(0.3), "0.3元");
  EXPECT_EQ(cashout::MoneyText(20), "20元");
  EXPECT_EQ(cashout::MoneyText(0.5), "0.5元");
}

TEST(CashOutRules, OptionLayout) {
  struct Cell {
    int id, type, idx;
    bool operator==(const Cell&) const = default;
  };
  // Type 1 is a red packet, type 2 a yuanbao option, which has index 0 in each case. Red packets
  // count up by one, from 0 when the first shown cell is a red packet and from 1 when yuanbao come
  // before them. Two yuanbao ahead still give 1, as for 100000, so the index is not the position
  // in the list.
  struct Case {
    const char* name;
    std::vector<CashRewardData> list;
    std::vector<Cell> cells;
  } cases[] = {
      {"red packets first: the first one has index 0",
       {Option(101), Option(102), Option(90001), Option(90002)},
       {{101, 1, 0}, {102, 1, 1}, {90001, 2, 0}, {90002, 2, 0}}},
      {"a hidden option is skipped and takes no index",
       {Option(101, 2), Option(102), Option(103, 1), Option(90001, 2), Option(90002)},
       {{102, 1, 0}, {103, 1, 1}, {90002, 2, 0}}},
      {"red packets after yuanbao: none has index 0, so none is preselected",
       {Option(90001), Option(101), Option(102)},
       {{90001, 2, 0}, {101, 1, 1}, {102, 1, 2}}},
      {"ids 90000 and 99999 are yuanbao, 100000 is not",
       {Option(90000), Option(99999), Option(100000)},
       {{90000, 2, 0}, {99999, 2, 0}, {100000, 1, 1}}},
      {"nothing offered", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Cell> got;
    for (const auto& cell : cashout::LayoutOptions(c.list)) got.push_back({cell.data->paycash_id, cell.type, cell.idx});
    EXPECT_EQ(got, c.cells) << c.name;
  }
}

TEST(CashOutRules, RequestEntriesInTheOrderTheSdkReads) {
  // The option id and type go in as integers and must come out as text: std::get throws if an
  // entry holds another type. Comparing the keys as a vector makes their order part of the check.
  SdkJsonEntries e = cashout::WithdrawalRequest("777", "10001", "1.0.0", 90001, 2, "元宝提现");
  std::vector<std::string> keys, values;
  for (const auto& [k, v] : e) {
    keys.push_back(k);
    values.push_back(std::get<std::string>(v));  // every value as text
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"uid", "product_id", "versions", "withdraw_id", "withdraw_type", "desc"}));
  EXPECT_EQ(values, (std::vector<std::string>{"777", "10001", "1.0.0", "90001", "2", "元宝提现"}));
}

TEST(CashOutRules, ChangeAmount) {
  EXPECT_EQ(cashout::ChangeAmount("3000"), 3000);
  // Zero is an amount of its own, distinct from the empty result for text that can't be used.
  EXPECT_EQ(cashout::ChangeAmount("0"), 0);
  EXPECT_EQ(cashout::ChangeAmount("0.5"), std::nullopt);  // fractional: shown, not reported
  EXPECT_EQ(cashout::ChangeAmount(""), std::nullopt);
  // The whole text must be a number: the leading 30 is not taken on its own.
  EXPECT_EQ(cashout::ChangeAmount("30元"), std::nullopt);
  EXPECT_EQ(cashout::ChangeAmount("99999999999"), std::nullopt);  // beyond an int
}

}  // namespace
