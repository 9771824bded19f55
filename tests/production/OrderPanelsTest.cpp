// The order panels in the running game: the detail rows, the completion reward and the coin
// shortage, from the records they are opened with.
#include "GameWorld.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/EventManager.h"
#include "game/panels/production/CoinNotEnoughPanel.h"
#include "game/panels/production/OrderCompletePanel.h"
#include "game/panels/production/OrderDetailPanel.h"

namespace {

using hstest::GameWorld;

// Each test opens a panel with a record it builds itself, so what is shown does not depend on the
// player's current order.
class OrderPanels : public hstest::WorldTest {
 protected:
  // Each pair is an item id and the count held so far. The count needed is not in the record; the
  // panel takes it from the order table by level, so the level and the ids must fit together.
  static OrderListResponse Order(int level, int reward, std::vector<std::pair<int, int>> rows) {
    OrderListResponse r;
    r.order_level = level;
    r.reward = reward;
    for (auto [id, count] : rows) r.list.push_back({id, count, false});
    return r;
  }
  // A panel that never appears is recorded as a failure but still returned as null, so callers
  // assert on the result before using it.
  OrderDetailPanel* OpenDetail(const OrderListResponse& data) {
    UIManager::Instance()->OpenUI<OrderDetailPanel>(std::make_shared<OrderDetailParamter>(data));
    auto* p = w.WaitPanel<OrderDetailPanel>();
    EXPECT_NE(p, nullptr);
    return p;
  }
  // The picture sits on the same object as the button, and its address tells the finished look
  // from the unfinished one.
  static std::string ButtonPicture(SubOrderObj* row) {
    return row->order_btn->Owner()->GetComponent<eng::Image>()->SpriteAddress();
  }
};

TEST_F(OrderPanels, DetailRowsShowEachRequirementAndWhetherItIsMet) {
  // Level 4 asks for 20004_2|20002_2 (the server's order table).
  OrderDetailPanel* panel = OpenDetail(Order(4, 10000, {{20004, 2}, {20002, 1}}));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mCtrl->title_txt->GetText(), "订单等级：4");
  // Rewards come in ten-thousandths of a yuan: 10000 shows as 1元 and 3000 as 0.3元.
  EXPECT_EQ(panel->mCtrl->reward_txt->GetText(), "1元");
  // The panel has four row slots whatever the order asks for, so the unused ones can be checked by
  // index below.
  ASSERT_EQ(panel->mCtrl->objList.size(), 4u);
  SubOrderObj* met = panel->mCtrl->objList[0].Get();
  SubOrderObj* open = panel->mCtrl->objList[1].Get();
  EXPECT_EQ(met->name_txt->GetText(), "番茄X2");
  EXPECT_FLOAT_EQ(met->progress_sldr->Value(), 1.f);
  EXPECT_EQ(met->btn_txt->GetText(), "已完成");
  EXPECT_EQ(ButtonPicture(met), "SquareBg/btn_jianbianhuang.png");
  // The X2 is the count needed from the table, not the count held: this row holds 1 of 2, so the
  // bar stands at 0.5.
  EXPECT_EQ(open->name_txt->GetText(), "玉米X2");
  EXPECT_FLOAT_EQ(open->progress_sldr->Value(), 0.5f);
  EXPECT_EQ(open->btn_txt->GetText(), "未完成");
  EXPECT_EQ(ButtonPicture(open), "SquareBg/btn_lan.png");
  EXPECT_TRUE(met->Owner()->ActiveSelf());
  EXPECT_TRUE(open->Owner()->ActiveSelf());
  // Slots beyond the requirements keep their laid-out (hidden) state.
  EXPECT_FALSE(panel->mCtrl->objList[2]->Owner()->ActiveSelf());
  EXPECT_FALSE(panel->mCtrl->objList[3]->Owner()->ActiveSelf());
  // Icons show once their pictures are in.
  ASSERT_TRUE(w.RunUntil([&] { return met->icon_img->Owner()->ActiveSelf() && met->icon_img->Sprite(); }));
  // The picture and the tap wait for the panel to count as shown, not merely to exist.
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<OrderDetailPanel>(); }));
  w.Screenshot("OrderDetailPanel");
  ASSERT_TRUE(w.Tap(panel->mCtrl->close_btn));
  EXPECT_TRUE(w.WaitClosed("OrderDetailPanel"));
}

TEST_F(OrderPanels, MoreThanRequiredIsDoneAndASingleTargetIsOneRow) {
  // Level 1 asks for "20001_2", without "|".
  OrderDetailPanel* panel = OpenDetail(Order(1, 3000, {{20001, 5}}));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mCtrl->reward_txt->GetText(), "0.3元");
  SubOrderObj* row = panel->mCtrl->objList[0].Get();
  // The name still shows the 2 that are needed although 5 are held.
  EXPECT_EQ(row->name_txt->GetText(), "小麦X2");
  EXPECT_EQ(row->btn_txt->GetText(), "已完成");
  EXPECT_FLOAT_EQ(row->progress_sldr->Value(), 1.f);  // 5 of 2: the bar stays full
  EXPECT_FALSE(panel->mCtrl->objList[1]->Owner()->ActiveSelf());
}

