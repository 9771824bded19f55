// The clock-in and daily quest panels in the running game: what they show before and after the
// server's answer, claims against the server, and a claim that fails or is refused.
#include "../production/GameWorld.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/core/EventManager.h"
#include "game/net/AppConfig.h"
#include "game/panels/rewards/ClockPanel.h"
#include "game/panels/rewards/DailyQuestPanel.h"

namespace {

using hstest::Click;

class DailyPanels : public hstest::WorldTest {
 protected:
  int Uid() { return std::stoi(w.Uid()); }
  // The body is taken by value, so the uid is added to a copy and callers pass only what they want
  // changed.
  void Grant(nlohmann::json body) {
    body["uid"] = Uid();
    w.Dev("POST", "/dev/grant", body);
  }
  // Waits first for the panel to exist and then until it counts as shown. A missing panel is
  // returned as null after the failed check, so callers assert on the result.
  template <class P>
  P* Open() {
    UIManager::Instance()->OpenUI<P>();
    P* p = w.WaitPanel<P>();
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<P>(); }));
    return p;
  }
  // The cell of a list at a position counted from 1, once it exists.
  template <class Cell>
  static Cell* CellAt(eng::UICircularScrollView* list, int position) {
    // The list numbers its cells from 0 and the tests from 1. Only visible cells can be found: a
    // row scrolled out of view gives null.
    for (auto [i, cell] : list->VisibleCells())
      if (i + 1 == position) return cell->template GetComponent<Cell>();
    return nullptr;
  }
  template <class Cell>
  static Cell* CellWhere(eng::UICircularScrollView* list, const std::function<bool(Cell*)>& match) {
    // Finds a cell by its content, for rows whose position the test doesn't want to rely on. It
    // returns the first visible match, or null.
    for (auto [i, cell] : list->VisibleCells())
      if (auto* c = cell->template GetComponent<Cell>(); c && match(c)) return c;
    return nullptr;
  }
};

TEST_F(DailyPanels, ClockInShowsDaysTodaysSpeedUpsAndMilestonesFromTheServer) {
  // The grant comes before the panel opens, so that the answer the panel asks for already holds
  // these values.
  Grant({{"clock_in_day", 3}, {"land_speed_used", 4}});
  ClockPanel* panel = Open<ClockPanel>();
  ASSERT_NE(panel, nullptr);
  // The milestone table and the player's progress arrive separately and in no fixed order, and the
  // texts below need both.
  ASSERT_TRUE(w.RunUntil([&] { return panel->activityResponse && panel->mActivitydayConfig; }));
  w.RunFrames(5);
  EXPECT_EQ(panel->mCtrl->dayNum_txt->GetText(), "3");
  EXPECT_EQ(panel->mCtrl->accelerateProgress_txt->GetText(), "今日打卡进度（使用全体加速4/15）");
  ASSERT_EQ(panel->mCtrl->daka_sv->Count(), 7);  // nothing claimed yet
  // The 7-day milestone with 3 days: 3/7, a bar at about 0.43, its reward in yuan, not claimable.
  auto* week = CellWhere<SubClockObj>(panel->mCtrl->daka_sv.Get(), [](SubClockObj* c) { return c->activityId == 5; });
  ASSERT_NE(week, nullptr);
  EXPECT_EQ(week->dakaProgress_txt->GetText(), "3/7");
  // The tolerance allows for a bar value rounded to two decimals: 3 / 7 is 0.4286, and 0.43 is
  // accepted too.
  EXPECT_NEAR(week->dakaProgress_sldr->Value(), 0.43f, 0.005f);
  EXPECT_EQ(week->rewardText_txt->GetText(), "0.5元");  // 5000 is half a yuan, not nothing
  EXPECT_FALSE(week->getReward_btn->IsInteractable());
  auto* first = CellAt<SubClockObj>(panel->mCtrl->daka_sv.Get(), 1);
  ASSERT_NE(first, nullptr);
  // Three days are enough for the first milestone, so its button turns from the reward amount to
  // the claim caption and can be pressed.
  EXPECT_EQ(first->rewardText_txt->GetText(), "领取");
  EXPECT_TRUE(first->getReward_btn->IsInteractable());
  EXPECT_GE(w.EventCount("clock_in_day_value"), 1u);

  // The rules cover the panel until they are put away again.
  ASSERT_TRUE(Click(panel->mCtrl->ruls_btn.Get()));
  EXPECT_TRUE(panel->mCtrl->rulePanel_obj->ActiveSelf());
  ASSERT_TRUE(Click(panel->mCtrl->ruleClose_btn.Get()));
  EXPECT_FALSE(panel->mCtrl->rulePanel_obj->ActiveSelf());
}

