// The cash-out panel in the running game against the real server and the Java stand-in: the option
// list, the checks before a withdrawal, the WeChat link and every answer of the SDK.
#include "../production/GameWorld.h"
#include "engine/java/JavaClass.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/panels/rewards/CashPanel.h"
#include "game/panels/rewards/SubCashObj.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/ui/CommonTipsPanel.h"

namespace {

using hstest::Click;

// The state follows from the progress: 2 of 5 gives 0, 3 of 3 gives 1. It is never 2, the state
// that hides an option, so each option made here gets a cell.
CashRewardData CashOption(int id, int num, int restrict, int times = 1, double value = 0.3) {
  CashRewardData d;
  d.paycash_id = id;
  d.paycash_value = value;
  d.paycash_times = times;
  d.num = num;
  d.restrict = restrict;
  d.state = num >= restrict ? 1 : 0;
  return d;
}

class CashPanelTest : public hstest::WorldTest {
 protected:
  // The base class sets up first, because the lines after it use the running game through w. Each
  // test then starts with WeChat unlinked and withdrawals answered with success, and changes only
  // what it needs.
  void SetUp() override {
    hstest::WorldTest::SetUp();
    LinkWeChat(false);
    w.StandIn("withdraw", "success");
  }
  void TearDown() override {
    w.StandIn("withdraw", "server");
    hstest::WorldTest::TearDown();
  }
  void LinkWeChat(bool linked) {
    // The stored record is copied, changed and written back whole, so its other fields, such as
    // the id, keep their values.
    SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
    r.wxLogined = linked;
    SdkLocalCacal::Instance()->SetSdkData(r);
  }
  // Opens the panel and waits for the server's option list.
  CashPanel* Open() {
    UIManager::Instance()->OpenUI<CashPanel>(nullptr);
    auto* p = w.WaitPanel<CashPanel>();
    EXPECT_NE(p, nullptr);
    // ASSERT can't be used in a function that returns a value, so a missing panel is reported by
    // EXPECT and handed on as null. Callers check for it.
    if (!p) return nullptr;
    // Being shown is not enough, as the cells come with the server's answer. The wait is for
    // red-packet cells, so it relies on the server offering at least one of them.
    EXPECT_TRUE(w.RunUntil([&] { return UIManager::Instance()->IsShowPanel<CashPanel>() && !Cells(p, 1).empty(); }));
    return p;
  }
  // The live option cells of a group (1 red packets, 2 yuanbao), in order.
  static std::vector<SubCashObj*> Cells(CashPanel* p, int type) {
    std::vector<SubCashObj*> out;
    eng::SceneObject* parent = (type == 1 ? p->mCtrl->hong_toggleparant : p->mCtrl->gold_toggleparant).Get();
    for (eng::SceneObject* c : parent->Children())
      if (auto* cell = c->GetComponent<SubCashObj>(); cell && !c->IsDestroying() && c->ActiveSelf())
        out.push_back(cell);
    return out;
  }
  // Shows a list of our own (as the server would answer it) and lets the old cells go.
  void Show(CashPanel* p, const CashRewardResponse& r) {
    p->RefreshPanel(r);
    w.RunFrames(3);
  }
  std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->GetText() : "<none>"; }
};

