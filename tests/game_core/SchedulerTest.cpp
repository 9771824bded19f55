/*
 * Runs schedulers in simulated frames and checks when their callbacks come and what stopping,
 * restarting or losing the host does to them. A scheduler is made for a host component, configured
 * by chained calls, and does nothing until StartScheduler. Started ones sit in a static container
 * until they complete or all are stopped at once, so the fixture empties it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/Scheduler.h"

namespace {
struct Host : eng::Component {};
bool InContainer(const SchedulerPtr& s) {
  return std::find(Scheduler::s_container.begin(), Scheduler::s_container.end(), s) != Scheduler::s_container.end();
}
}  // namespace

class Schedulers : public ::testing::Test {
 protected:
  void SetUp() override { Scheduler::s_container.clear(); }
  void TearDown() override { Scheduler::s_container.clear(); }
  // Frames of 10 ms, so timings read to a frame.
  eng::TestDriver driver{0.01};
  eng::SceneObject* obj = eng::SceneObject::Create("Host");
  Host* host = obj->AddComponent<Host>();
  std::vector<double> runs;  // real time of each callback
  double completedAt = -1;
  // Unscaled time, so that cases at different time scales can be compared in the same seconds.
  double Now() { return driver.GetClock().unscaledTime(); }
};

TEST_F(Schedulers, RepeatsThenCompletesAndLeavesTheContainer) {
  struct Case {
    double timeScale;
    int time;
    float duration;
    float daley;
    int expectedRuns;
    double firstRunAt, spacing, completeAt;  // real seconds
  };
  // Completion comes one pause after the last run: with a delay of 0.5 and a pause of 0.2, three
  // runs fall at 0.5, 0.7 and 0.9, and the end at 1.1. With time 0 nothing runs and completion
  // follows the delay directly.
  const Case cases[] = {
      {1.0, 10, 0.1f, 0, 10, 0.0, 0.1, 1.0},
      // Duration is taken at the time scale of creation, and waits run in scaled time: at 0.5 the
      // pause is 0.05 game seconds, which is 0.1 real seconds.
      {0.5, 10, 0.1f, 0, 10, 0.0, 0.1, 1.0},
      {1.0, 3, 0.2f, 0.5f, 3, 0.5, 0.2, 1.1},
      {1.0, 0, 0.2f, 0.3f, 0, 0, 0, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " time " << c.time << " daley " << c.daley);
    runs.clear();
    completedAt = -1;
    driver.GetClock().SetTimeScale(c.timeScale);
    double start = Now();
    SchedulerPtr s = Scheduler::Get(host, c.time, c.duration, [&] { runs.push_back(Now() - start); });
    EXPECT_FLOAT_EQ(s->Duration(), float(c.timeScale) * c.duration);
    s->SetDaley(c.daley)->SetComplate([&] { completedAt = Now() - start; })->StartScheduler();
    EXPECT_TRUE(s->IsStart());
    EXPECT_TRUE(InContainer(s));
    // Well beyond the latest completion, so that a run too many would show in the count.
    driver.RunFor(3);
    ASSERT_EQ(int(runs.size()), c.expectedRuns);
    // The tolerance is two and a half frames, well below the shortest pause of 0.1, so a skipped
    // or doubled pause still fails.
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], c.firstRunAt + i * c.spacing, 0.025) << i;
    EXPECT_NEAR(completedAt, c.completeAt, 0.025);
    EXPECT_FALSE(InContainer(s));
  }
}

TEST_F(Schedulers, WithoutEndRunsUntilStoppedAndStaysInTheContainer) {
  int n = 0;
  // A time of -1 sets no limit on the number of runs.
  SchedulerPtr s = Scheduler::Get(host, -1, 0, [&] { ++n; });
  s->StartScheduler();
  driver.Step(10);
  EXPECT_EQ(n, 10);  // the zero delay still waits a frame, then once a frame
  s->StopScheduler();
  EXPECT_FALSE(s->IsStart());
  driver.Step(5);
  EXPECT_EQ(n, 10);
  EXPECT_TRUE(InContainer(s));
}

TEST_F(Schedulers, InactiveHostOnlyWarns) {
  eng::LogCapture cap;
  obj->SetActive(false);
  int n = 0;
  SchedulerPtr s = Scheduler::Get(host, 1, 0, [&] { ++n; });
  // Even a refused start returns the scheduler, so chained calls keep working.
  EXPECT_EQ(s->StartScheduler(), s.get());
  EXPECT_FALSE(s->IsStart());
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "Scheduler go is not active"), 1);
  s->StopScheduler();
  EXPECT_FALSE(s->IsStart());
  // Waking the host does not make up for the refused start.
  obj->SetActive(true);
  driver.Step(3);
  EXPECT_EQ(n, 0);

  SchedulerPtr orphan = Scheduler::Get(nullptr, 1, 0, [&] { ++n; });
  orphan->StartScheduler();
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "Scheduler go is not active"), 2);
}

TEST_F(Schedulers, RestartBeginsAgainWithTheDelay) {
  int n = 0;
  SchedulerPtr s = Scheduler::Get(host, 5, 0.1f, [&] { ++n; });
  s->SetDaley(0.2f)->StartScheduler();
  s->StartScheduler();  // already started: no second task
  // Runs fall at 0.2 and 0.3. Restarted at 0.35, the next is due at 0.55, so the count is still
  // two at 0.5 and three at 0.6.
  driver.RunFor(0.35);
  EXPECT_EQ(n, 2);
  s->StopScheduler()->StartScheduler();
  driver.RunFor(0.15);
  EXPECT_EQ(n, 2);  // inside the delay again
  driver.RunFor(0.1);
  EXPECT_EQ(n, 3);
}

TEST_F(Schedulers, CallbackMayStopItsOwnScheduler) {
  int n = 0;
  // Declared first so that the callback can refer to the scheduler that runs it.
  SchedulerPtr s;
  s = Scheduler::Get(host, -1, 0.1f, [&] {
    if (++n == 3) s->StopScheduler();
  });
  s->StartScheduler();
  driver.RunFor(1);
  EXPECT_EQ(n, 3);
}

TEST_F(Schedulers, DaleySchedulerRunsOnceOnTheCoroutineManager) {
  int n = 0;
  SchedulerPtr s = Scheduler::DaleyScheduler(0.5f, [&] { ++n; });
  EXPECT_TRUE(s->IsStart());
  EXPECT_EQ(driver.GetEngine().Tasks().CountOn(CoroutineMgr::Instance()), 1u);
  // 0.45 and then 0.55 lie on either side of the delay of 0.5.
  driver.RunFor(0.45);
  EXPECT_EQ(n, 0);
  driver.RunFor(0.1);
  EXPECT_EQ(n, 1);
  driver.RunFor(1);
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(InContainer(s));
}

TEST_F(Schedulers, StopAllStopsEveryOneAndEmptiesTheContainer) {
  int n = 0;
  // No pointer is kept here; the container's own reference keeps the started schedulers alive.
  for (int i = 0; i < 3; ++i) Scheduler::Get(host, -1, 0.1f, [&] { ++n; })->StartScheduler();
  Scheduler::Get(host, 1, 0, [&] { ++n; });  // never started
  driver.Step();
  int before = n;
  Scheduler::StopAllCoroutine();
  EXPECT_TRUE(Scheduler::s_container.empty());
  driver.RunFor(1);
  EXPECT_EQ(n, before);
}

TEST_F(Schedulers, DestroyedHostEndsTheTaskButTheCallerKeepsAValidScheduler) {
  int n = 0;
  SchedulerPtr s = Scheduler::Get(host, -1, 0.1f, [&] { ++n; });
  s->StartScheduler();
  // Destroyed before the first frame, so not even one callback gets through.
  eng::SceneObject::Destroy(obj);
  driver.RunFor(1);
  EXPECT_EQ(n, 0);
  s->StopScheduler();  // host gone: nothing to do, and no crash
  // With the host gone, stopping leaves the flag as it was: IsStart does not prove that a task is
  // still running.
  EXPECT_TRUE(s->IsStart());
}
