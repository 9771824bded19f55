/*
 * Checks tasks that are started in named groups, the shared wait objects they can await, and the
 * loader that works through a queue in one of those groups. Most tests count how often a task body
 * ran, so the numbers follow from one rule: a task runs to its first wait as soon as it is
 * started, then once more per frame. The manager's map is read directly to see which handles each
 * group still holds.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/TaskLoader.h"
#include "game/core/WaitForSecondsCache.h"

namespace {
// Never ends by itself. After k steps n has grown by k + 1, because the first increment happens at
// the start.
eng::Task Count(int& n) {
  for (;;) {
    ++n;
    co_await eng::NextFrame{};
  }
}
eng::Task CountTimes(int& n, int times) {
  for (int i = 0; i < times; ++i) {
    ++n;
    co_await eng::NextFrame{};
  }
}
}  // namespace

class WorkGroups : public ::testing::Test {
 protected:
  eng::TestDriver driver;
  CoroutineMgr* co = CoroutineMgr::Instance();
};

TEST_F(WorkGroups, ATaskStoppedWithItsGroupNeverRunsAgain) {
  int net1 = 0, net2 = 0, ui = 0;
  co->StartCoroutine(EWorkType::Net, Count(net1));
  co->StartCoroutine(EWorkType::Net, Count(net2));
  co->StartCoroutine(EWorkType::UI, Count(ui));
  driver.Step(2);
  co->ClearCoroutines(EWorkType::Net);
  EXPECT_EQ(co->dic.count(EWorkType::Net), 0u);
  driver.Step(5);
  // One run at the start plus two steps, then nothing after the clear. The UI task goes on: 1 + 2
  // + 5 = 8.
  EXPECT_EQ(net1, 3);
  EXPECT_EQ(net2, 3);
  EXPECT_EQ(ui, 8);

  int fresh = 0;
  co->StartCoroutine(EWorkType::Net, Count(fresh));
  // Checked with count first, because operator[] on the next line would create a missing group.
  ASSERT_EQ(co->dic.count(EWorkType::Net), 1u);
  EXPECT_EQ(co->dic[EWorkType::Net].size(), 1u);
  driver.Step();
  EXPECT_EQ(fresh, 2);
}

TEST_F(WorkGroups, StopCoroutineStopsOneAndDropsItsHandle) {
  int a = 0, b = 0;
  eng::TaskHandle ha = co->StartCoroutine(EWorkType::Net, Count(a));
  co->StartCoroutine(EWorkType::Net, Count(b));
  co->StopCoroutine(EWorkType::Net, eng::TaskHandle{});  // null: nothing
  EXPECT_EQ(co->dic[EWorkType::Net].size(), 2u);
  co->StopCoroutine(EWorkType::Net, ha);
  EXPECT_EQ(co->dic[EWorkType::Net].size(), 1u);
  co->StopCoroutine(EWorkType::Net, ha);  // already stopped: harmless
  driver.Step(3);
  // Only the run at the start; b has that one and three frames, 4 in all.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
}

TEST_F(WorkGroups, FinishedTasksLeaveTheGroupAndClearEmptiesTheMap) {
  int n = 0;
  for (int i = 0; i < 5; ++i) co->StartCoroutine(EWorkType::Assets, CountTimes(n, 1));
  // Each of the five tasks wakes from its single wait and ends here, so only the task started next
  // is left in the group.
  driver.Step();
  co->StartCoroutine(EWorkType::Assets, CountTimes(n, 3));
  EXPECT_EQ(co->dic[EWorkType::Assets].size(), 1u);
  co->StartCoroutine(EWorkType::UI, Count(n));
  co->Clear();
  EXPECT_TRUE(co->dic.empty());
  // The engine's own list is empty as well, so Clear stops the tasks and does not merely forget
  // their handles.
  EXPECT_EQ(driver.GetEngine().Tasks().Count(), 0u);
}

TEST_F(WorkGroups, TasksRunOnTheManagersOwnObject) {
  int n = 0;
  co->StartCoroutine(EWorkType::UI, Count(n));
  EXPECT_EQ(driver.GetEngine().Tasks().CountOn(co, int(EWorkType::UI)), 1u);
  eng::SceneObject::Destroy(co->Owner());
  driver.Step(2);
  // The tasks end with the manager's object, so only the run at the start counted.
  EXPECT_EQ(n, 1);
}

TEST(WaitForSecondsCache, OneSharedObjectPerExactDuration) {
  auto& five = WaitForSecondsCache::GetWaitForSeconds(5);
  EXPECT_EQ(&five, &WaitForSecondsCache::GetWaitForSeconds(5));
  EXPECT_NE(&five, &WaitForSecondsCache::GetWaitForSeconds(5.0001f));
  EXPECT_DOUBLE_EQ(five.seconds, 5);
}

TEST(WaitForSecondsCache, ASharedWaitServesSeveralTasksAtOnce) {
  eng::TestDriver driver(0.1);
  int a = 0, b = 0;
  // The inputs are parameters, not captures: a coroutine keeps its parameters in its own frame,
  // while captures stay in the lambda object.
  auto wait = [](int& n, float s) -> eng::Task {
    co_await WaitForSecondsCache::GetWaitForSeconds(s);
    ++n;
  };
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Normal, wait(a, 0.5f));
  driver.Step(2);
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Normal, wait(b, 0.5f));
  // At 0.1 s a frame a has now waited 0.6 s and b 0.4 s, against 0.5 s. The shared object holds no
  // progress, so the second wait neither shortens nor restarts the first.
  driver.Step(4);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  driver.Step(2);
  EXPECT_EQ(b, 1);
}

TEST(TaskLoader, RunsOneWorkAndItsResultPerFrame) {
  eng::TestDriver driver;
  std::vector<std::string> order;
  TaskLoader* loader = TaskLoader::Instance();
  for (int i = 1; i <= 3; ++i)
    loader->AddTaskLoader([&, i] { order.push_back("w" + std::to_string(i)); },
                          [&, i] { order.push_back("r" + std::to_string(i)); });
  driver.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"w1", "r1"}));
  driver.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"w1", "r1", "w2", "r2", "w3", "r3"}));
  loader->AddTaskLoader([&] { order.push_back("late"); }, nullptr);
  TaskLoader::DestroyInstance();  // stops its task and drops what waits
  driver.Step(2);
  EXPECT_EQ(order.size(), 6u);
  // The lookup makes an empty group if there is none, so this holds whether or not the entry was
  // kept.
  EXPECT_EQ(CoroutineMgr::Instance()->dic[EWorkType::Assets].size(), 0u);
}
