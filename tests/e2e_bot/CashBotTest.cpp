// Cash-out and the profile, played by taps: the WeChat link on the desktop SDK's consent page, a
// withdrawal paid by the server, one whose condition is not met, one held for review, the profile
// with the WeChat nickname and head picture; and, in its own run, the account cancellation.
#include "PlayerBot.h"
#include "engine/adoverlay/AdOverlay.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/panels/rewards/CashPanel.h"
#include "game/panels/rewards/PersonalPanel.h"
#include "game/panels/rewards/SubCashObj.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/Global.h"

namespace {

using namespace bot;

class CashBot : public PlayerBot {
 protected:
  // The option cell of `paycash_id` on the open cash-out panel.
  SubCashObj* Option(CashPanel* p, int paycash_id) {
    const int type = paycash_id >= 90000 ? 2 : 1;
    eng::SceneObject* parent = (type == 1 ? p->mCtrl->hong_toggleparant : p->mCtrl->gold_toggleparant).Get();
    // Cells keep the list's order; the server lists every option, hidden ones (used up) excepted.
    for (eng::SceneObject* c : parent->Children())
      if (auto* cell = c->GetComponent<SubCashObj>(); cell && !c->IsDestroying() && c->ActiveSelf()) {
        const std::string money = cell->money_txt->GetText();
        if ((paycash_id == 101 && money == "0.3元") || (paycash_id == 102 && money == "1元") ||
            (paycash_id == 90001 && money == "0.5元") || (paycash_id == 90003 && money == "10元"))
          return cell;
      }
    return nullptr;
  }
  CashPanel* OpenCashOut() {
    EXPECT_TRUE(Tap(Panel()->mCtrl->tixian_btn));
    auto* p = WaitShown<CashPanel>();
    EXPECT_NE(p, nullptr) << "the cash-out button opened nothing";
    if (p) EXPECT_TRUE(RunUntil([&] { return Option(p, 101) || Option(p, 102); }, 10)) << "no options";
    return p;
  }
  bool Toast(const std::string& text, double seconds = 10) {
    return RunUntil(
        [&] {
          for (const auto& t : hstest::ToastTexts())
            if (t == text) return true;
          return false;
        },
        seconds);
  }
  void Grant(const json& what) {
    json body = what;
    body["uid"] = std::stoll(uid);
    std::string error;
    ASSERT_FALSE(Server().Call("/dev/grant", body, &error).is_null()) << error;
    GameManager::Instance()->UpdateUserdata(nullptr);
    net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
  }
};

TEST_F(CashBot, LinksWeChatWithdrawsAndSeesTheProfile) {
  if (HS_WHITE_PACK) GTEST_SKIP() << "the plain edition hides cash";
  ReachGameAndSkipTutorial();
  if (HasFatalFailure()) return;
  // The red packets and yuanbao of a few days' play: three orders handed in and a full piggy bank.
  Grant({{"order_level", 4}, {"reward", 6000}, {"golden", 150000}});
  ExpectScreenMatchesServer("earned");

  // 1. Cash-out asks for WeChat first: the consent page over the game, allowed by a tap.
  CashPanel* cash = OpenCashOut();
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->withdraw_id, 101) << "the first red-packet option starts selected";
  Shot("cash_out");
  {
    eng::AdOverlay overlay(driver.GetEngine(), eng::View::GetRenderer());
    ASSERT_TRUE(Tap(cash->mCtrl->tixian_btn));
    ASSERT_TRUE(RunUntil([&] { return overlay.IsShowing(); }, 10)) << "no consent page";
    ASSERT_EQ(overlay.Ads().back().kind, "wechat");
    auto allow = overlay.PageButton(true);
    ASSERT_TRUE(allow);
    TapAt(driver, {allow->x + allow->w / 2, allow->y + allow->h / 2}, 2);
    ASSERT_TRUE(Toast("微信授权成功")) << "the link was not confirmed";
    EXPECT_FALSE(overlay.IsShowing());
  }
  EXPECT_TRUE(SdkLocalCacal::Instance()->GetSdkData().wxLogined);
  EXPECT_EQ(Stored().value("withdrawals", json::object()).size(), 0u) << "the first press only links";
  // The main panel's avatar becomes the WeChat head picture, downloaded from the server.
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->WechatHeadIcon != nullptr; }, 10));
  EXPECT_TRUE(
      RunUntil([&] { return Panel()->mCtrl->headicon_img->texture == GameManager::Instance()->WechatHeadIcon; }, 5));

  // 2. The second press withdraws 0.3 yuan: the server takes 3000 red packets, once.
  const json before = Stored();
  ASSERT_TRUE(Tap(cash->mCtrl->tixian_btn));
  ASSERT_TRUE(WaitClosed<CashPanel>()) << "the panel stayed open after the withdrawal";
  EXPECT_TRUE(Toast("提现成功"));
  json after = Stored();
  EXPECT_EQ(after["withdrawals"].value("101", 0), 1);
  // Customers may pay red packets meanwhile; the withdrawal took 3000.
  EXPECT_LE(after["reward"].get<int64_t>(), before["reward"].get<int64_t>() - 3000 + 200);
  ExpectScreenMatchesServer("withdrew 0.3 yuan");
  Shot("withdrawn");

  // 3. An option whose condition is not met: the tips panel says what is missing.
  cash = OpenCashOut();
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(Option(cash, 101), nullptr) << "a used-up option is hidden";
  SubCashObj* clockIn = Option(cash, 102);
  ASSERT_NE(clockIn, nullptr);
  ASSERT_TRUE(Tap(clockIn->Owner()));
  ASSERT_TRUE(RunUntil([&] { return cash->withdraw_id == 102; }, 5));
  ASSERT_TRUE(Tap(cash->mCtrl->tixian_btn));
  auto* tips = WaitShown<CommonTipsPanel>();
  ASSERT_NE(tips, nullptr) << "no tips panel for an unmet condition";
  EXPECT_EQ(tips->title, "条件未达成");
  EXPECT_EQ(tips->content, "累计打卡3天即可提现（已打卡0天）");
  Shot("condition_not_met");
  ASSERT_TRUE(Tap(tips->mCtrl->makeNow_btn));
  ASSERT_TRUE(WaitClosed<CommonTipsPanel>());

  // 4. Ten yuan from yuanbao is above the review threshold: the server holds it, and the next press
  // says the review is under way.
  SubCashObj* big = Option(cash, 90003);
  ASSERT_NE(big, nullptr);
  ASSERT_TRUE(Tap(big->Owner()));
  ASSERT_TRUE(RunUntil([&] { return cash->withdraw_id == 90003 && cash->condition_complete; }, 5));
  ASSERT_TRUE(Tap(cash->mCtrl->tixian_btn));
  ASSERT_TRUE(WaitClosed<CashPanel>());
  after = Stored();
  EXPECT_EQ(after["held_payouts"], 1);
  EXPECT_EQ(after["golden"].get<int64_t>(), before["golden"].get<int64_t>() - 100000) << "held, and taken once";
  cash = OpenCashOut();
  ASSERT_NE(cash, nullptr);
  ASSERT_TRUE(RunUntil([&] { return cash->is_auditing; }, 10));
  // Half a yuan from yuanbao, whose condition is met: held back too while the review runs.
  SubCashObj* small = Option(cash, 90001);
  ASSERT_NE(small, nullptr);
  ASSERT_TRUE(Tap(small->Owner()));
  ASSERT_TRUE(RunUntil([&] { return cash->withdraw_id == 90001 && cash->condition_complete; }, 5));
  const int asked = StandInCallCount("vchatWithdrawal");
  ASSERT_TRUE(Tap(cash->mCtrl->tixian_btn));
  EXPECT_TRUE(Toast("审核中"));
  EXPECT_EQ(StandInCallCount("vchatWithdrawal"), asked) << "the SDK was asked while the review runs";
  Shot("under_review");
  ASSERT_TRUE(Tap(cash->mCtrl->close_btn));
  ASSERT_TRUE(WaitClosed<CashPanel>());
  ExpectScreenMatchesServer("held for review");

  // 5. The profile: nickname and head picture.
  ASSERT_TRUE(Tap(Panel()->mCtrl->personal_btn));
  auto* me = WaitShown<PersonalPanel>();
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->mCtrl->userName_txt->GetText(), "用户昵称:农场主");
  EXPECT_EQ(me->mCtrl->userId_txt->GetText(), "玩家ID:" + SdkLocalCacal::Instance()->GetSdkData().id);
  EXPECT_TRUE(RunUntil([&] { return me->mCtrl->usericon->texture == GameManager::Instance()->WechatHeadIcon; }, 5));
  Shot("profile");
  ASSERT_TRUE(Tap(me->mCtrl->close_btn));
  ASSERT_TRUE(WaitClosed<PersonalPanel>());
}