TEST_F(DailyPanels, AReachedMilestoneIsClaimedOnceAndLeavesTheList) {
  Grant({{"clock_in_day", 1}});
  // Read before the claim, so that the 500 can be checked as a difference, whatever the player
  // already had.
  const int64_t before = w.Player()["reward"];
  ClockPanel* panel = Open<ClockPanel>();
  ASSERT_NE(panel, nullptr);
  // The list is complete with seven rows. Waiting for that makes the later drop to six the effect
  // of the claim.
  ASSERT_TRUE(w.RunUntil([&] { return panel->activityResponse && panel->mCtrl->daka_sv->Count() == 7; }));
  auto* first = CellAt<SubClockObj>(panel->mCtrl->daka_sv.Get(), 1);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->activityId, 1);
  const size_t claims = w.EventCount("clock_in_day_reward_button_click");
  ASSERT_TRUE(w.Tap(first->getReward_btn));
  ASSERT_TRUE(w.RunUntil([&] { return panel->mCtrl->daka_sv->Count() == 6; }, 10));
  EXPECT_TRUE(w.TipShown("获得500红包"));
  // The tip shows the raw amount, the same 500 the server adds, and not its value in yuan.
  EXPECT_EQ(w.Player()["reward"].get<int64_t>(), before + 500);
  EXPECT_EQ(w.Player()["milestones"], nlohmann::json::array({1}));
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("clock_in_day_reward_button_click") > claims; }, 5));
  // The next milestone now heads the list and is not reached.
  auto* next = CellAt<SubClockObj>(panel->mCtrl->daka_sv.Get(), 1);
  // A claimed row is removed, so the rows after it move up: position 1 now holds milestone 2,
  // which one clock-in day doesn't reach.
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->activityId, 2);
  EXPECT_FALSE(next->getReward_btn->IsInteractable());
}

