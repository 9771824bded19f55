// The first rounds of a new player: sow every free plot, speed up, harvest, hand in orders, unlock a
// plot and a crop, night.
#include "PlayerBot.h"

namespace {

using namespace bot;

TEST_F(PlayerBot, PlaysTheFirstRounds) {
  if (HS_WHITE_PACK) GTEST_SKIP() << "the plain edition has no orders, videos or tutorial to play";
  ReachGameAndSkipTutorial();
  if (HasFatalFailure()) return;

  // 3. Every free plot gets a crop through the crop list, the ones the first orders ask for first
  // (wheat, corn, carrot, ...).
  const json start = Stored();
  const std::set<int> unlockedCrops = Crops(start);
  ASSERT_GE(unlockedCrops.size(), 3u);
  std::vector<int> free;
  for (int p = 0; p < kPlots; ++p)
    if (PlotUnlocked(start, p) && PlotItem(start, p) == 0) free.push_back(p);
  ASSERT_FALSE(free.empty());
  auto crop = unlockedCrops.begin();
  std::map<int, int> sown;  // plot -> crop
  for (int p : free) {
    Sow(p, *crop, p == free.front() ? "plant_panel" : "");
    if (HasFatalFailure()) return;
    sown[p] = *crop;
    if (++crop == unlockedCrops.end()) crop = unlockedCrops.begin();
    ExpectScreenMatchesServer("sown plot " + std::to_string(p));
  }
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->EventState() == EEventType::DAY; }, 30, 0.5));
  Shot("sown_day");

  // 4. Speed up: the speed-up bubble of the last growing plot opens the offer; the video is
  // watched and every growing crop is ripe at once.
  const int last = free.back();
  ASSERT_TRUE(RunUntil([&] { return BubbleShown(last) && Caption(last) == "加速"; }, 10)) << "no speed-up bubble";
  ASSERT_TRUE(Tap(Bubble(last)));
  auto* speed = WaitShown<PlantAcceleratePanel>();
  ASSERT_NE(speed, nullptr) << "no speed-up offer";
  EXPECT_EQ(speed->cropid, sown[last]);
  ASSERT_TRUE(RunUntil([&] { return speed->mCtrl->tips_txt->GetText().rfind("今日剩余", 0) == 0; }, 10));
  const int speedUpsLeft = GameManager::Instance()->UserData->land_speed_up;
  ASSERT_GT(speedUpsLeft, 0);
  EXPECT_EQ(speed->mCtrl->tips_txt->GetText(), "今日剩余" + std::to_string(speedUpsLeft) + "次");
  Shot("speed_up_offer");
  const int64_t goldenBefore = Stored()["golden"];
  ASSERT_TRUE(Tap(speed->mCtrl->confirm_btn));
  ASSERT_TRUE(WaitClosed<PlantAcceleratePanel>()) << "the speed-up offer stayed open";
  ASSERT_TRUE(RunUntil(
      [&] {
        const json s = Stored();
        const int64_t now = ServerNowMs();
        for (auto [p, c] : sown)
          if (PlotItem(s, p) != c || Plot(s, p).value("end_ms", now + 1) > now) return false;
        return true;
      },
      10))
      << "the speed-up left crops growing";
  EXPECT_GE(Stored()["golden"].get<int64_t>(), goldenBefore);
  ASSERT_TRUE(RunUntil([&] { return GameManager::Instance()->UserData->land_speed_up == speedUpsLeft - 1; }, 10))
      << "the day's speed-ups were not counted";
  ExpectScreenMatchesServer("sped up");
  Shot("ripe");

  // 5. Harvest every plot by its bubble; orders whose crops are in hand are handed in.
  for (auto [p, c] : sown) {
    Harvest(p);
    if (HasFatalFailure()) return;
    ExpectScreenMatchesServer("harvested plot " + std::to_string(p));
  }
  Shot("harvested");
  EXPECT_GE(handedIn, 1) << "no order handed in";

  // 6. The order strip opens the order in detail: level, reward and every requirement's progress.
  {
    ASSERT_TRUE(Tap(Panel()->mCtrl->order_btn));
    auto* detail = WaitShown<OrderDetailPanel>();
    ASSERT_NE(detail, nullptr) << "no order detail";
    const json s = Stored();
    const int level = s["order_level"];
    EXPECT_EQ(detail->mCtrl->title_txt->GetText(), "订单等级：" + std::to_string(level));
    size_t row = 0;
    for (const auto& [item, n] : orders.need.at(level)) {
      ASSERT_LT(row, detail->mCtrl->objList.size());
      SubOrderObj* r = detail->mCtrl->objList[row++].Get();
      EXPECT_FLOAT_EQ(r->progress_sldr->Value(), std::min(1.f, float(Held(s, item)) / float(n))) << item;
      EXPECT_EQ(r->btn_txt->GetText(), Held(s, item) >= n ? "已完成" : "未完成") << item;
    }
    Shot("order_detail");
    ASSERT_TRUE(Tap(detail->mCtrl->close_btn));
    ASSERT_TRUE(WaitClosed<OrderDetailPanel>());
  }

  // 7. What the next order still lacks is sown again (on the plot itself, tapped in the world), the
  // bot waits for it to grow (the server's clock jumps, the client's follows in one-second frames),
  // harvests it and hands the order in.
  {
    const json s = Stored();
    const int level = s["order_level"];
    std::vector<int> lacking;
    for (const auto& [item, n] : orders.need.at(level))
      if (Held(s, item) < n && unlockedCrops.count(item)) lacking.push_back(item);
    ASSERT_FALSE(lacking.empty()) << "order " << level << " needs nothing that grows here";
    std::map<int, int> second;
    for (size_t i = 0; i < lacking.size() && i < free.size(); ++i) {
      // From the second free plot on: empty plots after the first show no sow bubble, so the bot
      // taps the plot itself in the world.
      const int p = free[(i + 1) % free.size()];
      Sow(p, lacking[i]);
      if (HasFatalFailure()) return;
      second[p] = lacking[i];
    }
    ExpectScreenMatchesServer("sown again");
    int64_t growMs = 0;
    const json grown = Stored();
    for (auto [p, c] : second) growMs = std::max(growMs, Plot(grown, p)["end_ms"].get<int64_t>() - ServerNowMs());
    const int wait = static_cast<int>(growMs / 1000) + 2;
    Server().AdvanceClock(wait);
    Frames(wait + 1, 1.0);
    for (auto [p, c] : second)
      ASSERT_TRUE(RunUntil([&] { return BubbleShown(p) && Caption(p) == "收获"; }, 15)) << "plot " << p << " not ripe";
    ExpectScreenMatchesServer("grown");
    const int handedBefore = handedIn;
    for (auto [p, c] : second) {
      Harvest(p);
      if (HasFatalFailure()) return;
    }
    EXPECT_GT(handedIn, handedBefore) << "order " << level << " was not handed in";
    ExpectScreenMatchesServer("second harvest");
    Shot("second_harvest");
  }

  // 8. The locked fourth plot: its signboard opens the unlock offer, the video is watched, the plot
  // opens and offers sowing.
  int unlocked = -1;
  for (int p = 0; p < kPlots && unlocked < 0; ++p)
    if (!PlotUnlocked(Stored(), p)) unlocked = p;
  ASSERT_GE(unlocked, 0) << "every plot is open already";
  {
    // The signboard picture is what the player sees and taps (the bubble behind it has no picture).
    ASSERT_TRUE(Tap(Panel()->mCtrl->plantImgList[unlocked]->Owner()));
    auto* offer = WaitShown<UnlockPlantPanel>();
    ASSERT_NE(offer, nullptr) << "no plot unlock offer";
    Shot("unlock_plot");
    ASSERT_TRUE(Tap(offer->mCtrl->confirm_btn));
    ASSERT_TRUE(WaitClosed<UnlockPlantPanel>());
    ASSERT_TRUE(RunUntil([&] { return PlotUnlocked(Stored(), unlocked); }, 10))
        << "plot " << unlocked << " not unlocked";
    ExpectScreenMatchesServer("plot unlocked");
  }

  // 9. A locked crop from the crop list of the new plot: the price is more coins than the player
  // has, so the shortage offer's video buys it; the bot then plants it there.
  {
    const std::set<int> before = Crops(Stored());
    PlantPanel* list = OpenCropList(unlocked);
    ASSERT_NE(list, nullptr) << "no crop list for the new plot";
    int locked = 0;
    for (int p = 1; p <= list->CropCount() && !locked; ++p)
      if (!before.count(20000 + p)) locked = 20000 + p;
    ASSERT_NE(locked, 0) << "every crop is unlocked";
    EXPECT_TRUE(list->cropLockList[locked]);
    SubPlantObj* cell = CellOnScreen(list, locked - 20000);
    ASSERT_NE(cell, nullptr) << "no cell for crop " << locked;
    EXPECT_TRUE(cell->lock_obj->ActiveInHierarchy()) << "a locked crop without its lock";
    ASSERT_TRUE(Tap(cell->lock_btn));
    auto* buy = WaitShown<PlantListUnlockPanel>();
    ASSERT_NE(buy, nullptr) << "no crop purchase";
    const int price = static_cast<int>(before.size()) * 10000 - 40000;
    EXPECT_EQ(buy->parameter.id, locked);
    EXPECT_EQ(buy->mCtrl->buy_txt->GetText(), std::to_string(price) + "解锁");
    Shot("plant_list_unlock");
    // The shortage is reckoned from the balance the client holds when the offer opens. A customer's
    // payment can be stored at the server and still be on its way to the client, so the bot first
    // waits for the two to agree and brackets the balance the offer saw by the one before the tap
    // and the one after the offer showed (equal unless a payment landed in between).
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance()->UserData->copper_coin == Stored()["copper_coin"]; }, 15))
        << "the client's coins never matched the server's";
    const int64_t coins = GameManager::Instance()->UserData->copper_coin;
    ASSERT_TRUE(Tap(buy->mCtrl->buy_btn));
    if (coins < price) {
      auto* shortage = WaitShown<CoinNotEnoughPanel>();
      ASSERT_NE(shortage, nullptr) << "no coin shortage offer";
      const int64_t coinsAfter = GameManager::Instance()->UserData->copper_coin;
      const std::string gap = shortage->mCtrl->gap_txt->GetText();
      if (coinsAfter == coins) {
        EXPECT_EQ(gap, "还差" + std::to_string(price - coins));
      } else {
        ASSERT_EQ(gap.rfind("还差", 0), 0u) << gap;
        const int64_t shown = std::stoll(gap.substr(std::string("还差").size()));
        EXPECT_GE(shown, price - std::max(coins, coinsAfter)) << gap;
        EXPECT_LE(shown, price - std::min(coins, coinsAfter)) << gap;
      }
      Shot("coin_not_enough");
      ASSERT_TRUE(Tap(shortage->mCtrl->confirm_btn));
      ASSERT_TRUE(WaitClosed<CoinNotEnoughPanel>());
    }
    ASSERT_TRUE(RunUntil([&] { return Crops(Stored()).count(locked) == 1; }, 15)) << "crop " << locked << " not bought";
    // Customers may pay coins meanwhile: the video's purchase took none, the coin purchase the price.
    if (coins < price)
      EXPECT_GE(Stored()["copper_coin"].get<int64_t>(), coins);
    else
      EXPECT_LT(Stored()["copper_coin"].get<int64_t>(), coins);
    // The open crop list takes the new lock state; the bought crop is planted from it.
    ASSERT_TRUE(RunUntil([&] { return !list->cropLockList[locked]; }, 10)) << "the list kept the crop locked";
    cell = CellOnScreen(list, locked - 20000);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->lock_obj->ActiveInHierarchy());
    ASSERT_TRUE(Tap(cell->plant_btn));
    ASSERT_TRUE(WaitClosed<PlantPanel>());
    ASSERT_TRUE(RunUntil([&] { return PlotItem(Stored(), unlocked) == locked; }, 10))
        << "the bought crop was not planted";
    ExpectScreenMatchesServer("bought crop planted");
    Shot("bought_crop_planted");
  }

  // 10. Night falls after 90 s of game time; the screen still matches the server.
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->EventState() == EEventType::NIGHT; }, 30, 0.5))
      << "night never fell";
  Frames(60);
  Shot("night");
  ExpectScreenMatchesServer("night");
  std::cout << "[bot] " << handedIn << " orders handed in, order level " << Stored()["order_level"] << "\n";
}

}  // namespace