TEST_F(CashPanelTest, RedPacketOptionsComeFirstAndTheFirstIsPreselected) {
  CashPanel* p = Open();
  ASSERT_NE(p, nullptr);
  const UserDataResponse& user = *GameManager::Instance()->UserData;
  // The expected text is built from the live balance, because the player's amount is not fixed
  // here. A reward of 3000 would give "3000 = 0.30元".
  EXPECT_EQ(
      Text(p->mCtrl->hong_txt), std::to_string(user.reward) + " = " + [&] {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", user.reward / 10000.0);
        return std::string(b);
      }() + "元");
  // These pointers stay usable for the whole test because the list is not redrawn after this.
  auto red = Cells(p, 1), gold = Cells(p, 2);
  ASSERT_EQ(red.size(), 4u);  // the server's four red-packet options and three yuanbao ones
  ASSERT_EQ(gold.size(), 3u);
  // The preselected cell also fills the panel's withdraw_id, withdraw_type and desc, checked
  // below. These are the values a withdrawal sends.
  EXPECT_TRUE(red[0]->toggle->IsOn());
  for (size_t i = 1; i < red.size(); ++i) EXPECT_FALSE(red[i]->toggle->IsOn());
  for (SubCashObj* c : gold) EXPECT_FALSE(c->toggle->IsOn()) << "yuanbao options never start selected";
  EXPECT_EQ(Text(red[0]->money_txt), "0.3元");
  EXPECT_EQ(Text(red[0]->remain_txt), "剩余1次");
  EXPECT_EQ(p->withdraw_id, 101);
  EXPECT_EQ(p->withdraw_type, 1);
  EXPECT_EQ(p->desc, "新人提现");
  EXPECT_EQ(Text(p->mCtrl->hongbaodes_txt), "新人专享，提现0.3元到微信");
  EXPECT_TRUE(p->mCtrl->hongbao_obj->ActiveSelf());
  EXPECT_FALSE(p->mCtrl->yuanbao_obj->ActiveSelf());

  // Picking a yuanbao option moves the selection and the shown group.
  gold[1]->toggle->SetIsOn(true);
  // The two groups have separate parents but share one selection: turning on a yuanbao option
  // turns the red packet off.
  EXPECT_FALSE(red[0]->toggle->IsOn());
  EXPECT_EQ(p->withdraw_id, 90002);
  EXPECT_EQ(p->withdraw_type, 2);
  EXPECT_EQ(p->desc, "元宝提现");
  EXPECT_FALSE(p->mCtrl->hongbao_obj->ActiveSelf());
  EXPECT_TRUE(p->mCtrl->yuanbao_obj->ActiveSelf());
  EXPECT_EQ(Text(p->mCtrl->yuanbaodes_txt), "攒够元宝提现2元到微信");
  // Only the part from the slash on is compared, since the part before it is not fixed by this
  // test. The target 20000 is 2 yuan at 10000 units each.
  EXPECT_EQ(Text(p->mCtrl->yuanbaosldr_txt).substr(Text(p->mCtrl->yuanbaosldr_txt).find('/')), "/20000");
}

TEST_F(CashPanelTest, AnUnmetConditionShowsItsProgressAndTheTipsPanel) {
  CashPanel* p = Open();
  ASSERT_NE(p, nullptr);
  CashRewardResponse r;
  // Option 103 is a red packet and comes first, so it is the preselected one, with 2 of 5 done.
  // The yuanbao option has its condition met but is not selected, so it must not affect
  // condition_complete.
  r.list = {CashOption(103, 2, 5), CashOption(90001, 5000, 5000)};
  Show(p, r);
  EXPECT_EQ(Text(p->mCtrl->hongbaosldr_txt), "2/5");
  // The bar is num / restrict: 2 / 5 = 0.4.
  EXPECT_FLOAT_EQ(p->mCtrl->hongbao_sldr->Value(), 0.4f);
  EXPECT_FALSE(p->condition_complete);
  // With WeChat linked, the press can't end at the link step and has to reach the check of the
  // condition.
  LinkWeChat(true);
  ASSERT_TRUE(Click(p->mCtrl->tixian_btn.Get()));
  auto* tips = w.WaitPanel<CommonTipsPanel>();
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->content, "累计打卡5天即可提现（已打卡2天）");  // formatted with (restrict, num)
  EXPECT_EQ(tips->title, "条件未达成");
  EXPECT_EQ(tips->btnstr, "继续赚钱");
  EXPECT_EQ(w.CallCount("vchatWithdrawal"), 0);
}

