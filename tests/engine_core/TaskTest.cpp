/*
 * Exercises coroutine tasks from start to stop. StartTask runs a body at once up to its first
 * wait, and later pieces run in the Tasks phase of a driver step. A task belongs to a host
 * component and a group number, and ends by returning, by throwing, or by being stopped through
 * its handle, its group or its host. Stopping a suspended task destroys its frame and cancels the
 * operation it awaits, which the tests observe through destructors and cancel callbacks. The
 * remaining tests cover nested tasks, time scaling and operations completed elsewhere.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/testing/TestDriver.h"

using namespace eng;

namespace {
struct Host : Component {};

struct Guard {  // notes when a task frame is torn down
  bool* flag;
  ~Guard() { *flag = true; }
};
}  // namespace

class Tasks : public ::testing::Test {
 protected:
  // Steps are 0.1 s. This stays the first member because members are initialised in declaration
  // order, and the object and host below are created in this driver's scene.
  TestDriver driver{0.1};
  SceneObject* obj = SceneObject::Create("Host");
  Host* host = obj->AddComponent<Host>();
  std::vector<std::string> trace;
};

TEST_F(Tasks, RunsAtOnceThenOnePieceEachFrame) {
  // The closure is a named local because the coroutine reaches its captures through it; a
  // temporary lambda would be gone by the time the task resumes.
  auto body = [&]() -> Task {
    trace.push_back("a");
    co_await NextFrame{};
    trace.push_back("b");
    co_await NextFrame{};
    trace.push_back("c");
  };
  TaskHandle h = host->StartTask(body());
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(h.IsRunning());
  driver.Step();
  // One new entry per step: "b" in the first, then "c" in the second, where the body also returns
  // and the task leaves the scheduler.
  EXPECT_EQ(trace.size(), 2u);
  driver.Step();
  EXPECT_EQ(trace.size(), 3u);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(driver.GetEngine().Tasks().Count(), 0u);
}

TEST_F(Tasks, SecondsFollowTheTimeScaleRealSecondsDoNot) {
  driver.GetClock().SetTimeScale(0.5);
  double scaledDoneAt = -1, realDoneAt = -1;
  auto scaled = [&]() -> Task {
    co_await WaitForSeconds(1.0);
    scaledDoneAt = driver.GetClock().unscaledTime();
  };
  auto real = [&]() -> Task {
    co_await WaitForSecondsRealtime(1.0);
    realDoneAt = driver.GetClock().unscaledTime();
  };
  host->StartTask(scaled());
  host->StartTask(real());
  // At scale 0.5 one game second takes 2.0 real seconds, or 20 frames. The tolerance of 0.11
  // leaves room for one frame of 0.1 s.
  driver.RunFor(3);
  EXPECT_NEAR(scaledDoneAt, 2.0, 0.11);
  EXPECT_NEAR(realDoneAt, 1.0, 0.11);
}

TEST_F(Tasks, EveryWaitLastsAtLeastOneFrame) {
  int resumed = 0;
  auto body = [&]() -> Task {
    // Zero seconds is already over and the predicate below is already true, yet each wait holds
    // the task until a later frame.
    co_await WaitForSeconds(0);
    ++resumed;
    co_await WaitUntil([] { return true; });
    ++resumed;
  };
  host->StartTask(body());
  EXPECT_EQ(resumed, 0);
  driver.Step();
  EXPECT_EQ(resumed, 1);
  driver.Step();
  EXPECT_EQ(resumed, 2);
}

TEST_F(Tasks, WaitUntilChecksOncePerFrame) {
  int checks = 0;
  bool open = false, passed = false;
  auto body = [&]() -> Task {
    co_await WaitUntil([&] {
      ++checks;
      return open;
    });
    passed = true;
  };
  host->StartTask(body());
  driver.Step(3);
  // Three frames give three checks, so StartTask does not evaluate the predicate itself.
  EXPECT_EQ(checks, 3);
  EXPECT_FALSE(passed);
  open = true;
  driver.Step();
  EXPECT_TRUE(passed);
}

TEST_F(Tasks, StoppingTheGroupStopsOnlyItsTasksForGood) {
  int net = 0, ui = 0;
  bool netFrameGone = false;
  auto loop = [](int& counter, bool* gone) -> Task {
    std::optional<Guard> g;
    if (gone) g.emplace(Guard{gone});
    for (;;) {
      ++counter;
      co_await NextFrame{};
    }
  };
  host->StartTask(loop(net, &netFrameGone), 9);
  host->StartTask(loop(ui, nullptr), 1);
  driver.Step(2);
  host->StopTasks(9);
  EXPECT_TRUE(netFrameGone);
  int netAtStop = net;
  driver.Step(5);
  EXPECT_EQ(net, netAtStop);
  // One pass on starting, two before the stop and five after it make 8, so group 1 ran on
  // undisturbed.
  EXPECT_EQ(ui, 8);
  EXPECT_EQ(driver.GetEngine().Tasks().CountOn(host, 9), 0u);
  EXPECT_EQ(driver.GetEngine().Tasks().CountOn(host, 1), 1u);
}

TEST_F(Tasks, HostDestroyedMidTaskStopsItBeforeItResumes) {
  bool after = false;
  auto body = [&]() -> Task {
    co_await WaitForSeconds(0.5);
    after = true;
  };
  host->StartTask(body());
  // Only 0.2 s of the 0.5 s wait has passed, so the task is still suspended when its host goes.
  driver.Step(2);
  SceneObject::Destroy(obj);
  // The tasks are gone as soon as Destroy returns, before any further step.
  EXPECT_EQ(driver.GetEngine().Tasks().Count(), 0u);
  driver.RunFor(2);
  EXPECT_FALSE(after);
}

TEST_F(Tasks, TaskThatDestroysItsOwnHostStopsAtItsNextWait) {
  int steps = 0;
  auto body = [&]() -> Task {
    ++steps;
    co_await NextFrame{};
    SceneObject::Destroy(obj);
    ++steps;  // runs to the wait, as nothing can cut a frame short
    co_await NextFrame{};
    ++steps;
  };
  host->StartTask(body());
  driver.Step(4);
  EXPECT_EQ(steps, 2);
}

TEST_F(Tasks, ATaskStoppedFromInsideCancelsTheOperationItThenAwaits) {
  auto op = std::make_shared<Operation>();
  bool cancelled = false;
  op->SetOnCancel([&] { cancelled = true; });
  // Declared ahead of the body that captures it and assigned when StartTask returns. The NextFrame
  // wait comes first so that the handle is set before the body calls Stop on it.
  TaskHandle self;
  auto body = [&]() -> Task {
    co_await NextFrame{};
    // A running frame cannot be destroyed, so the stop takes effect at the next wait, and the
    // operation awaited there is cancelled rather than left pending.
    self.Stop();
    co_await WaitFor(op);
  };
  self = host->StartTask(body());
  driver.Step();
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(self.IsRunning());
}

TEST_F(Tasks, DeactivatingTheHostStopsItsTasks) {
  LogCapture cap;
  int n = 0;
  auto body = [&]() -> Task {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  };
  host->StartTask(body());
  obj->SetActive(false);
  driver.Step(3);
  // The single count comes from the piece run inside StartTask.
  EXPECT_EQ(n, 1);
  // An inactive host refuses new tasks: the returned handle is not running and one warning is
  // logged.
  EXPECT_FALSE(host->StartTask(body()).IsRunning());
  EXPECT_EQ(cap.Count(LogLevel::Warning, "inactive"), 1);
}

TEST_F(Tasks, ChildTasksRunInsideTheirParent) {
  // The tag is taken by value, so it is copied into the child's frame and outlives the temporary
  // string made at the call.
  auto child = [&](std::string tag) -> Task {
    trace.push_back(tag + "1");
    co_await NextFrame{};
    trace.push_back(tag + "2");
  };
  auto parent = [&]() -> Task {
    trace.push_back("p");
    // Awaiting a task runs it to its end before the parent goes on, so y cannot start until x has
    // finished.
    co_await child("x");
    co_await child("y");
    trace.push_back("end");
  };
  host->StartTask(parent());
  driver.Step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"p", "x1", "x2", "y1", "y2", "end"}));
}

TEST_F(Tasks, StoppingAParentTearsDownTheChildToo) {
  bool childGone = false, parentGone = false;
  auto child = [&]() -> Task {
    Guard g{&childGone};
    co_await WaitForSeconds(100);
  };
  auto parent = [&]() -> Task {
    Guard g{&parentGone};
    co_await child();
  };
  auto h = host->StartTask(parent());
  driver.Step();
  // The parent is suspended inside the child, so stopping it has to destroy both frames, and each
  // guard reports its own.
  h.Stop();
  EXPECT_TRUE(childGone);
  EXPECT_TRUE(parentGone);
}

TEST_F(Tasks, AnErrorIsLoggedAndOnlyThatTaskEnds) {
  LogCapture cap;
  bool parentContinued = false;
  int other = 0;
  auto failing = [&]() -> Task {
    co_await NextFrame{};
    throw std::runtime_error("bad answer");
  };
  auto parent = [&]() -> Task {
    // The child's exception comes out of this co_await. The parent does not catch it, so it ends
    // too, and the error is logged once for the pair.
    co_await failing();
    parentContinued = true;
  };
  auto counter = [&]() -> Task {
    for (;;) {
      ++other;
      co_await NextFrame{};
    }
  };
  host->StartTask(parent());
  host->StartTask(counter());
  driver.Step(3);
  EXPECT_FALSE(parentContinued);
  // One pass on starting plus three frames; the counter is also the one task left in the
  // scheduler.
  EXPECT_EQ(other, 4);
  EXPECT_EQ(cap.Count(LogLevel::Error, "bad answer"), 1);
  EXPECT_EQ(driver.GetEngine().Tasks().Count(), 1u);
}

TEST_F(Tasks, OperationCompletedOnAnotherThreadResumesInTheTasksPhase) {
  auto op = std::make_shared<Pending<std::string>>();
  std::string got;
  uint64_t resumedFrame = 0;
  auto body = [&]() -> Task {
    co_await WaitFor(op);
    got = op->Value();
    resumedFrame = driver.GetClock().frameCount();
  };
  host->StartTask(body());
  driver.Step(2);
  EXPECT_TRUE(got.empty());
  // Joined before the next step, so the result is ready, but the body resumes inside Step on the
  // test's thread. Two frames have passed, which makes the resuming one frame 3.
  std::thread worker([op] { op->Complete("payload"); });
  worker.join();
  driver.Step();
  EXPECT_EQ(got, "payload");
  EXPECT_EQ(resumedFrame, 3u);
}

TEST_F(Tasks, OperationCompletedInTheNetPhaseResumesTheSameFrame) {
  auto op = std::make_shared<Operation>();
  bool done = false;
  // Net comes before Tasks in a frame, so completing the operation in frame 2 lets the waiting
  // task resume in that same frame.
  driver.GetEngine().AddPhaseHook(Phase::Net, [&] {
    if (driver.GetClock().frameCount() == 2) op->Complete();
  });
  auto body = [&]() -> Task {
    co_await WaitFor(op);
    done = true;
  };
  host->StartTask(body());
  driver.Step();
  EXPECT_FALSE(done);
  driver.Step();
  EXPECT_TRUE(done);
}

TEST_F(Tasks, StoppedTaskCancelsItsOperationButNotAFinishedOne) {
  auto pendingOp = std::make_shared<Operation>();
  auto doneOp = std::make_shared<Operation>();
  int cancels = 0;
  pendingOp->SetOnCancel([&] { ++cancels; });
  doneOp->SetOnCancel([&] { ++cancels; });
  doneOp->Complete();
  auto body = [](std::shared_ptr<Operation> op) -> Task {
    co_await WaitFor(op);
    co_await WaitForSeconds(10);
  };
  host->StartTask(body(pendingOp));
  host->StartTask(body(doneOp));  // goes straight through to its second wait
  // Stops both tasks at once. The first still awaits its operation and cancels it; the second has
  // moved on to a timed wait, so its completed operation is left alone.
  SceneObject::Destroy(obj);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(pendingOp->IsCancelled());
  EXPECT_FALSE(doneOp->IsCancelled());
}

TEST_F(Tasks, StartingWithoutAnEngineFailsLoudly) {
  LogCapture cap;
  TaskScheduler* saved = TaskScheduler::Current();
  TaskScheduler::SetCurrent(nullptr);
  auto body = []() -> Task { co_return; };
  EXPECT_FALSE(host->StartTask(body()).IsRunning());
  // Put back before the fixture is torn down. The checks in between are EXPECTs, which do not
  // return early and skip this line.
  TaskScheduler::SetCurrent(saved);
  EXPECT_EQ(cap.Count(LogLevel::Error, "no engine"), 1);
}

// Stopping sweeps the task list; every matching task must go, however many sit side by side.
TEST_F(Tasks, StoppingAHostOrGroupStopsEveryOneOfItsTasks) {
  // The lambdas read host and obj through the fixture when called, so each acts on the objects the
  // loop has just made for its case.
  struct Case {
    const char* name;
    std::function<void()> stop;
    int stoppedOfSix;  // tasks 0..5, groups alternating 0/1
  } cases[] = {
      {"host", [&] { host->StopAllTasks(); }, 6},
      {"group", [&] { host->StopTasks(1); }, 3},
      {"destroyed host",
       [&] {
         SceneObject::Destroy(obj);
         driver.Step();
       },
       6},
  };
  for (const auto& c : cases) {
    obj = SceneObject::Create("Host");
    host = obj->AddComponent<Host>();
    // Tells the cleanup below whether obj still exists, since the destroyed-host case has already
    // removed it.
    Ref<SceneObject> alive = obj;
    bool gone[6] = {};
    std::shared_ptr<Operation> ops[6];
    auto body = [](std::shared_ptr<Operation> op, bool* g) -> Task {
      Guard guard{g};
      co_await WaitFor(op);
    };
    for (int i = 0; i < 6; ++i) {
      ops[i] = std::make_shared<Operation>();
      host->StartTask(body(ops[i], &gone[i]), i % 2);
    }
    c.stop();
    int stopped = 0;
    for (int i = 0; i < 6; ++i) {
      // A task must be both freed and cancelled, or neither.
      EXPECT_EQ(gone[i], ops[i]->IsCancelled()) << c.name << " task " << i;
      stopped += gone[i];
    }
    EXPECT_EQ(stopped, c.stoppedOfSix) << c.name;
    // Group 1 holds the odd tasks, so exactly 1, 3 and 5 must be gone.
    if (c.stoppedOfSix == 3) {
      for (int i = 0; i < 6; ++i) EXPECT_EQ(gone[i], i % 2 == 1) << c.name << " task " << i;
    }
    // In the group case three tasks are still waiting, with guards that point into gone. They have
    // to be destroyed before this iteration's arrays go out of scope.
    if (alive) SceneObject::Destroy(obj);
    driver.Step();
  }
}