TEST_F(DailyPanels, BeforeTheFirstAnswerTheTableAloneIsShown) {
  ClockPanel* clock = Open<ClockPanel>();
  ASSERT_NE(clock, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return clock->mActivitydayConfig.has_value(); }));
  // As the panel stands before the server has answered.
  clock->activityResponse.reset();
  // The answer and the list kept from it are both cleared before the redraw, so that UpdatePanel
  // has nothing but the table to draw from.
  clock->activityDataLst.clear();
  clock->UpdatePanel();
  w.RunFrames(2);
  EXPECT_EQ(clock->mCtrl->accelerateProgress_txt->GetText(), "今日打卡进度（使用全体加速0/15）");
  EXPECT_EQ(clock->mCtrl->dayNum_txt->GetText(), "0");
  // With no answer nothing counts as claimed, so the whole table is listed, with 0 days in each
  // row.
  EXPECT_EQ(clock->mCtrl->daka_sv->Count(), 7);
  auto* first = CellAt<SubClockObj>(clock->mCtrl->daka_sv.Get(), 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->dakaProgress_txt->GetText(), "0/1");
  EXPECT_FALSE(first->getReward_btn->IsInteractable());

  // A milestone cell with a reward of two and a half yuan, 3 of 7 days and then all 7.
  ActivitydayInfo row;
  // 25000 units are 2.5 yuan, and the caption drops the fraction, giving "2元". The 5000 of the
  // 7-day milestone, less than one yuan, keeps its fraction as "0.5元".
  row.activity_id = 9;
  row.activity_name = "累计打卡7天";
  row.activity_value = 7;
  row.activity_reward = 25000;
  // InitData is called on a live cell, as cells are filled again on a redraw. It has to set the
  // caption and the button both ways, and so turns an unreached row into a claimable one just
  // below.
  first->InitData(row, 3);
  EXPECT_EQ(first->rewardText_txt->GetText(), "2元");
  EXPECT_EQ(first->dakaProgress_txt->GetText(), "3/7");
  EXPECT_NEAR(first->dakaProgress_sldr->Value(), 3.f / 7, 1e-4);
  EXPECT_FALSE(first->getReward_btn->IsInteractable());
  first->InitData(row, 7);
  EXPECT_EQ(first->rewardText_txt->GetText(), "领取");
  EXPECT_TRUE(first->getReward_btn->IsInteractable());
  UIManager::Instance()->CloseUI("ClockPanel");

  DailyQuestPanel* quests = Open<DailyQuestPanel>();
  ASSERT_NE(quests, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return quests->taskConfig && quests->taskResponse; }));
  // The wait above makes sure the real answer has already come in, so it can't arrive after the
  // reset and fill the list again.
  quests->taskResponse.reset();
  quests->UpdatePanel();
  auto* task = CellAt<SubTaskObj>(quests->mCtrl->taskList_sv.Get(), 2);
  ASSERT_NE(task, nullptr);
  // Name and goal come from the table. Without an answer the progress is 0 and the task counts as
  // unfinished.
  EXPECT_EQ(task->taskTitle_txt->GetText(), "收获作物(0/10)");
  EXPECT_EQ(task->btnText_txt->GetText(), "去完成");
  // Taps wait for the server's list.
  const size_t closes = w.EventCount("close_ui");
  ASSERT_TRUE(Click(task->collect_btn.Get()));
  w.RunFrames(5);
  // An unfinished task would normally close the panel and lead the player away. Here the panel
  // must stay and no close may be reported.
  EXPECT_EQ(UIManager::Instance()->GetUI<DailyQuestPanel>(), quests);
  EXPECT_EQ(w.EventCount("close_ui"), closes);
}

