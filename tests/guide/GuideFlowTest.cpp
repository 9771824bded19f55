// The tutorial's run: start and resume after login, steps advanced by buttons, game code and the
// continue button, waiting for a step's panel, skipping, and the recorded resume point.
#include "GuideFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/guide/GuideController.h"
#include "game/guide/GuideInfoPanel.h"
#include "game/net/Responses.h"
#include "game/ui/CommonTipsPanel.h"

namespace {

class GuideFlow : public ::testing::Test, public GuideFixture {
 protected:
  void SetUp() override {
    Start({750, 1624});
    LoadTable({GuideRow(10001, 20002), GuideRow(20002, 20003, "点击查看"), GuideRow(20003, 20004, "", 1),
               GuideRow(20004, 30002, "", 0, "OrderDetailPanel", 20002), GuideRow(30002, 30003, "点击种植"),
               GuideRow(30003, 0)});
  }
  void TearDown() override { Stop(); }
  void Login(bool guided, int startId) {
    NewGuideResponse r{};
    r.is_guided = guided;
    r.start_id = startId;
    gm->OnGuideRecord(r);
  }
  void CloseSplash() { EventManager::OnUIClose.BroadcastMessage(std::string("SplashPanel")); }
  // A panel with an opening animation that no step holds a target in: the guide task card.
  void OpenCard() {
    ui->OpenUI<GuideInfoPanel>(std::make_shared<GuidePanelParameter>(GuidetaskInfo{}, GuideTaskResponse{}));
  }
  bool SkipShown() { return Panel()->mCtrl->skip_btn->Owner()->ActiveSelf(); }
  // Between steps the hole sits off the screen.
  bool HoleOnScreen() {
    const SDL_FRect hole = Panel()->mCtrl->mask->mask->HoleOnScreen();
    return hole.w > 0 && hole.x + hole.w > 0 && hole.y + hole.h > 0 && hole.x < 750 && hole.y < 1624;
  }
  int TimesShown(int id) {
    const std::string key = "user_guide {\"guide_id\":" + std::to_string(id) + ",";
    int n = 0;
    for (auto& r : reports) n += r.rfind(key, 0) == 0;
    return n;
  }
};

// Steps that wait for a panel, in a table of their own.
class GuidePanelSteps : public GuideFlow {
 protected:
  void SetUp() override {
    Start({750, 1624});
    LoadTable(
        {GuideRow(20003, 20004, "点击查看"), GuideRow(20004, 20005, "", 0, "GuideInfoPanel"), GuideRow(20005, 0)});
    btn = MakeButton("order_btn", {0, 300}, {120, 120});
    gm->RegGuideInfo(20003, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  }
  eng::Button* btn = nullptr;
};

TEST_F(GuidePanelSteps, PanelShownAfterTheChecksStillStartsItsStepAndTheSkipComesBack) {
  gm->DoGuide(20003);
  Settle();
  driver.RunFor(5.5);
  ASSERT_TRUE(SkipShown());
  gm->ContinueGuide();  // the panel is slow to come (a slow answer or load)
  EXPECT_FALSE(SkipShown());
  driver.RunFor(1.5);  // the ten checks are over
  EXPECT_EQ(gm->curGuideId, 20003);
  EXPECT_FALSE(SkipShown());
  driver.RunFor(5.0);  // the player is not held behind an overlay without a way out
  EXPECT_TRUE(SkipShown());
  OpenCard();
  Settle(60);  // loaded, its opening animation over
  EXPECT_EQ(gm->curGuideId, 20004);
  EXPECT_EQ(TimesShown(20004), 1);
  driver.RunFor(1.0);
  EXPECT_EQ(gm->curGuideId, 20004);  // and not started again
}

TEST_F(GuidePanelSteps, StepPassesOnWhenThePanelItLeadsToIsOpenedAnotherWay) {
  gm->DoGuide(20003);
  Settle();
  OpenCard();  // not through the step's button
  Settle(60);
  EXPECT_EQ(gm->curGuideId, 20004);
  EXPECT_EQ(TimesShown(20003), 1);
  EXPECT_EQ(TimesShown(20004), 1);
  driver.RunFor(1.0);
  EXPECT_EQ(gm->curGuideId, 20004);  // one step on, not two
}

TEST_F(GuidePanelSteps, ButtonOfTheStepStillLeadsToThePanelStepOnce) {
  int own = 0;
  btn->onClick.AddListener([&] {
    ++own;
    OpenCard();  // as the order button opens the order
  });
  gm->DoGuide(20003);
  Settle();
  btn->onClick.Invoke();
  Settle(60);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(gm->curGuideId, 20004);
  EXPECT_EQ(TimesShown(20004), 1);
}

TEST_F(GuideFlow, AdvanceListenerOfAnEarlierStepDoesNotMoveALaterOne) {
  LoadTable({GuideRow(30001, 30004, "点击播种"), GuideRow(30004, 30005), GuideRow(30005, 0)});
  eng::Button* plot = MakeButton("plantbtn_1", {-200, 0}, {116, 132});
  int own = 0;
  plot->onClick.AddListener([&] { ++own; });
  gm->RegGuideInfo(30001, GuideInfo(eng::RectOf(plot->Owner()), plot, false, nullptr));
  gm->RegGuideInfo(30004, GuideInfo(eng::RectOf(plot->Owner()), nullptr, false, nullptr));  // shown, not tapped
  gm->DoGuide(30001);
  Settle();
  plot->onClick.Invoke();
  EXPECT_EQ(gm->curGuideId, 30004);
  plot->onClick.Invoke();  // still bound from 30001
  EXPECT_EQ(gm->curGuideId, 30004);
  EXPECT_EQ(own, 2);  // its own action each time
  Panel()->mCtrl->next_btn->onClick.Invoke();
  EXPECT_EQ(gm->curGuideId, 30005);
}

TEST_F(GuideFlow, GuidePanelGoesAboveAPanelOfItsLayerOpenedLaterThatHoldsTheTarget) {
  LoadTable({GuideRow(10001, 40001), GuideRow(40001, 0)});
  gm->DoGuide(10001);
  Settle();
  ui->OpenUI<CommonTipsPanel>(std::make_shared<CommonTipsParameter>("内容", "标题", "确定"));  // top layer too
  Settle(60);
  const UIManager::PanelGroup* box = ui->FindGroup("CommonTipsPanel");
  ASSERT_TRUE(box && box->uiObj);
  eng::SceneObject* guide = Panel()->mCtrl->Owner();
  ASSERT_GT(box->uiObj->SiblingIndex(), guide->SiblingIndex());  // opened later: above the guide
  gm->RegGuideInfo(40001, GuideInfo(eng::RectOf(box->uiObj->GetChild(box->uiObj->ChildCount() > 1 ? 1 : 0)), nullptr,
                                    false, nullptr));
  gm->DoGuide(40001);
  Settle();
  EXPECT_GT(guide->SiblingIndex(), box->uiObj->SiblingIndex());
  // The continue button is on top, where the player can tap it.
  eng::SceneObject* next = Panel()->mCtrl->next_btn->Owner();
  SDL_FRect r = eng::ScreenRectOf(eng::RectOf(next));
  eng::SceneObject* hit = eng::UISystem::Raycast({r.x + r.w / 2, r.y + r.h / 2});
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->IsChildOf(next));
  // The next panel opened restacks the same way: the guide keeps its new place.
  ui->OpenUI<GuideInfoPanel>(std::make_shared<GuidePanelParameter>(GuidetaskInfo{}, GuideTaskResponse{}));
  Settle(60);
  EXPECT_GT(guide->SiblingIndex(), box->uiObj->SiblingIndex());
}

// A box already waiting for the player when the tutorial starts (a table's reload box at the
// start), settled or still scaling in, stays in reach: the tutorial's dim comes once it is answered.
TEST_F(GuideFlow, TutorialStartsAfterABoxOpenedBeforeIt) {
  for (int boxFrames : {60, 1}) {
    SCOPED_TRACE(boxFrames);
    if (boxFrames != 60) {
      TearDown();
      SetUp();
      reports.clear();
    }
    bool retried = false;
    ui->OpenUI<CommonTipsPanel>(
        std::make_shared<CommonTipsParameter>("游戏错误,请联系客服", "重新加载", "退出游戏", [&] { retried = true; }));
    Settle(boxFrames);
    gm->DoGuide(10001);
    Settle(60);
    auto* box = ui->GetUI<CommonTipsPanel>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Panel(), nullptr) << "the tutorial dimmed over the box";
    EXPECT_TRUE(gm->isGuiding);
    SDL_FRect r = eng::ScreenRectOf(eng::RectOf(box->mCtrl->makeNow_btn->Owner()));
    eng::SceneObject* hit = eng::UISystem::Raycast({r.x + r.w / 2, r.y + r.h / 2});
    ASSERT_NE(hit, nullptr);
    ASSERT_TRUE(hit->IsChildOf(box->mCtrl->makeNow_btn->Owner())) << "the box's button is covered";
    box->mCtrl->makeNow_btn->onClick.Invoke();
    Settle(30);
    EXPECT_TRUE(retried);
    ASSERT_EQ(ui->GetUI<CommonTipsPanel>(), nullptr);
    ASSERT_NE(Panel(), nullptr) << "the tutorial never started after the box";
    EXPECT_EQ(gm->curGuideId, 10001);
    EXPECT_EQ(TimesShown(10001), 1);
  }
}

