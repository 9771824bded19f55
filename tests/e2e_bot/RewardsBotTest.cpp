// The bot plays the daily rewards over two in-game days, all by taps: it clocks in with its
// day's speed-ups and claims the milestone each day, claims a finished task and watches the video
// task, taps the wish dog and checks the gift against the server, reads the piggy bank, opens any
// surprise its harvests draw (one in seven: the chest itself is tested in tests/rewards), and after
// time away (paused, clock jumped, resumed) takes the offline reward doubled.
#include "PlayerBot.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TapTrigger.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/core/launch/Launcher.h"
#include "game/panels/production/PlantAcceleratePanel.h"
#include "game/panels/rewards/ClockPanel.h"
#include "game/panels/rewards/DailyQuestPanel.h"
#include "game/panels/rewards/OfflineRewardPanel.h"
#include "game/panels/rewards/PiggyBankPanel.h"
#include "game/panels/rewards/RewardTexts.h"
#include "game/panels/rewards/SurprisePanel.h"
#include "game/panels/rewards/WishGiftsPanel.h"
#include "game/panels/rewards/WishGiftsRewardPanel.h"

namespace bot {
namespace {

constexpr int kCrop = 20001;

class RewardsBot : public PlayerBot {
 protected:
  void Grant(json body) {
    body["uid"] = std::stoi(uid);
    Server().Call("/dev/grant", body);
  }
  void TapWorld(const eng::Ref<eng::TapTrigger>& trigger) {
    ASSERT_TRUE(trigger);
    TapAt(driver, ScreenPointOfWorld(trigger->Owner()), 2);
  }
  template <class Cell>
  static Cell* CellAt(eng::UICircularScrollView* list, int position) {
    for (auto [i, cell] : list->VisibleCells())
      if (i + 1 == position) return cell->template GetComponent<Cell>();
    return nullptr;
  }
  // A harvest drew a surprise: the chest is opened by its video and the red packet lands.
  void SurpriseShown(SurprisePanel* chest) override {
    Shot("surprise");
    const json before = Stored();
    ASSERT_TRUE(Tap(chest->mCtrl->open_btn));
    ASSERT_TRUE(WaitClosed<SurprisePanel>()) << "the chest stayed open";
    ASSERT_TRUE(RunUntil([&] { return Stored()["surprise_crop"] == 0; }, 10)) << "the surprise was not claimed";
    EXPECT_GT(Stored()["reward"].get<int64_t>(), before["reward"].get<int64_t>());
  }