TEST_F(DailyPanels, TaskCellsShowProgressStateAndReportOnEveryRedraw) {
  // The keys are task ids. State 0 is unfinished, 1 finished but not claimed, 2 claimed, and the
  // captions below follow the state: go there, claim, come back tomorrow.
  Grant({{"tasks",
          {{"2", {{"num", 4}, {"state", 0}}}, {"3", {{"num", 10}, {"state", 1}}}, {"4", {{"num", 2}, {"state", 2}}}}}});
  DailyQuestPanel* panel = Open<DailyQuestPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return panel->taskResponse && panel->taskConfig; }));
  w.RunFrames(3);
  auto* list = panel->mCtrl->taskList_sv.Get();
  struct Case {
    int position;
    const char* title;
    const char* caption;
    bool interactable;
    const char* sprite;
    const char* outline;  // the caption's outline suits the button's colour
  } cases[] = {{2, "收获作物(4/10)", "去完成", true, "SquareBg/btn_lan.png", "#1F5FA0"},
               {3, "种植作物(10/10)", "立即领取", true, "SquareBg/btn_jianbianhuang.png", "#9A5A12"},
               {4, "完成订单(2/2)", "明日再来", false, "SquareBg/btn_jianbianhuang.png", "#9A5A12"}};
  const SDL_FRect view = eng::ScreenRectOf(eng::RectOf(list->Owner()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    auto* cell = CellAt<SubTaskObj>(list, c.position);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->taskTitle_txt->GetText(), c.title);
    EXPECT_EQ(cell->btnText_txt->GetText(), c.caption);
    // The claimed task has the same sprite as the claimable one, so the disabled button and the
    // caption are what tell them apart.
    EXPECT_EQ(cell->collect_btn->IsInteractable(), c.interactable);
    EXPECT_EQ(cell->collect_btn->Owner()->GetComponent<eng::Image>()->SpriteAddress(), c.sprite);
    // rfind with position 0 can match only at the start, so this checks that the reward text
    // begins with the sprite tag.
    EXPECT_EQ(cell->reward_txt->GetText().rfind("<sprite name=hongbao>", 0), 0u);
    const eng::Color want = eng::Color::FromHex(c.outline).value();
    const eng::Color got = cell->btnText_txt->outlineColor;
    // The channels are compared as 8-bit values, so small float differences don't matter. Alpha is
    // left out.
    EXPECT_EQ(std::tuple(got.R8(), got.G8(), got.B8()), std::tuple(want.R8(), want.G8(), want.B8())) << c.outline;
    // The cell sits in the middle of its list.
    const SDL_FRect r = eng::ScreenRectOf(eng::RectOf(cell->Owner()));
    // Both centres are in screen coordinates and may differ by up to 2.
    EXPECT_NEAR(r.x + r.w / 2, view.x + view.w / 2, 2);
  }
  // A task of one step shows no count.
  auto* cell = CellAt<SubTaskObj>(list, 2);
  // The cell is filled directly with a goal of 1 and no progress record. The null is accepted, and
  // the title has no "(0/1)" after it.
  TaskInfo once;
  once.task_id = 2;
  once.task_name = "分享游戏";
  once.task_value = 1;
  cell->InitData(once, nullptr);
  EXPECT_EQ(cell->taskTitle_txt->GetText(), "分享游戏");

  // Every redraw reports each cell again.
  const size_t states = w.EventCount("task_state"), done = w.EventCount("mission_completed");
  // The panel listens for the answer, so sending its own stored one again causes a redraw without
  // any change in the data.
  EventManager::SprotoBroadcastMessage(*panel->taskResponse);
  // At least four cells are on screen and each reports its state, hence four more events. The
  // finished tasks among them also report mission_completed.
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("task_state") >= states + 4; }, 5));
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("mission_completed") > done; }, 5));
}

TEST_F(DailyPanels, AFinishedTaskIsClaimedAndAFailedOrRefusedClaimLeavesTheListUsable) {
  Grant({{"tasks", {{"3", {{"num", 10}, {"state", 1}}}}}});
  DailyQuestPanel* panel = Open<DailyQuestPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return panel->taskResponse && panel->taskConfig; }));
  w.RunFrames(3);

  // A claim that never reaches the server.
  const AppConfig saved = AppConfig::Get();
  // Changes a copy of the settings, so that the saved ones can be put back unchanged. The new
  // target is a local port where no server is expected, so the claim fails on the network.
  AppConfig unreachable = saved;
  unreachable.uri = "127.0.0.1:1";
  AppConfig::Use(unreachable);
  panel->OnTaskBtnClick(3);
  // canClick goes false as soon as a claim is sent, which keeps a second tap from sending another
  // one. Each outcome has to set it again, or the list would stay dead.
  EXPECT_FALSE(panel->canClick);
  // EXPECT and not ASSERT: a failure here must not leave the test before the settings are restored
  // on the next line.
  EXPECT_TRUE(w.RunUntil([&] { return panel->canClick; }, 20));
  AppConfig::Use(saved);

  // A claim the server refuses: the list said finished, the server knows better.
  UserTaskResponse stale = *panel->taskResponse;
  // Task 4 is marked finished only in this copy. Left unfinished, a tap would lead the player away
  // and close the panel instead of sending a claim.
  for (auto& t : stale.list)
    if (t.task_id == 4) t.state = 1;
  // Handed straight to the panel, so the server's own state stays as it was and it has a reason to
  // refuse.
  panel->GetTaskResponse(stale);
  panel->OnTaskBtnClick(4);
  EXPECT_FALSE(panel->canClick);
  EXPECT_TRUE(w.RunUntil([&] { return panel->canClick; }, 10));

  // And the real claim still goes through.
  const int64_t before = w.Player()["reward"];
  // The reward and the event count are taken after the two failed claims, so the differences below
  // belong to the real claim alone.
  const size_t awards = w.EventCount("receive_award");
  auto* cell = CellAt<SubTaskObj>(panel->mCtrl->taskList_sv.Get(), 3);
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(w.Tap(cell->collect_btn));
  ASSERT_TRUE(w.RunUntil([&] { return w.Player()["tasks"]["3"]["state"] == 2; }, 10));
  EXPECT_EQ(w.Player()["reward"].get<int64_t>(), before + 200);
  // The claim leads to a redraw that reuses the same cell, so the pointer taken before the tap can
  // still be read.
  EXPECT_TRUE(w.RunUntil([&] { return cell->btnText_txt->GetText() == "明日再来"; }, 10));
  EXPECT_TRUE(panel->canClick);
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("receive_award") > awards; }, 5));
  EXPECT_NE(w.Events().find("task_reward "), std::string::npos);  // the reason keeps its trailing blank
}