TEST_F(GuideFlow, BubbleMovesOffTheControlItWouldCover) {
  auto row = GuideRow(40003, 0, "点击关闭");
  row.guide_bg_deviation = -300;
  LoadTable({GuideRow(10001, 0), row});
  gm->DoGuide(10001);  // the panel is open and laid out
  Settle();
  struct Case {
    float y;
    float bubble;
  } cases[] = {{-300, 300}, {-420, 300}, {500, -300}, {300, -300}};  // the bubble spans 300 units of height
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    eng::Button* b = MakeButton("close_btn", {0, c.y}, {220, 90});
    driver.Step(1);
    gm->RegGuideInfo(40003, GuideInfo(eng::RectOf(b->Owner()), b, false, nullptr));
    gm->DoGuide(40003);
    EXPECT_FLOAT_EQ(Panel()->mCtrl->bg_obj->GetTransform().localPosition.y, c.bubble);
    eng::SceneObject::Destroy(b->Owner());
    driver.Step(1);
  }
  // Nor over the hand: a target just above the bubble's place has its hand reaching down into it.
  eng::Button* b = MakeButton("close_btn", {0, 0}, {220, 90});
  driver.Step(1);
  gm->RegGuideInfo(40003, GuideInfo(eng::RectOf(b->Owner()), b, false, nullptr));
  gm->DoGuide(40003);
  EXPECT_FLOAT_EQ(Panel()->mCtrl->bg_obj->GetTransform().localPosition.y, 300);
}