TEST_F(CashPanelTest, NoUsesLeftOrAReviewUnderWayShowsUnderReview) {
  CashPanel* p = Open();
  ASSERT_NE(p, nullptr);
  LinkWeChat(true);
  // The counter is compared with its value at the start, so calls made earlier don't matter.
  const int before = w.CallCount("vchatWithdrawal");
  // Each option has its condition met, so only the uses left or the running review can stop the
  // withdrawal. The first case has no uses and no review; the other two have one use left and a
  // review.
  struct Case {
    const char* name;
    CashRewardData option;
    bool auditing;
  } cases[] = {{"no uses left", CashOption(101, 3, 3, 0), false},
               {"a review under way", CashOption(101, 3, 3, 1), true},
               {"a review under way, yuanbao", CashOption(90001, 5000, 5000, 1), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CashRewardResponse r;
    r.list = {c.option};
    r.is_auditing = c.auditing;
    Show(p, r);
    // A yuanbao option is never preselected, so it has to be picked before the button can act on
    // it.
    if (c.option.paycash_id >= 90000) Cells(p, 2)[0]->toggle->SetIsOn(true);
    EXPECT_TRUE(p->condition_complete);
    // Each case shows the same tip text, which could still be on screen from the case before. The
    // growing number of tips proves that this press showed one.
    const size_t tips = w.Tips().size();
    ASSERT_TRUE(Click(p->mCtrl->tixian_btn.Get()));
    EXPECT_TRUE(w.RunUntil([&] { return w.Tips().size() > tips; }, 5));
    EXPECT_TRUE(w.TipShown("审核中"));
  }
  EXPECT_EQ(w.CallCount("vchatWithdrawal"), before);
}

TEST_F(CashPanelTest, TheFirstPressWithoutWeChatOnlyLinks) {
  CashPanel* p = Open();
  ASSERT_NE(p, nullptr);
  CashRewardResponse r;
  // The option is ready to withdraw (3 of 3, one use left), so the missing WeChat link is the only
  // thing that can hold back the first press.
  r.list = {CashOption(101, 3, 3)};
  Show(p, r);
  const int logins = w.CallCount("vchatLogin"), withdrawals = w.CallCount("vchatWithdrawal");
  ASSERT_TRUE(Click(p->mCtrl->tixian_btn.Get()));
  ASSERT_TRUE(w.RunUntil([&] { return w.TipShown("微信授权成功"); }, 10));
  EXPECT_EQ(w.CallCount("vchatLogin"), logins + 1);
  // The link succeeded, yet no withdrawal follows by itself: the player has to press again.
  EXPECT_EQ(w.CallCount("vchatWithdrawal"), withdrawals);
  EXPECT_TRUE(SdkLocalCacal::Instance()->GetSdkData().wxLogined);
  ASSERT_TRUE(Click(p->mCtrl->tixian_btn.Get()));  // linked now: this one withdraws
  EXPECT_TRUE(w.RunUntil([&] { return w.CallCount("vchatWithdrawal") == withdrawals + 1; }, 10));
  // The request object, as the SDK got it: every entry as text, in the order the SDK reads them.
  const std::string request =
      eng::JavaClass("com.homestead.standin.StandIn").CallStatic<std::string>("lastCall", "vchatWithdrawal");
  // The searched text runs from the opening to the closing brace, so an added, missing or
  // reordered entry would fail the match. Even the two numeric ids are in quotes.
  EXPECT_NE(
      request.find(
          R"({"uid":")" + SdkLocalCacal::Instance()->GetSdkData().id +
          R"(","product_id":"10001","versions":"1.0.0","withdraw_id":"101","withdraw_type":"1","desc":"新人提现"})"),
      std::string::npos)
      << request;
  ASSERT_TRUE(w.WaitClosed("CashPanel", 10));
  EXPECT_TRUE(w.TipShown("提现成功"));
}

TEST_F(CashPanelTest, ADeclinedLinkSaysSoAndWithdrawsNothing) {
  w.StandIn("wx", "decline");
  CashPanel* p = Open();
  ASSERT_NE(p, nullptr);
  const int withdrawals = w.CallCount("vchatWithdrawal");
  ASSERT_TRUE(Click(p->mCtrl->tixian_btn.Get()));
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("微信授权失败"); }, 10));
  EXPECT_FALSE(SdkLocalCacal::Instance()->GetSdkData().wxLogined);
  EXPECT_EQ(w.CallCount("vchatWithdrawal"), withdrawals);
  // TearDown restores only the withdraw setting, so this one is put back here for the tests that
  // need a successful link.
  w.StandIn("wx", "success");
}