TEST_F(CashBot, CancelsTheAccountAndTheNextStartIsANewPlayer) {
  ReachGameAndSkipTutorial();
  if (HasFatalFailure()) return;
  const std::string first = uid;
  ASSERT_TRUE(Tap(Panel()->mCtrl->personal_btn));
  auto* me = WaitShown<PersonalPanel>();
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->mCtrl->userId_txt->GetText(), "玩家ID:" + first);
  ASSERT_TRUE(Tap(me->mCtrl->deleteAccount_btn));
  // Headless, the SDK's confirmation page answers for the player; the game then ends.
  ASSERT_TRUE(RunUntil([] { return eng::Platform::QuitRequested(); }, 15)) << "the game kept running";
  std::string error;
  EXPECT_TRUE(Server().Call("/dev/player?uid=" + first, nullptr, &error).is_null()) << "the player was not deleted";

  // The next start logs in as somebody new.
  std::optional<TouristLoginJsonData> next;
  NorvRNative::Instance()->touristLogin(
      std::make_shared<TouristLoginCallBack>([&](const TouristLoginJsonData& d) { next = d; }, nullptr));
  ASSERT_TRUE(RunUntil([&] { return next.has_value(); }, 15));
  EXPECT_NE(next->id, first);
  EXPECT_FALSE(SdkLocalCacal::Instance()->GetSdkData().wxLogined);
  eng::Platform::ResetQuitForTest();
}

}  // namespace