// A step whose control is hidden when it comes (the control shows after a late answer) waits for
// it, as for a late panel: no hole over nothing, the skip button meanwhile, then the step.
TEST_F(GuideFlow, StepWaitsUntilItsTargetIsShown) {
  eng::Button* b = MakeButton("order_btn", {0, 300}, {120, 120});
  b->Owner()->SetActive(false);
  gm->RegGuideInfo(20002, GuideInfo(eng::RectOf(b->Owner()), b, false, nullptr));
  gm->DoGuide(10001);
  Settle();
  ASSERT_NE(Panel(), nullptr);
  gm->ContinueGuide();
  Settle(30);
  EXPECT_TRUE(gm->isGuiding);
  EXPECT_EQ(gm->curGuideId, 10001);
  EXPECT_EQ(TimesShown(20002), 0);
  EXPECT_FALSE(HoleOnScreen()) << "a hole while the step waits";
  driver.RunFor(5.5);
  EXPECT_TRUE(SkipShown());
  b->Owner()->SetActive(true);
  Settle(2);
  EXPECT_EQ(gm->curGuideId, 20002);
  EXPECT_EQ(TimesShown(20002), 1);
  EXPECT_TRUE(HoleOnScreen());
  b->onClick.Invoke();
  EXPECT_EQ(gm->curGuideId, 20003);

  // Game code asking for a step whose control is hidden: the same wait.
  b->Owner()->SetActive(false);
  gm->RegGuideInfo(30002, GuideInfo(eng::RectOf(b->Owner()), nullptr, false, nullptr));
  gm->DoGuide(30002);
  Settle(2);
  EXPECT_EQ(gm->curGuideId, 20003);
  b->Owner()->SetActive(true);
  Settle(2);
  EXPECT_EQ(gm->curGuideId, 30002);
}