TEST_F(OrderPanels, ARowWithoutATargetInTheTableIsLeftAlone) {
  // The table's level 1 names one target; a second row from the server has no count to show.
  OrderDetailPanel* panel = OpenDetail(Order(1, 3000, {{20001, 1}, {20002, 1}}));
  ASSERT_NE(panel, nullptr);
  // The first row holds 1 of 2 and is drawn as usual, so the extra row does not disturb it.
  EXPECT_EQ(panel->mCtrl->objList[0]->btn_txt->GetText(), "未完成");
  EXPECT_FALSE(panel->mCtrl->objList[1]->Owner()->ActiveSelf());
}

// The frame fits the rows the order has: the tip box keeps the same gap under the last row, and
// four rows (all the panel has) fill the frame's full height.
TEST_F(OrderPanels, DetailFrameGrowsWithTheRowsShown) {
  struct Case {
    int level;  // the server's order table: 1 → one target, 4 → two, 10 → three
    std::vector<std::pair<int, int>> rows;
    size_t shown;
    // Frame height in design units. Each further row adds 166, which is a row of 150 and the gap
    // of 16: 562, 728, 894, 1060.
    float height;
  };
  const Case cases[] = {
      {1, {{20001, 0}}, 1, 562},
      {4, {{20004, 0}, {20002, 0}}, 2, 728},
      {10, {{30002, 0}, {20004, 0}, {20005, 0}}, 3, 894},
      {10, {{30002, 0}, {20004, 0}, {20005, 0}}, 4, 1060},  // a fourth row shown by hand
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.shown) + " rows");
    OrderDetailPanel* panel = OpenDetail(Order(c.level, 1000, c.rows));
    ASSERT_NE(panel, nullptr);
    // Runs only for the last case, which has three rows but expects four: it switches on slot 3.
    // In the other cases the two numbers are equal.
    for (size_t i = c.rows.size(); i < c.shown; ++i) panel->mCtrl->objList[i]->Owner()->SetActive(true);
    ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<OrderDetailPanel>(); }));
    // Gives the layout time to resize the frame after the rows changed, before anything is
    // measured.
    w.RunFrames(2);
    // Counts the visible slots, so a row too many fails here before its effect on the height does.
    size_t active = 0;
    for (const auto& row : panel->mCtrl->objList) active += row->Owner()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, c.shown);
    EXPECT_FLOAT_EQ(eng::RectOf(panel->mCtrl->root.Get())->Height(), c.height);

    // These rectangles are in screen pixels, while the height above was in design units.
    const SDL_FRect frame = eng::ScreenRectOf(eng::RectOf(panel->mCtrl->root.Get()));
    const SDL_FRect last = eng::ScreenRectOf(eng::RectOf(panel->mCtrl->objList[c.shown - 1]->Owner()));
    const SDL_FRect tip = eng::ScreenRectOf(eng::RectOf(panel->mCtrl->bottom.Get()));
    // The frame is 660 units wide, so a frame drawn 330 pixels wide would give 0.5. Dividing by
    // this lets the gaps below be compared in design units on any screen size.
    const float scale = frame.w / 660;  // screen pixels per design unit
    // The gap is measured from the last visible row, so it stays at 42 only if the box moves down
    // as rows are added.
    EXPECT_NEAR((tip.y - (last.y + last.h)) / scale, 42, 0.5) << "gap above the tip box";
    EXPECT_NEAR((frame.y + frame.h - (tip.y + tip.h)) / scale, 40, 0.5) << "tip box to the frame's edge";
    // Rows stack in order, each inside the frame.
    for (size_t i = 0; i + 1 < c.shown; ++i) {
      const SDL_FRect a = eng::ScreenRectOf(eng::RectOf(panel->mCtrl->objList[i]->Owner()));
      const SDL_FRect b = eng::ScreenRectOf(eng::RectOf(panel->mCtrl->objList[i + 1]->Owner()));
      EXPECT_NEAR((b.y - (a.y + a.h)) / scale, 16, 0.5) << "rows " << i + 1 << " and " << i + 2;
      // Compares the middles of row and frame in pixels, hence the tolerance of a whole pixel.
      EXPECT_NEAR(a.x + a.w / 2, frame.x + frame.w / 2, 1) << "row " << i + 1 << " centred";
    }
    // The panel has to be gone before the next case, so that the next one opens with its own order
    // and without the slot switched on by hand.
    UIManager::Instance()->CloseUI(OrderDetailPanel::kPanelName);
    ASSERT_TRUE(w.WaitClosed(OrderDetailPanel::kPanelName));
  }
}

