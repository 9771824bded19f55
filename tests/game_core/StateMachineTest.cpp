/*
 * Drives the state machine through its changes and compares a text log of what happened, in order.
 * The fixture hooks the entry action of three states and the change event, so entries and
 * notifications land in one list and their relative order can be checked. A change runs the old
 * state's exit, then the new state's entry, then the listeners. The machine and the entry actions
 * are shared by the whole process, so both are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/StateMachine.h"

class States : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts every test without a current state or listeners left by an earlier one.
    StateMachine::DestroyInstance();
    Splash::EnterAction = [this](StateEvent*) { log.push_back("enter Splash"); };
    Login::EnterAction = [this](StateEvent*) { log.push_back("enter Login"); };
    Game::EnterAction = [this](StateEvent*) { log.push_back("enter Game"); };
    sm = StateMachine::Instance();
    sm->OnChangeState.AddEventListener([this](IState* prev, IState* cur) {
      // The first change has no previous state, so prev is null and is logged as -1, giving
      // "change -1->0".
      log.push_back("change " + std::to_string(prev ? prev->GetStateId() : -1) + "->" +
                    std::to_string(cur->GetStateId()));
    });
  }
  void TearDown() override {
    StateMachine::DestroyInstance();
    // The actions are static and capture this fixture, so they must not outlive it.
    Splash::EnterAction = Login::EnterAction = Game::EnterAction = nullptr;
  }
  std::vector<std::string> log;
  StateMachine* sm = nullptr;
};

TEST_F(States, WalksSplashLoginGameInOrder) {
  StateMachine::InitState<Splash>(nullptr);
  ASSERT_NE(sm->CurrentState(), nullptr);
  EXPECT_EQ(sm->CurrentState()->GetStateId(), int(EStateConst::Splash));
  EXPECT_EQ(sm->PreviousState(), nullptr);
  sm->ChangeState<Login>(nullptr, nullptr);
  EXPECT_EQ(sm->PreviousState()->GetStateId(), 0);
  sm->ChangeState<Game>(nullptr, nullptr);
  EXPECT_EQ(sm->CurrentState()->GetStateId(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Splash", "change -1->0", "enter Login", "change 0->1", "enter Game",
                                           "change 1->2"}));
}

TEST_F(States, ChangeToTheCurrentClassDoesNothing) {
  sm->ChangeState<Login>(nullptr, nullptr);
  IState* first = sm->CurrentState();
  log.clear();
  sm->ChangeState<Login>(nullptr, nullptr);
  // The run-time form compares classes just as the template form does, so neither call exits,
  // enters or notifies.
  sm->ChangeState(StateType::Of<Login>(), nullptr, nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(sm->CurrentState(), first);
  EXPECT_EQ(sm->PreviousState(), nullptr);
}

TEST_F(States, ExitBeforeEnterAndEveryVisitGetsAFreshState) {
  struct Probe : IState {
    std::vector<std::string>* log;
    int GetStateId() const override { return 7; }
    void OnEnter(StateEvent*) override {}
    void OnExecute(StateEvent*) override { log->push_back("execute"); }
    void OnExit(StateEvent*) override { log->push_back("exit probe"); }
  };
  // The factory lambda below captures nothing and reaches the log and the counter through these
  // statics. They keep their values between runs, so both are set again before use.
  static std::vector<std::string>* probeLog;
  static int made;
  probeLog = &log;
  made = 0;
  // Pairs a class identity with a factory. The factory runs only when a change really takes place,
  // so made counts the objects created.
  StateType probe{typeid(Probe), [] {
                    ++made;
                    auto p = std::make_unique<Probe>();
                    p->log = probeLog;
                    return std::unique_ptr<IState>(std::move(p));
                  }};
  sm->ChangeState(probe, nullptr, nullptr);
  sm->ChangeState(probe, nullptr, nullptr);  // the same class again: no new object
  EXPECT_EQ(made, 1);
  log.clear();
  sm->ChangeState<Game>(nullptr, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"exit probe", "enter Game", "change 7->2"}));
  sm->ChangeState(probe, nullptr, nullptr);  // away and back: a fresh one
  EXPECT_EQ(made, 2);
  EXPECT_EQ(sm->PreviousState()->GetStateId(), 2);

  log.clear();
  sm->Tick();
  sm->SetIsStop(true);
  // Stopped, so this tick adds nothing and "execute" appears once.
  sm->Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"execute"}));
}

TEST_F(States, ClearingTheBusLeavesTheChangeListeners) {
  EventManager::ClearAllEvent();
  StateMachine::InitState<Splash>(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Splash", "change -1->0"}));
}

TEST_F(States, AnEntryThatChangesStateAgainIsSafe) {
  Login::EnterAction = [this](StateEvent*) {
    log.push_back("enter Login");
    sm->ChangeState<Game>(nullptr, nullptr);  // e.g. a login answered at once
  };
  StateMachine::InitState<Splash>(nullptr);
  sm->ChangeState<Login>(nullptr, nullptr);
  EXPECT_EQ(sm->CurrentState()->GetStateId(), 2);
  EXPECT_EQ(sm->PreviousState()->GetStateId(), 1);
  // The inner change finishes inside Login's entry, so its 1->2 notice comes before the outer
  // 0->1. The current state still ends as Game, with Login before it.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Splash", "change -1->0", "enter Login", "enter Game", "change 1->2",
                                           "change 0->1"}));
}