// The mirrored hand belongs to the step that asks for it; the next step points the usual way.
TEST_F(GuideFlow, MirroredHandLastsOnlyItsOwnStep) {
  auto flipped = GuideRow(20002, 20003, "点击关闭");
  flipped.guide_flip = 1;
  gm->GuideDict.clear();
  LoadTable({GuideRow(10001, 20002), flipped, GuideRow(20003, 0, "点击查看")});
  eng::Button* b = MakeButton("close_btn", {0, -200}, {120, 120});
  gm->RegGuideInfo(20002, GuideInfo(eng::RectOf(b->Owner()), b, false, nullptr));
  gm->RegGuideInfo(20003, GuideInfo(eng::RectOf(b->Owner()), nullptr, false, nullptr));
  gm->DoGuide(20002);
  Settle();
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->mCtrl->point_obj->GetTransform().localScale.x, -1);
  EXPECT_EQ(Panel()->rotatevalue, -GuidePanel::kRotate);
  b->onClick.Invoke();
  Settle();
  EXPECT_EQ(gm->curGuideId, 20003);
  EXPECT_EQ(Panel()->mCtrl->point_obj->GetTransform().localScale.x, 1);
  EXPECT_EQ(Panel()->mCtrl->finger_txt->Owner()->GetTransform().localScale.x, 1);
  EXPECT_EQ(Panel()->rotatevalue, GuidePanel::kRotate);
}

TEST_F(GuideFlow, StartAfterSplashFollowsTheServerRecord) {
  struct Case {
    bool guided;
    int startId;
    bool runs;
    int step;
  } cases[] = {{true, 30002, false, 0}, {false, 0, true, 10001}, {false, 30002, true, 30002}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.guided) + "/" + std::to_string(c.startId));
    gm->guideStartId = -1;
    gm->isGuiding = false;
    reports.clear();
    Login(c.guided, c.startId);
    EventManager::OnUIClose.BroadcastMessage(std::string("NetErrorPanel"));  // any other panel: nothing
    EXPECT_FALSE(gm->isGuiding);
    CloseSplash();
    EXPECT_EQ(gm->isGuiding, c.runs);
    if (c.runs) EXPECT_EQ(gm->curGuideId, c.step);
    EXPECT_EQ(Has("user_guide_start"), c.startId == 0 && !c.guided);
  }
}

