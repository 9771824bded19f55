// Every kind of fault on every class of path, through the real game and the real server: the game
// never crashes or hangs, a start-up fault ends in a box whose retry gets through once the fault
// is gone, a fault in the game leaves the homestead playable, and afterwards the screen and the
// server agree again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultsFixture.h"
#include "game/core/launch/GameManager.h"
#include "game/scene/MainPanel.h"

namespace {

using hstest::Fault;
using hstest::FaultKind;
using hstest::PathClass;
using hstest::StateId;

std::vector<Fault> EveryFault() {
  return {
      {FaultKind::EmptyBody},
      {FaultKind::NotJson},
      {FaultKind::CutJson},
      {.kind = FaultKind::Refusal, .status = 4003, .message = "现在不行"},
      {FaultKind::WrongTypes},
      {.kind = FaultKind::HugeList, .count = 3000},
      {FaultKind::IdsOutOfRange},
      {.kind = FaultKind::HttpStatus, .status = 401},
      {.kind = FaultKind::HttpStatus, .status = 404},
      {.kind = FaultKind::HttpStatus, .status = 500},
      {.kind = FaultKind::Stall, .ms = 1500},
      {FaultKind::Reset},
  };
}

std::string Describe(const Fault& f) {
  return std::string(hstest::Name(f.kind)) + (f.status ? " " + std::to_string(f.status) : "");
}

class FaultSweep : public hstest::FaultsFixture {};

// Tables and the login: a fault at start-up ends in a box (or does no harm); its retry, once the
// fault is gone, reaches the game.
TEST_F(FaultSweep, StartUpFaultsOfferAWayIntoTheGame) {
  for (PathClass cls : {PathClass::Tables, PathClass::Login}) {
    for (const Fault& f : EveryFault()) {
      SCOPED_TRACE(std::string(hstest::Name(cls)) + ": " + Describe(f));
      TearDown();
      SetUp();
      proxy().FaultClass(cls, f);
      ASSERT_NO_FATAL_FAILURE(StartGame());
      ASSERT_TRUE(RunUntil([&] { return Box() || NetErrorShown() || StateId() == 2; }, 30))
          << "stuck in state " << StateId() << " without a way out";
      EXPECT_GT(proxy().FaultedCount(), 0);
      proxy().ClearRule();
      if (Box()) ASSERT_NO_FATAL_FAILURE(TapBox(true));
      if (NetErrorShown()) ASSERT_NO_FATAL_FAILURE(CloseNetError());
      // A box may come more than once (each table that failed, then the login): each retry.
      for (int round = 0; round < 5 && StateId() != 2; ++round) {
        RunUntil([&] { return Box() || StateId() == 2; }, 10);
        if (Box()) ASSERT_NO_FATAL_FAILURE(TapBox(true));
      }
      EXPECT_TRUE(RunUntil([&] { return StateId() == 2; }, 30)) << "state " << StateId();
      EXPECT_FALSE(eng::Platform::QuitRequested());
    }
  }
}

// The player record, plots, orders and the heartbeat, each broken while the player is in the
// homestead: it stays playable, and once the fault is gone the screen and the server agree.
TEST_F(FaultSweep, InGameFaultsLeaveTheHomesteadPlayableAndHealOnce) {
  ASSERT_NO_FATAL_FAILURE(StartInHomestead());
  struct Target {
    PathClass cls;
    std::function<void()> ask;
  } targets[] = {
      {PathClass::PlayerRecord, [] { GameManager::Instance()->UpdateUserdata(nullptr); }},
      {PathClass::Plots,
       [] {
         if (auto* main = UIManager::Instance()->GetUI<MainPanel>()) main->PlantRequest();
       }},
      {PathClass::Orders,
       [] {
         CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net,
                                                  NetTools::HttpGetConnectEx<OrderListResponse>(NetConst::ORDER_LISTS));
       }},
      {PathClass::Heartbeat, [] { GameManager::Instance()->SendHeartBeat(); }},
  };
  for (const Target& t : targets) {
    for (const Fault& f : EveryFault()) {
      SCOPED_TRACE(std::string(hstest::Name(t.cls)) + ": " + Describe(f));
      const int faulted = proxy().FaultedCount();
      proxy().FaultClass(t.cls, f);
      t.ask();
      RunGameSeconds(3);
      EXPECT_GT(proxy().FaultedCount(), faulted);
      EXPECT_TRUE(hstest::InHomestead());
      EXPECT_FALSE(UIManager::Instance()->FindGroup("SplashPanel"));
      proxy().ClearRule();
      if (NetErrorShown()) ASSERT_NO_FATAL_FAILURE(CloseNetError());
      // Paced retries of the fault may still be waiting: let them run out.
      RunCoarseSeconds(20);
      ASSERT_NO_FATAL_FAILURE(ExpectScreenAgreesWithServer());
    }
  }
  EXPECT_FALSE(eng::Platform::QuitRequested());
}

}  // namespace