// All four answers count as a success and close the panel. They differ in the tip and in whether a
// balance change is reported: the fractional amount and the missing record report none.
TEST_F(CashPanelTest, EverySuccessClosesThePanelAndReportsWhatWasTaken) {
  struct Case {
    const char* name;
    int option;
    const char* answer;  // the stand-in's withdraw setting
    const char* amount;
    const char* tip;
    std::vector<std::string> drop;  // an analytics line holding all of these, or none
  } cases[] = {
      {"yuanbao", 90001, "success", "3000", "提现成功", {"golden_get", "pay_cash_golden", "-3000"}},
      {"red packets", 101, "success", "3000", "提现成功", {"red_pack_get", "pay_cash_red_pack", "-3000"}},
      {"a fractional amount", 101, "success", "0.5", "change_amount返回了小数点 == 0.5", {}},
      {"no record at all", 90001, "empty", "", "提现成功", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.StandIn("withdraw", c.answer);
    w.StandIn("withdraw.change_amount", c.amount);
    LinkWeChat(true);
    CashPanel* p = Open();
    ASSERT_NE(p, nullptr);
    CashRewardResponse r;
    r.list = {CashOption(c.option, 1, 1)};
    Show(p, r);
    if (c.option >= 90000) Cells(p, 2)[0]->toggle->SetIsOn(true);
    const size_t drops = w.EventLines({"pay_cash_"});
    // An empty drop list means that no report is expected. It has to be tested first, as indexing
    // an empty vector is undefined.
    const size_t withDrop = c.drop.empty() ? 0 : w.EventLines({c.drop[0], c.drop[1], c.drop[2]});
    // The capture starts before the press, so that it also holds a warning logged while the answer
    // is handled.
    eng::LogCapture log;
    ASSERT_TRUE(Click(p->mCtrl->tixian_btn.Get()));
    ASSERT_TRUE(w.WaitClosed("CashPanel", 10));
    EXPECT_TRUE(w.RunUntil([&] { return w.TipShown(c.tip); }, 5));
    // A few more frames give an unwanted report time to arrive before the check that there is
    // none.
    w.RunFrames(10);
    if (c.drop.empty()) {
      EXPECT_EQ(w.EventLines({"pay_cash_"}), drops) << "no balance change is reported";
    } else {
      EXPECT_TRUE(w.RunUntil([&] { return w.EventLines({c.drop[0], c.drop[1], c.drop[2]}) > withDrop; }, 5));
    }
    // A success without a record looks normal to the player, so the log is where it can be
    // noticed.
    if (std::string(c.answer) == "empty") EXPECT_GE(log.Count(eng::LogLevel::Warning, "without a record"), 1);
  }
  // The loop ended with an empty amount. TearDown doesn't reset this setting, so the usual 3000 is
  // put back here.
  w.StandIn("withdraw.change_amount", "3000");
}

TEST_F(CashPanelTest, OnlyTheFirstFailureOnADeviceSendsTheFirstFailureEvent) {
  // The mark is kept in the preferences and may be left from an earlier run. With it in place,
  // even the first attempt here would send no event.
  eng::Prefs::Shared().DeleteKey("first_redeem_fail");
  w.StandIn("withdraw", "fail");
  const size_t firsts = w.EventCount("user_redeem_fail");
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    LinkWeChat(true);
    CashPanel* p = Open();
    ASSERT_NE(p, nullptr);
    CashRewardResponse r;
    r.list = {CashOption(101, 3, 3, 1, 0.3)};
    Show(p, r);
    // Counted anew in each round, so both failures have to report a result. Only the
    // user_redeem_fail event is limited to the first.
    const size_t results = w.EventLines({"withdrawal_result", R"("result":1)", R"("amount":"3000")"});
    ASSERT_TRUE(Click(p->mCtrl->tixian_btn.Get()));
    // A failed withdrawal closes the panel as well, which is why each round opens it again.
    ASSERT_TRUE(w.WaitClosed("CashPanel", 10));
    EXPECT_TRUE(w.TipShown("提现失败"));
    EXPECT_TRUE(w.RunUntil(
        [&] {
          return w.EventLines({"withdrawal_result", R"("result":1)", R"("amount":"3000")"}) > results;
        },
        5));
  }
  // Time for a second event to show up, which would break the count of exactly one.
  w.RunFrames(10);
  EXPECT_EQ(w.EventCount("user_redeem_fail"), firsts + 1);
  EXPECT_EQ(eng::Prefs::Shared().GetString("first_redeem_fail"), "true");
}

}  // namespace