  // Sows plot p, speeds it up through the speed-up panel's video, and harvests it.
  void SowSpeedUpHarvest(int p) {
    Sow(p, kCrop);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return BubbleShown(p) && Caption(p) == "加速"; }, 10)) << "no speed-up bubble";
    ASSERT_TRUE(Tap(Bubble(p)));
    auto* speed = WaitShown<PlantAcceleratePanel>();
    ASSERT_NE(speed, nullptr) << "no speed-up panel";
    ASSERT_TRUE(Tap(speed->mCtrl->confirm_btn));
    ASSERT_TRUE(WaitClosed<PlantAcceleratePanel>()) << "the speed-up did not finish";
    Harvest(p);
  }
  // The day's clock-in: one speed-up short of the day's fifteen is granted, the last one is played;
  // then the clock-in panel shows the new day count and the milestone it reached is claimed.
  void ClockInAndClaim(int day) {
    SCOPED_TRACE("day " + std::to_string(day));
    Grant({{"land_speed_used", 9}, {"kitchen_speed_used", 5}});
    SowSpeedUpHarvest(0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return Stored()["clock_in_day"] == day; }, 10)) << "the day was not clocked in";

    ASSERT_TRUE(Tap(Panel()->mCtrl->signin_btn));
    auto* clock = WaitShown<ClockPanel>();
    ASSERT_NE(clock, nullptr) << "the sign-in button opened nothing";
    ASSERT_TRUE(RunUntil([&] { return clock->activityResponse && clock->mCtrl->daka_sv->Count() > 0; }, 10));
    EXPECT_EQ(clock->mCtrl->dayNum_txt->GetText(), std::to_string(day));
    EXPECT_EQ(clock->mCtrl->accelerateProgress_txt->GetText(), RewardTexts::SpeedUpProgress(15, 15));
    auto* first = CellAt<SubClockObj>(clock->mCtrl->daka_sv.Get(), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->activityId, day);  // earlier milestones were claimed on earlier days
    EXPECT_EQ(first->dakaProgress_txt->GetText(), std::to_string(day) + "/" + std::to_string(day));
    EXPECT_FLOAT_EQ(first->dakaProgress_sldr->Value(), 1.f);
    EXPECT_EQ(first->rewardText_txt->GetText(), "领取");
    Shot("clock_in_day_" + std::to_string(day));
    const json before = Stored();
    ASSERT_TRUE(Tap(first->getReward_btn));
    ASSERT_TRUE(RunUntil([&] { return Stored()["milestones"].size() == static_cast<size_t>(day); }, 10))
        << "the milestone was not claimed";
    EXPECT_GT(Stored()["reward"].get<int64_t>(), before["reward"].get<int64_t>());
    ASSERT_TRUE(RunUntil([&] { return clock->mCtrl->daka_sv->Count() == 7 - day; }, 10));
    ASSERT_TRUE(Tap(clock->mCtrl->close_btn));
    ASSERT_TRUE(WaitClosed<ClockPanel>());
    ExpectScreenMatchesServer("clocked in");
  }
};

