/*
 * Checks the per-frame callback list that Timer runs from a static dictionary keyed by name. The
 * fixture puts one Timer on a scene object; tests register callbacks, step the driver and compare
 * the recorded calls. Changes made during a pass matter most here: additions wait for the next
 * pass, removals count at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "game/core/Timer.h"

class TimerPass : public ::testing::Test {
 protected:
  // The dictionary is static and its callbacks capture test locals, so it is emptied before and
  // after each test.
  void SetUp() override { Timer::actDict.clear(); }
  void TearDown() override { Timer::actDict.clear(); }
  std::vector<std::string> calls;
  // Declared before obj and timer because members are built in this order, and both need a running
  // engine.
  eng::TestDriver driver;
  eng::SceneObject* obj = eng::SceneObject::Create("Timer");
  Timer* timer = obj->AddComponent<Timer>();
};

TEST_F(TimerPass, CallsEachCallbackOncePerFrameInRegistrationOrder) {
  Timer::AddUpdate("b", [&] { calls.push_back("b"); });
  Timer::AddUpdate("a", [&] { calls.push_back("a"); });
  driver.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "b", "a"}));
}

TEST_F(TimerPass, FirstRegistrationUnderANameWins) {
  Timer::AddUpdate("GameManager", [&] { calls.push_back("first"); });
  Timer::AddUpdate("GameManager", [&] { calls.push_back("second"); });
  driver.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  Timer::RemoveUpdate("GameManager");
  Timer::RemoveUpdate("GameManager");  // absent: nothing
  driver.Step();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TimerPass, AdditionsDuringAPassCountFromTheNextPass) {
  Timer::AddUpdate("adder", [&] {
    calls.push_back("adder");
    // Runs again in the second frame, where the name is already taken and the call changes
    // nothing.
    Timer::AddUpdate("late", [&] { calls.push_back("late"); });
  });
  driver.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
  driver.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "late"}));
}

TEST_F(TimerPass, ACallbackRemovedDuringAPassIsNotCalledAfterwards) {
  // A panel closed by an earlier callback unregisters; calling it later in the pass would reach
  // a closed panel.
  Timer::AddUpdate("closer", [&] {
    calls.push_back("closer");
    // On the second frame the name is already absent, which is harmless.
    Timer::RemoveUpdate("panel");
  });
  Timer::AddUpdate("panel", [&] { calls.push_back("panel"); });
  driver.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"closer", "closer"}));
}

TEST_F(TimerPass, RunsAfterComponentUpdatesAndOnlyOnceWithTwoTimers) {
  struct Updater : eng::Component {
    std::vector<std::string>* calls;
    void Update() override { calls->push_back("component"); }
  };
  auto* late = eng::SceneObject::Create("Late");
  // Set after AddComponent, but before the first Update, which comes with the next step.
  late->AddComponent<Updater>()->calls = &calls;
  eng::SceneObject::Create("Timer2")->AddComponent<Timer>();
  Timer::AddUpdate("x", [&] { calls.push_back("x"); });
  driver.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"component", "x"}));
}

TEST_F(TimerPass, InactiveTimerObjectPausesThePass) {
  int n = 0;
  Timer::AddUpdate("n", [&] { ++n; });
  driver.Step();
  obj->SetActive(false);
  driver.Step(3);
  obj->SetActive(true);
  driver.Step();
  // One call before the pause and one after it; the three frames in between are not made up.
  EXPECT_EQ(n, 2);
}
