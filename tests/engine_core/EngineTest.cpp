/*
 * Drives whole engine frames through a TestDriver and checks what each phase leaves behind. Hooks,
 * components and tasks write into locals captured by reference, and the expectations read them
 * once the frames have run. Building a driver makes its engine, scene, clock and scheduler
 * current, and destroying it hands that role back to the enclosing driver, so the nested scopes
 * below are part of what is tested. The last test looks at teardown itself, so its results are
 * held outside both drivers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/testing/TestDriver.h"

using namespace eng;

// A hook runs after the engine's own work for its phase: "component" comes before "Update", and
// "task" before "Tasks".
TEST(Engine, PhasesRunInFrameOrder) {
  TestDriver driver;
  std::vector<std::string> order;
  struct Updater : Component {
    std::vector<std::string>* order;
    void Update() override { order->push_back("component"); }
  };
  struct Waiter : Component {};
  auto* obj = SceneObject::Create("O");
  obj->AddComponent<Updater>()->order = &order;
  auto* w = obj->AddComponent<Waiter>();
  auto task = [&]() -> Task {
    for (;;) {
      // The first piece, run inside StartTask, stops here without recording anything, so "task"
      // appears once, in the Tasks phase of the single frame.
      co_await NextFrame{};
      order.push_back("task");
    }
  };
  w->StartTask(task());
  for (int p = 0; p < int(Phase::Count); ++p)
    driver.GetEngine().AddPhaseHook(Phase(p), [&order, p] { order.push_back(PhaseName(Phase(p))); });
  driver.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"Events", "Net", "component", "Update", "task", "Tasks", "Tweens",
                                             "Destroy", "RenderWorld", "RenderUI", "Present"}));
}

TEST(Engine, HooksMayRemoveThemselvesAndAddOthersMidPhase) {
  TestDriver driver;
  auto& e = driver.GetEngine();
  int once = 0, later = 0, steady = 0;
  Engine::HookId self = 0;
  // self is captured by reference because its value exists only once AddPhaseHook has returned.
  // The hook goes on using its captures after removing itself, so removal must not destroy a
  // callable that is still running.
  self = e.AddPhaseHook(Phase::Update, [&] {
    ++once;
    e.RemovePhaseHook(self);
    e.AddPhaseHook(Phase::Update, [&] { ++later; });
  });
  e.AddPhaseHook(Phase::Update, [&] { ++steady; });
  driver.Step();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(later, 0);  // added during the phase: from the next frame
  EXPECT_EQ(steady, 1);
  // Two more frames: later goes from 0 to 2, steady from 1 to 3, and the removed hook stays at 1.
  driver.Step(2);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(later, 2);
  EXPECT_EQ(steady, 3);
}

TEST(Engine, DestroyedInUpdateIsGoneBeforeRender) {
  TestDriver driver;
  auto* obj = SceneObject::Create("Panel");
  Ref<SceneObject> ref(obj);
  // Starts as true so that a RenderUI hook that failed to run would also fail the test.
  bool seenAtRender = true;
  driver.GetEngine().AddPhaseHook(Phase::Update, [&] { SceneObject::Destroy(ref.Get()); });
  driver.GetEngine().AddPhaseHook(Phase::RenderUI, [&] { seenAtRender = bool(ref); });
  driver.Step();
  EXPECT_FALSE(seenAtRender);
}

TEST(Engine, RunEndsWithTheExitCodeGivenToQuit) {
  TestDriver driver;
  auto& e = driver.GetEngine();
  // Quit does not cut the frame short or allow another: asked for during frame 5, it makes Run
  // return 3 with the count still at 5.
  e.AddPhaseHook(Phase::Present, [&] {
    if (driver.GetClock().frameCount() == 5) e.Quit(3);
  });
  EXPECT_EQ(e.Run(), 3);
  EXPECT_EQ(driver.GetClock().frameCount(), 5u);
}

TEST(Engine, NestedEngineRestoresThePreviousAsCurrent) {
  TestDriver outer;
  {
    TestDriver inner;
    EXPECT_EQ(Engine::Current(), &inner.GetEngine());
    EXPECT_EQ(&Scene::Current(), &inner.GetScene());
  }
  EXPECT_EQ(Engine::Current(), &outer.GetEngine());
  EXPECT_EQ(&Clock::Current(), &outer.GetClock());
  EXPECT_EQ(TaskScheduler::Current(), &outer.GetEngine().Tasks());
}

TEST(Engine, AThrowingUpdateOrHookIsLoggedAndTheFrameGoesOn) {
  TestDriver driver;
  LogCapture cap;
  struct Broken : Component {
    void Update() override { throw std::runtime_error("bad record"); }
  };
  struct Counter : Component {
    int n = 0;
    void Update() override { ++n; }
  };
  auto* obj = SceneObject::Create("O");
  // Added ahead of Counter on the same object, so an exception that ended the update pass would
  // show up as a missing count.
  obj->AddComponent<Broken>();
  auto* counter = obj->AddComponent<Counter>();
  int presented = 0;
  driver.GetEngine().AddPhaseHook(Phase::Net, [] { throw std::runtime_error("socket gone"); });
  driver.GetEngine().AddPhaseHook(Phase::Present, [&] { ++presented; });
  driver.Step(2);
  EXPECT_EQ(counter->n, 2);
  EXPECT_EQ(presented, 2);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Update failed: bad record"), 2);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Net failed: socket gone"), 2);
}

// A request still in flight at shutdown: its task frame must be freed and the work cancelled,
// for every task, and OnDestroy code run by the teardown must reach this engine, not another.
TEST(Engine, ShutdownFreesEveryTaskFrameAndCancelsWhatTheyAwait) {
  struct Waiter : Component {};
  struct Closer : Component {
    Engine* seenEngine = nullptr;
    bool* lateTaskGone = nullptr;
    bool* seen = nullptr;
    void OnDestroy() override {
      *seen = Engine::Current() == seenEngine;
      // A farewell task started by teardown must not outlive the engine either.
      auto farewell = [](bool* gone) -> Task {
        // Its destructor runs when the coroutine frame is destroyed. The pointer comes in as a
        // parameter, which is copied into the frame; a capture would live in the closure, and that
        // is gone once OnDestroy returns while the task still waits.
        struct G {
          bool* g;
          ~G() { *g = true; }
        } guard{gone};
        // Far longer than the test runs, so the frame can end only by being torn down.
        co_await WaitForSeconds(60);
      };
      // With a null component no farewell starts, lateTaskGone stays false and the final check
      // fails.
      if (auto* keeper = SceneObject::Create("Keeper")->AddComponent<Waiter>())
        keeper->StartTask(farewell(lateTaskGone));
    }
  };
  constexpr int kTasks = 7;
  std::vector<std::shared_ptr<Operation>> ops;
  // Sized once and not grown, so the &frames[i] given to the tasks stay valid. It holds int
  // because vector<bool> has no elements to point at.
  std::vector<int> frames(kTasks, 0);  // 1 while a frame lives
  bool lateTaskGone = false, sawOwnEngine = false;
  {
    TestDriver outer;  // the teardown must not fall back to the outer engine
    {
      TestDriver driver;
      auto* host = SceneObject::Create("Net")->AddComponent<Waiter>();
      auto* closer = SceneObject::Create("Closer")->AddComponent<Closer>();
      closer->seenEngine = &driver.GetEngine();
      closer->lateTaskGone = &lateTaskGone;
      closer->seen = &sawOwnEngine;
      // Takes its own shared_ptr copy, so the operation lives as long as the frame, while ops
      // keeps it for the checks after teardown.
      auto request = [](std::shared_ptr<Operation> op, int* alive) -> Task {
        struct G {
          int* a;
          ~G() { *a = 0; }
        } guard{alive};
        *alive = 1;
        co_await WaitFor(op);
      };
      for (int i = 0; i < kTasks; ++i) {
        ops.push_back(std::make_shared<Operation>());
        host->StartTask(request(ops.back(), &frames[i]), 9);
      }
      driver.Step();
      ASSERT_EQ(driver.GetEngine().Tasks().Count(), size_t(kTasks));
    }
    // Objects or tasks made by OnDestroy would land here if the outer engine became current too
    // early.
    EXPECT_EQ(outer.GetEngine().Tasks().Count(), 0u);
    EXPECT_TRUE(outer.GetScene().Roots().empty()) << "teardown created objects in the outer scene";
  }
  for (int i = 0; i < kTasks; ++i) {
    EXPECT_EQ(frames[i], 0) << "task " << i << " frame not freed";
    EXPECT_TRUE(ops[i]->IsCancelled()) << "task " << i << " operation not cancelled";
  }
  EXPECT_TRUE(sawOwnEngine);
  EXPECT_TRUE(lateTaskGone);
}