TEST_F(RewardsBot, PlaysTheDailyRewardsOverTwoDays) {
  ReachGameAndSkipTutorial();
  if (HasFatalFailure()) return;

  // 1. Day one: clock in and claim the first milestone.
  ClockInAndClaim(1);
  if (HasFatalFailure()) return;

  // 2. The daily quests: the planting task one sowing short, finished by sowing and claimed; the video task watched.
  Grant({{"tasks", {{"3", {{"num", 9}, {"state", 0}}}}}});
  Sow(1, kCrop);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([&] { return Stored()["tasks"]["3"]["state"] == 1; }, 10));
  ASSERT_TRUE(Tap(Panel()->mCtrl->quest_btn));
  auto* quests = WaitShown<DailyQuestPanel>();
  ASSERT_NE(quests, nullptr) << "the quest button opened nothing";
  ASSERT_TRUE(RunUntil([&] { return quests->taskResponse && quests->mCtrl->taskList_sv->Count() == 8; }, 10));
  auto* planting = CellAt<SubTaskObj>(quests->mCtrl->taskList_sv.Get(), 3);
  ASSERT_NE(planting, nullptr);
  EXPECT_EQ(planting->btnText_txt->GetText(), "立即领取");
  Shot("quests");
  {
    const json before = Stored();
    ASSERT_TRUE(Tap(planting->collect_btn));
    ASSERT_TRUE(RunUntil([&] { return Stored()["tasks"]["3"]["state"] == 2; }, 10)) << "the task was not claimed";
    EXPECT_EQ(Stored()["reward"].get<int64_t>(), before["reward"].get<int64_t>() + 200);
    EXPECT_TRUE(RunUntil([&] { return planting->btnText_txt->GetText() == "明日再来"; }, 10));
  }
  {
    const json before = Stored();
    auto* video = CellAt<SubTaskObj>(quests->mCtrl->taskList_sv.Get(), 1);
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(Tap(video->collect_btn));
    ASSERT_TRUE(
        RunUntil([&] { return Stored()["tasks"]["1"]["num"] == before["tasks"]["1"]["num"].get<int>() + 1; }, 15))
        << "the video task was not paid";
    EXPECT_EQ(Stored()["reward"].get<int64_t>(), before["reward"].get<int64_t>() + 100);
    EXPECT_TRUE(RunUntil([&] { return video->taskTitle_txt->GetText() == "观看视频(1/10)"; }, 10));
  }
  ASSERT_TRUE(Tap(quests->mCtrl->close_btn));
  ASSERT_TRUE(WaitClosed<DailyQuestPanel>());

  // 3. The wish dog in the world: a video, then the gift the server granted.
  {
    const json before = Stored();
    TapWorld(World_()->dogTrig);
    auto* wish = WaitShown<WishGiftsPanel>();
    ASSERT_NE(wish, nullptr) << "the wish dog opened nothing";
    Shot("wish");
    ASSERT_TRUE(Tap(wish->mCtrl->open_btn));
    auto* gift = WaitShown<WishGiftsRewardPanel>();
    ASSERT_NE(gift, nullptr) << "no gift after the video";
    const json after = Stored();
    const WishGiftsParameter& g = gift->param;
    if (g.type == 1)
      EXPECT_GE(after["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>() + g.num);
    else if (g.type == 2)
      EXPECT_GE(after["reward"].get<int64_t>(), before["reward"].get<int64_t>() + g.num);
    else
      EXPECT_EQ(Held(after, g.id), Held(before, g.id) + g.num);
    EXPECT_EQ(gift->mCtrl->rewardNum_txt->GetText(), "+" + std::to_string(g.num));
    Shot("wish_gift");
    ASSERT_TRUE(Tap(gift->mCtrl->claim_btn));
    ASSERT_TRUE(WaitClosed<WishGiftsRewardPanel>());
    ExpectScreenMatchesServer("wish gift");
  }

  // 4. The piggy bank reads what the server holds.
  {
    ASSERT_TRUE(Tap(Panel()->mCtrl->moneysave_btn));
    auto* piggy = WaitShown<PiggyBankPanel>();
    ASSERT_NE(piggy, nullptr) << "the piggy-bank button opened nothing";
    const int64_t golden = Stored()["golden"];
    EXPECT_TRUE(
        RunUntil([&] { return piggy->mCtrl->moneyNum_txt->GetText() == RewardTexts::AboutYuan(golden / 10000.0); }, 10))
        << piggy->mCtrl->moneyNum_txt->GetText();
    EXPECT_EQ(piggy->mCtrl->yuanbaoNum_txt->GetText(), std::to_string(golden));
    Shot("piggy_bank");
    ASSERT_TRUE(Tap(piggy->mCtrl->close_btn));
    ASSERT_TRUE(WaitClosed<PiggyBankPanel>());
  }

  // 5. Day two: the clock jumps past midnight; clock in again and claim the two-day milestone.
  Server().AdvanceClock(24 * 3600);
  Frames(5);
  ClockInAndClaim(2);
  if (HasFatalFailure()) return;

  // 6. Time away: paused, the clock jumps two hours, resumed; the offline reward is taken doubled.
  Launcher::Instance()->OnApplicationPause(true);
  Server().AdvanceClock(2 * 3600);
  Launcher::Instance()->OnApplicationPause(false);
  auto* offline = WaitShown<OfflineRewardPanel>();
  ASSERT_NE(offline, nullptr) << "no offline reward after two hours away";
  const std::string offered = offline->mCtrl->add_txt->GetText();
  ASSERT_EQ(offered.rfind('+', 0), 0u) << offered;
  const int coins = std::stoi(offered.substr(1));
  Shot("offline");
  const json before = Stored();
  ASSERT_TRUE(Tap(offline->mCtrl->double_btn));
  ASSERT_TRUE(WaitClosed<OfflineRewardPanel>());
  ASSERT_TRUE(RunUntil([&] { return Stored()["offline_pending_s"] == 0; }, 10)) << "not claimed";
  EXPECT_GE(Stored()["copper_coin"].get<int64_t>(), before["copper_coin"].get<int64_t>() + 2 * coins);
  Frames(60);
  EXPECT_EQ(UIManager::Instance()->GetUI<OfflineRewardPanel>(), nullptr) << "the claim offered the reward again";
  ExpectScreenMatchesServer("offline reward");
}

}  // namespace
}  // namespace bot