TEST_F(OrderPanels, CompletionShowsTheRewardAndEitherButtonAsksForTheNextOrder) {
  int orderAnswers = 0;
  // Counts the order lists that reach the client. An answer arriving after a button is tapped is
  // the proof that the button asked.
  Delegate<OrderListResponse> counter([&](const OrderListResponse&) { ++orderAnswers; });
  EventManager::RegSprotoEvent<OrderListResponse>(counter);
  // The count is taken beforehand and compared as a difference, because earlier calls may already
  // be in it.
  const int passes = w.CallCount("pass");
  UIManager::Instance()->OpenUI<OrderCompletePanel>(std::make_shared<OrderCompleteParameter>(3000));
  auto* panel = w.WaitPanel<OrderCompletePanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mCtrl->reward_txt->GetText(), "0.3元");
  // The level comes from the game's current state; the parameter the panel was opened with carries
  // only the reward.
  EXPECT_EQ(panel->mCtrl->des_txt->GetText(),
            "恭喜您获得" + std::to_string(GameManager::Instance()->OrderLevel) + "级订单奖励");
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<OrderCompletePanel>(); }));
  w.Screenshot("OrderCompletePanel");
  ASSERT_TRUE(w.Tap(panel->mCtrl->close_btn));
  EXPECT_TRUE(w.WaitClosed("OrderCompletePanel"));
  EXPECT_TRUE(w.RunUntil([&] { return orderAnswers == 1; }, 10));
  EXPECT_TRUE(w.RunUntil([&] { return w.CallCount("pass") == passes + 1; }, 5));  // the SDK hears of the order

  // The cash button also asks, and opens cash-out (which this build may not have: it fails cleanly).
  UIManager::Instance()->OpenUI<OrderCompletePanel>(std::make_shared<OrderCompleteParameter>(10000));
  panel = w.WaitPanel<OrderCompletePanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mCtrl->reward_txt->GetText(), "1元");
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<OrderCompletePanel>(); }));
  ASSERT_TRUE(w.Tap(panel->mCtrl->cash_btn));
  EXPECT_TRUE(w.WaitClosed("OrderCompletePanel"));
  // The counter was not reset, so the second button's answer brings it to 2.
  EXPECT_TRUE(w.RunUntil([&] { return orderAnswers == 2; }, 10));
  // Gives the cash-out panel time to open or fail before the gate is checked.
  w.RunFrames(30);
  EXPECT_TRUE(UIManager::Instance()->loadComplete) << "the open gate must reopen";
  EventManager::UnRegSprotoEvent<OrderListResponse>(counter);
}

TEST_F(OrderPanels, CoinShortageShowsTheGapAndBuysOnlyAfterAWatchedVideo) {
  // The balance is changed only on the client, to make the gap predictable: 12000 - 5000 = 7000.
  const int saved = GameManager::Instance()->UserData->copper_coin;
  GameManager::Instance()->UserData->copper_coin = 5000;
  int bought = 0;
  auto param = std::make_shared<CoinNotEnoughParameter>();
  param->value = 12000;
  param->advId = 18;
  // Stands for the purchase. The panel should call it once the video has been watched, and the
  // count shows whether it did so too early or twice.
  param->callBack = [&] { ++bought; };
  UIManager::Instance()->OpenUI<CoinNotEnoughPanel>(param);
  auto* panel = w.WaitPanel<CoinNotEnoughPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mCtrl->gap_txt->GetText(), "还差7000");
  EXPECT_EQ(panel->mCtrl->des_txt->GetText(), "消耗12000<sprite=1>立即升级");
  // The texts have been read by now, so the real balance goes back before the taps and the videos.
  GameManager::Instance()->UserData->copper_coin = saved;
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<CoinNotEnoughPanel>(); }));

  // The failing advert comes first, on the same panel: no purchase, and the panel must stay open
  // so that the button can be tried again.
  w.StandIn("ad.fill", "fail");
  ASSERT_TRUE(w.Tap(panel->mCtrl->confirm_btn));
  ASSERT_TRUE(w.RunUntil([&] { return w.TipShown("加载广告失败"); }, 10));
  EXPECT_EQ(bought, 0);
  EXPECT_NE(UIManager::Instance()->GetUI<CoinNotEnoughPanel>(), nullptr);

  w.StandIn("ad.fill", "success");
  ASSERT_TRUE(w.Tap(panel->mCtrl->confirm_btn));
  EXPECT_TRUE(w.WaitClosed("CoinNotEnoughPanel", 15));
  // Exactly one purchase over both taps, so the failed attempt has left nothing behind that fires
  // later.
  EXPECT_EQ(bought, 1);
}

}  // namespace
