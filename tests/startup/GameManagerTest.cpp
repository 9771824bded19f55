// Game manager state kept between frames: cool-downs, warehouse counts, the offline reward guards,
// the heartbeat interval and the resume rules, on a headless engine with a test clock.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"
#include "game/core/EventManager.h"
#include "game/core/GameHooks.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"

namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::DestroyInstance();
    gm = GameManager::Instance();
    GameHooks::IsGuiding = nullptr;
  }
  void TearDown() override {
    GameHooks::IsGuiding = nullptr;
    EventManager::ClearAllEvent();
    GameManager::DestroyInstance();
  }
  void Tick(double seconds) {
    driver.GetClock().SetStep(seconds);
    driver.Step(1);
    gm->Tick();
  }
  eng::TestDriver driver;
  GameManager* gm = nullptr;
};

TEST_F(GameManagerTest, CoolDownLastsUntilTheLastEntryOfItsSceneRunsOut) {
  gm->advCountDown.push_back({"scene_a", 1.0f});
  gm->advCountDown.push_back({"scene_b", 0.5f});
  gm->advCountDown.push_back({"scene_a", 2.0f});
  EXPECT_FALSE(gm->isCoolDown("scene_a"));
  EXPECT_EQ(gm->RemainCD("scene_a"), "剩余CD == 1");
  EXPECT_EQ(gm->RemainCD("missing"), "id不存在");
  EXPECT_TRUE(gm->isCoolDown("missing"));
  Tick(0.6);  // scene_b runs out; the entry after it is still counted down
  EXPECT_TRUE(gm->isCoolDown("scene_b"));
  ASSERT_EQ(gm->advCountDown.size(), 2u);
  EXPECT_NEAR(gm->advCountDown[1].cd, 1.4f, 1e-4);
  Tick(0.5);
  EXPECT_FALSE(gm->isCoolDown("scene_a"));  // the second entry still runs
  Tick(1.0);
  EXPECT_TRUE(gm->isCoolDown("scene_a"));
  EXPECT_TRUE(gm->advCountDown.empty());
}

TEST_F(GameManagerTest, ItemChangeSetsTheCountAndDropsEmptyEntries) {
  auto store = std::make_shared<StoreListResponse>();
  store->list = {{20001, 5, 0, ""}, {7, 3, 0, ""}, {20002, 0, 0, ""}, {7, 2, 0, ""}};
  gm->StoreList = store;
  int updates = 0;
  struct Counter {
    int* n;
    void On() { ++*n; }
  } counter{&updates};
  EventManager::OnUpdateItem.AddEventListener(&counter, &Counter::On);
  gm->AddEventListener();
  EventManager::OnItemChange.BroadcastMessage(7, 0);
  ASSERT_EQ(gm->StoreList->list.size(), 1u);  // both 7s and the unrelated empty 20002 are gone
  EXPECT_EQ(gm->StoreList->list[0].item_id, 20001);
  EXPECT_EQ(gm->GetItemNumByID(20001), 5);
  EXPECT_EQ(gm->GetItemNumByID(7), 0);
  EXPECT_EQ(updates, 1);
}

TEST_F(GameManagerTest, RecordsFromTheBusReplaceTheKeptOnes) {
  gm->AddEventListener();
  UserDataResponse user;
  user.copper_coin = 1234;
  EventManager::SprotoBroadcastMessage<UserDataResponse>(user);
  EXPECT_EQ(gm->UserData->copper_coin, 1234);
  StoreListResponse store;
  store.list = {{20003, 9, 0, ""}};
  EventManager::SprotoBroadcastMessage<StoreListResponse>(store);
  EXPECT_EQ(gm->GetItemNumByID(20003), 9);
}

TEST_F(GameManagerTest, OfflineRewardIsOfferedOnlyAfterTimeAwayAndOutsideTheTutorial) {
  // The offer comes through the bus, as the server's answer does. This build registers no reward
  // panel, so an offer shows as the manager's complaint about that name.
  gm->AddEventListener();
  struct Case {
    int duration;
    bool guiding;
    bool offered;
  } cases[] = {{600, false, true}, {0, false, false}, {-5, false, false}, {600, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "duration " << c.duration << ", guiding " << c.guiding);
    eng::LogCapture log;
    GameHooks::IsGuiding = [guiding = c.guiding] { return guiding; };
    OfflineRewardResponse answer;
    answer.logout_duration = c.duration;
    answer.copper_coin = 50;
    EventManager::SprotoBroadcastMessage<OfflineRewardResponse>(answer);
    EXPECT_EQ(log.Contains("\"OfflineRewardPanel\""), c.offered);
    EXPECT_EQ(log.Contains("off_line_time"), c.offered);
  }
}

TEST_F(GameManagerTest, HeartbeatCountsFrameTimeOnly) {
  gm->heartbeatCountDown = 300;
  for (int i = 0; i < 299; ++i) Tick(1.0);
  EXPECT_NEAR(gm->heartbeatCountDown, 1.0f, 1e-3);
  Tick(1.0);
  EXPECT_FLOAT_EQ(gm->heartbeatCountDown, 300.f);
}

}  // namespace