TEST_F(GuideFlow, FirstStepOpensThePanelAndRecordsHistoryNewestFirst) {
  gm->DoGuide(10001);
  Settle();
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Has("user_guide {\"guide_id\":10001,\"guide_state\":0}"));
  gm->ContinueGuide();  // 20002 has no panel: at once
  EXPECT_EQ(gm->curGuideId, 20002);
  gm->DoGuide(10001);  // reached before
  EXPECT_TRUE(Has("user_guide {\"guide_id\":10001,\"guide_state\":1}"));
  EXPECT_EQ(eng::Prefs::Shared().GetString(GuideManager::kHistoryKey), "10001_20002_10001");
  EXPECT_EQ(records, (std::vector<int>{10001, 20002, 10001}));
  EXPECT_EQ(Panel(), gm->Panel());  // one panel for the whole tutorial
}

TEST_F(GuideFlow, UnknownStepKeepsTheCurrentOne) {
  gm->DoGuide(20002);
  gm->DoGuide(424242);
  EXPECT_EQ(gm->curGuideId, 20002);
  EXPECT_EQ(records.size(), 1u);
}

TEST_F(GuideFlow, TargetButtonKeepsItsActionAndAdvancesOnce) {
  eng::Button* btn = MakeButton("orderbg_btn", {0, 300}, {300, 100});
  int own = 0;
  btn->onClick.AddListener([&] { ++own; });
  gm->RegGuideInfo(20002, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  gm->DoGuide(20002);
  gm->AddClick();  // as on resume of the application: still bound once
  Settle();
  btn->onClick.Invoke();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(gm->curGuideId, 20003);  // one step, not two
}

TEST_F(GuideFlow, WaitingStepIgnoresItsButton) {
  eng::Button* btn = MakeButton("order_btn", {0, 300}, {120, 120});
  gm->RegGuideInfo(20003, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  gm->DoGuide(20003);
  Settle();
  btn->onClick.Invoke();
  gm->NextGuide();  // the continue button too
  EXPECT_EQ(gm->curGuideId, 20003);
  EXPECT_TRUE(gm->isGuiding);
  gm->DoGuide(30002);  // game code moves it on
  EXPECT_EQ(gm->curGuideId, 30002);
}

TEST_F(GuideFlow, StepWithoutCaptionShowsContinueAndNoHand) {
  gm->DoGuide(10001);
  Settle();
  GuidePanel* p = Panel();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->mCtrl->next_btn->Owner()->ActiveSelf());
  EXPECT_TRUE(p->mCtrl->nextTxt_btn->ActiveSelf());
  EXPECT_FALSE(p->mCtrl->point_obj->ActiveSelf());
  EXPECT_TRUE(p->mCtrl->bg_obj->ActiveSelf());

  eng::Button* btn = MakeButton("orderbg_btn", {0, 300}, {300, 100});
  gm->RegGuideInfo(20002, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  driver.Step(1);                        // laid out, as a registered control on screen is
  p->mCtrl->next_btn->onClick.Invoke();  // continue: to 20002, which has a caption
  Settle();
  EXPECT_EQ(gm->curGuideId, 20002);
  EXPECT_FALSE(p->mCtrl->next_btn->Owner()->ActiveSelf());
  EXPECT_FALSE(p->mCtrl->nextTxt_btn->ActiveSelf());
  EXPECT_TRUE(p->mCtrl->point_obj->ActiveSelf());
  EXPECT_EQ(p->mCtrl->finger_txt->GetText(), "点击查看");
  // The hand points at the target's centre.
  eng::Point2 c[4];
  eng::RectOf(btn->Owner())->GetWorldCorners(c);
  auto hand = p->mCtrl->point_obj->GetTransform().position();
  EXPECT_NEAR(hand.x, (c[0].x + c[2].x) / 2, 0.5f);
  EXPECT_NEAR(hand.y, (c[0].y + c[2].y) / 2, 0.5f);
}

TEST_F(GuideFlow, StepWhosePanelNeverOpensLeavesTheTutorialWaiting) {
  eng::Button* btn = MakeButton("order_btn", {0, 300}, {120, 120});
  gm->RegGuideInfo(20003, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  gm->DoGuide(20003);
  Settle();
  GuidePanel* p = Panel();
  ASSERT_NE(p, nullptr);
  gm->ContinueGuide();  // 20004 needs OrderDetailPanel, which never opens
  driver.RunFor(3.0);
  EXPECT_EQ(gm->curGuideId, 20003);
  EXPECT_TRUE(gm->isGuiding);
  EXPECT_EQ(p->mCtrl->mask->target.Get(), p->mCtrl->reset.Get());
  EXPECT_FALSE(p->mCtrl->point_obj->ActiveSelf());
  EXPECT_NE(Panel(), nullptr);
}

TEST_F(GuideFlow, SkipAppearsAfterFiveSecondsAndEndsTheTutorial) {
  eng::Button* btn = MakeButton("plant_btn", {0, 0}, {200, 100});
  gm->RegGuideInfo(30002, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  gm->DoGuide(30002);
  Settle();
  GuidePanel* p = Panel();
  ASSERT_NE(p, nullptr);
  driver.RunFor(4.5);
  EXPECT_FALSE(p->mCtrl->skip_btn->Owner()->ActiveSelf());
  driver.RunFor(1.0);
  ASSERT_TRUE(p->mCtrl->skip_btn->Owner()->ActiveSelf());
  int own = 0;
  btn->onClick.AddListener([&] { ++own; });
  p->mCtrl->skip_btn->onClick.Invoke();
  Settle();
  EXPECT_FALSE(gm->isGuiding);
  EXPECT_EQ(records.back(), -1);
  EXPECT_TRUE(Has("user_guide_end"));
  EXPECT_EQ(Panel(), nullptr);
  btn->onClick.Invoke();  // the advance listener is gone, the button's own action stays
  EXPECT_EQ(own, 1);
  EXPECT_FALSE(gm->isGuiding);
}

TEST_F(GuideFlow, RestartResumesAtTheRecordedStep) {
  gm->DoGuide(10001);
  gm->ContinueGuide();
  gm->DoGuide(20004);  // runs with resume point 20002
  Settle();
  ASSERT_FALSE(records.empty());
  const int resume = records.back();
  EXPECT_EQ(resume, 20002);

  // A new run: a fresh manager, the server answers with the last recorded point.
  GuideManager::DestroyInstance();
  UIManager::ResetForTests();
  driver.Step(2);
  gm = GuideManager::Instance();
  LoadTable({GuideRow(10001, 20002), GuideRow(20002, 20003, "点击查看"), GuideRow(20003, 0)});
  Login(false, resume);
  CloseSplash();
  EXPECT_TRUE(gm->isGuiding);
  EXPECT_EQ(gm->curGuideId, 20002);
}

TEST(GuideBubble, OffsetScalesWithThePanelHeight) {
  struct Case {
    float h;
    int dev;
    float want;
  } cases[] = {{1624, 300, 300}, {812, 300, 150}, {3248, 300, 150}, {1624, -300, -300}, {3248, -300, -150}};
  for (auto c : cases) EXPECT_FLOAT_EQ(GuidePanel::BubbleOffset(c.h, c.dev), c.want) << c.h << " " << c.dev;
}

TEST_F(GuideFlow, BubbleMovesByTheScaledOffsetAndResetsBetweenSteps) {
  auto rows = std::vector<New_guide_Info>{GuideRow(10001, 20002)};
  rows[0].guide_bg_deviation = 300;
  LoadTable({});
  gm->GuideDict.clear();
  LoadTable(rows);
  ui->PanelHeight = 812;
  gm->DoGuide(10001);
  Settle();
  GuidePanel* p = Panel();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->mCtrl->bg_obj->GetTransform().localPosition.y, 150);
  p->Reset();
  EXPECT_FLOAT_EQ(p->mCtrl->bg_obj->GetTransform().localPosition.y, GuidePanel::kOriginY);
}

}  // namespace
