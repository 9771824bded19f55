// The wish gift, its reward panel, the piggy bank and the offline reward in the running game,
// checked against the server's record.
#include <sstream>

#include "../production/GameWorld.h"
#include "engine/ui/Image.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/panels/rewards/OfflineRewardPanel.h"
#include "game/panels/rewards/PiggyBankPanel.h"
#include "game/panels/rewards/RewardTexts.h"
#include "game/panels/rewards/WishGiftsPanel.h"
#include "game/panels/rewards/WishGiftsRewardPanel.h"

namespace {

// Drives the gift, piggy bank and offline reward panels in a running world and compares what they
// show with the player record read back through w.Player(). The tests note a record or an event
// count first, then act by a tap, a direct call or a network request, and poll while the result
// arrives over later frames. Open serves the panels a test opens itself; the reward panels are
// waited for, because the game opens them in answer to a draw or an offer.
class GiftPanels : public hstest::WorldTest {
 protected:
  // Returns once the panel exists and counts as shown. ASSERT cannot be used in a function that
  // returns a value, so a missing panel is only recorded here and callers must still check for
  // null.
  template <class P>
  P* Open(UIParameterPtr param = nullptr) {
    UIManager::Instance()->OpenUI<P>(std::move(param));
    P* p = w.WaitPanel<P>();
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<P>(); }));
    return p;
  }
};

TEST_F(GiftPanels, AWatchedVideoDrawsTheGiftTheServerGrantsAndShowsIt) {
  const nlohmann::json before = w.Player();
  WishGiftsPanel* wish = Open<WishGiftsPanel>();
  ASSERT_NE(wish, nullptr);
  // Counted before the tap, so that the later "greater than" check can only be met by a report
  // sent after it.
  const size_t reports = w.EventCount("hope_dog_button_click");
  ASSERT_TRUE(w.Tap(wish->mCtrl->open_btn));
  auto* reward = w.WaitPanel<WishGiftsRewardPanel>(15);
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(w.WaitClosed("WishGiftsPanel"));
  // WaitPanel only proves that the panel exists. The texts and pictures are read after its item
  // config is set and it is shown.
  ASSERT_TRUE(w.RunUntil(
      [&] { return reward->itemConfig.has_value() && UIManager::Instance()->IsShowPanel<WishGiftsRewardPanel>(); }));
  const nlohmann::json after = w.Player();
  const WishGiftsParameter& gift = reward->param;
  // The server chooses the gift, so the test follows whatever type arrived and compares the
  // matching balance. A type 1 gift of 50 must leave copper_coin exactly 50 higher than before the
  // tap.
  switch (gift.type) {
    case 1:
      EXPECT_EQ(after["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>() + gift.num);
      break;
    case 2:
      EXPECT_EQ(after["reward"].get<int64_t>(), before["reward"].get<int64_t>() + gift.num);
      break;
    default:
      EXPECT_EQ(gift.type, 3);
      // A player who never held the item may have no entry for it, so the earlier amount falls
      // back to 0: no entry before and a gift of 4 must give 4 after.
      EXPECT_EQ(after["items"][std::to_string(gift.id)].get<int64_t>(),
                before["items"].value(std::to_string(gift.id), 0) + gift.num);
  }
  EXPECT_EQ(reward->mCtrl->rewardNum_txt->GetText(), "+" + std::to_string(gift.num));
  // Each picture is tied to one type, so for a valid type exactly one of the three is active.
  EXPECT_EQ(reward->mCtrl->coin_obj->ActiveSelf(), gift.type == 1);
  EXPECT_EQ(reward->mCtrl->hong_obj->ActiveSelf(), gift.type == 2);
  EXPECT_EQ(reward->mCtrl->crop_img->Owner()->ActiveSelf(), gift.type == 3);
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("hope_dog_button_click") > reports; }, 5));
  EXPECT_NE(w.Events().find("reward_num"), std::string::npos);
  ASSERT_TRUE(w.Tap(reward->mCtrl->claim_btn));
  EXPECT_TRUE(w.WaitClosed("WishGiftsRewardPanel"));
}