TEST_F(DailyPanels, TheVideoTaskPaysPerVideoAndAnEmptyGrantShowsNothing) {
  DailyQuestPanel* panel = Open<DailyQuestPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return panel->taskResponse && panel->taskConfig; }));
  // The count is taken from the server, as the test sets no starting value. One watched video must
  // raise it by exactly one.
  const int num = w.Player()["tasks"]["1"]["num"];
  const size_t successes = w.EventCount("video_success");
  auto* video = CellAt<SubTaskObj>(panel->mCtrl->taskList_sv.Get(), 1);
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(w.Tap(video->collect_btn));
  // The longer limit leaves time for the advert to load and play before the server counts it.
  ASSERT_TRUE(w.RunUntil([&] { return w.Player()["tasks"]["1"]["num"] == num + 1; }, 15));
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("领取成功"); }, 5));
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("video_success") > successes; }, 5));
  EXPECT_EQ(UIManager::Instance()->GetUI<DailyQuestPanel>(), panel);  // the list stays open

  w.RunFrames(240);  // let the toast go
  // If the earlier toast were still up, the last check would find it and fail for the wrong
  // reason, so the test stops here in that case.
  ASSERT_FALSE(w.TipShown("领取成功"));
  UserTaskResponse nothing;
  nothing.reward = 0;
  // Called directly with a grant of 0: the success tip depends on the reward and not just on an
  // answer having come.
  DailyQuestPanel::OnVideoReward(nothing);
  w.RunFrames(10);
  EXPECT_FALSE(w.TipShown("领取成功"));
}

TEST_F(DailyPanels, AnUnfinishedTaskLeadsToItsPlaceAndKitchenTasksToTheKitchen) {
  // Captures from the start, because the kitchen panel may be known only by a log line that names
  // it.
  eng::LogCapture log;
  DailyQuestPanel* panel = Open<DailyQuestPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return panel->taskResponse && panel->taskConfig; }));
  panel->OnTaskBtnClick(2);
  EXPECT_TRUE(w.WaitClosed("DailyQuestPanel"));
  // Harvesting is done outside the kitchen, so task 2 must close the list without asking for the
  // kitchen panel.
  EXPECT_FALSE(log.Contains("KichenPanel"));

  // The list was closed by the step before, so the old pointer must not be used again. The new
  // panel also has to wait for its own answer and table, since taps do nothing before that.
  panel = Open<DailyQuestPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return panel->taskResponse && panel->taskConfig; }));
  panel->OnTaskBtnClick(5);
  EXPECT_TRUE(w.WaitClosed("DailyQuestPanel"));
  // The kitchen is asked for by name: it opens where it exists, and is reported missing otherwise.
  EXPECT_TRUE(
      w.RunUntil([&] { return UIManager::Instance()->GetUI("KichenPanel") || log.Contains("\"KichenPanel\""); }, 10));
}

}  // namespace