TEST_F(GiftPanels, AnItemGiftShowsOnlyTheItemAndRequestsNoCoinOrRedPacketEffect) {
  const size_t hong = w.EventLines({"red_pack_get", "RewardedVideo_hope_reward"});
  const size_t coin = w.EventLines({"copper_get", "RewardedVideo_hope_reward"});
  const size_t gold = w.EventLines({"golden_get", "RewardedVideo_hope_reward"});
  WishGiftsResponse drawn;
  drawn.type = 3;
  drawn.id = 20003;
  drawn.count = 4;
  drawn.golden = 12;
  // Handing over a made-up answer skips the video and the server's draw, which makes the type,
  // item and count fixed: item 20003 must give that icon's address and "+4".
  WishGiftsPanel::OnDrawn(drawn);
  auto* reward = w.WaitPanel<WishGiftsRewardPanel>();
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return reward->mCtrl->crop_img->Sprite() != nullptr; }));
  EXPECT_FALSE(reward->mCtrl->coin_obj->ActiveSelf());
  EXPECT_FALSE(reward->mCtrl->hong_obj->ActiveSelf());
  EXPECT_TRUE(reward->mCtrl->crop_img->Owner()->ActiveSelf());
  EXPECT_EQ(reward->mCtrl->crop_img->SpriteAddress(), "Icon/Item/20003.png");
  EXPECT_EQ(reward->mCtrl->rewardNum_txt->GetText(), "+4");
  // The golden report is awaited first. Only then does an unchanged count for the other two mean
  // something, since right after the draw no report might have arrived yet.
  EXPECT_TRUE(w.RunUntil([&] { return w.EventLines({"golden_get", "RewardedVideo_hope_reward"}) > gold; }, 5));
  EXPECT_EQ(w.EventLines({"red_pack_get", "RewardedVideo_hope_reward"}), hong);
  EXPECT_EQ(w.EventLines({"copper_get", "RewardedVideo_hope_reward"}), coin);
}

TEST_F(GiftPanels, ThePiggyBankShowsItsIngotsAndTheirCashValueAndLeadsToCashOut) {
  const int64_t golden = w.Player()["golden"];
  // The grant is a difference, so the player ends at 5000 whatever was held before: with 1200 in
  // hand, 3800 are granted. At 10000 ingots to the yuan this shows as 0.50.
  w.Dev("POST", "/dev/grant", {{"uid", std::stoi(w.Uid())}, {"golden", int(5000 - golden)}});
  PiggyBankPanel* piggy = Open<PiggyBankPanel>();
  ASSERT_NE(piggy, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return piggy->mCtrl->moneyNum_txt->GetText() == "约0.50元"; }, 10))
      << piggy->mCtrl->moneyNum_txt->GetText();
  EXPECT_EQ(piggy->mCtrl->yuanbaoNum_txt->GetText(), "5000");

  // The capture has to exist before the tap, or a message logged while the panel closes would be
  // missed.
  eng::LogCapture log;
  const size_t clicks = w.EventCount("main_ui_piggy_bank_cash_out_btn_click");
  ASSERT_TRUE(w.Tap(piggy->mCtrl->cashout_btn));
  EXPECT_TRUE(w.WaitClosed("PiggyBankPanel"));
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("main_ui_piggy_bank_cash_out_btn_click") > clicks; }, 5));
  // Cash-out is asked for by name: it opens where it exists, and is reported missing otherwise.
  EXPECT_TRUE(
      w.RunUntil([&] { return UIManager::Instance()->GetUI("CashPanel") || log.Contains("\"CashPanel\""); }, 10));
}

TEST_F(GiftPanels, TheOfflineRewardIsOfferedAfterTimeAwayAndClaimedPlainOrDoubled) {
  struct Case {
    bool doubled;
    const char* tip;
  } cases[] = {{true, "翻倍领取成功"}, {false, "领取成功"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doubled);
    w.AdvanceServerClock(2 * 3600);
    // As on a resume: the offer goes through the bus to the game manager, which opens the panel.
    net::Get<OfflineRewardResponse>(NetConst::OFF_LINE);
    auto* panel = w.WaitPanel<OfflineRewardPanel>(15);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<OfflineRewardPanel>(); }));
    const std::string offered = panel->mCtrl->add_txt->GetText();
    // Searching backwards from position 0 can only match at the very start, so this demands a
    // leading plus sign. "+120" passes, and substr(1) then leaves 120 for stoi.
    ASSERT_EQ(offered.rfind('+', 0), 0u);
    const int coins = std::stoi(offered.substr(1));
    EXPECT_GT(coins, 0);
    // Read after the offer is on screen and before the claim, so the difference measured below is
    // the claim alone.
    const int64_t before = w.Player()["copper_coin"];
    // The plain claim has no button of its own: closing the panel is what takes the single reward.
    ASSERT_TRUE(w.Tap(c.doubled ? panel->mCtrl->double_btn : panel->mCtrl->close_btn));
    EXPECT_TRUE(w.WaitClosed("OfflineRewardPanel", 15));
    ASSERT_TRUE(w.RunUntil([&] { return w.Player()["copper_coin"].get<int64_t>() != before; }, 10));
    // With 120 offered, the doubled case must add 240 and the plain one 120. The wait above
    // accepts any change, so a wrong amount fails here with both numbers printed.
    EXPECT_EQ(w.Player()["copper_coin"].get<int64_t>(), before + (c.doubled ? 2 : 1) * coins);
    EXPECT_TRUE(w.RunUntil([&] { return w.TipShown(c.tip); }, 5));
    // The claim's answer offers nothing more: the panel stays closed.
    w.RunFrames(60);
    EXPECT_EQ(UIManager::Instance()->GetUI<OfflineRewardPanel>(), nullptr);
    // No time away may remain pending, otherwise the second case would be offered more than its
    // own two hours.
    EXPECT_EQ(w.Player()["offline_pending_s"], 0);
    w.RunFrames(200);  // the toast goes before the next case
  }
}

}  // namespace
