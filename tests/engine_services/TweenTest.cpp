/*
 * Drives tweens and sequences with hand-fed frames and checks the values they write, the callbacks
 * they run and how many stay registered. A tween reads and writes a plain variable through a pair
 * of lambdas, and nothing moves until TweenManager's Update is called, so the tests own the clock
 * and mostly advance it through Run. The manager is one shared instance, which is why the fixture
 * clears it before and after a test. The punch curve at the end is checked as a pure function,
 * without the manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::TweenManager;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { TweenManager::Instance().Clear(); }
  void TearDown() override { TweenManager::Instance().Clear(); }
  // Steps the Tweens phase like frames of the test clock.
  static void Run(float seconds, float frame = 0.02f) {
    // Rounds to the nearest frame count, because a float division can land just under a whole
    // number and a plain cast would then drop a frame. For example, 0.5 seconds at 0.02 gives 25
    // updates.
    int frames = int(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i) TweenManager::Instance().Update(frame, frame);
  }
  // The lambdas capture the fixture, so the tween must be gone before the fixture is; the Clear in
  // TearDown sees to that. No start value is passed, since the tween fetches it through the
  // getter.
  eng::TweenPtr Value(float end, float duration) {
    return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  float value = 0;
};

// One row of the table: a tween from 0 to 10 lasting one second per round, sampled once.
struct EaseLoopCase {
  const char* name;
  Ease ease;
  float delay;
  int loops;
  LoopType type;
  // Seconds since creation, with the delay included: a 0.5 delay sampled at 1.0 is halfway through
  // the tween.
  float at;
  float expected;
  // Also decides the expected number of callbacks and of tweens left: 1 and 0 when true, 0 and 1
  // when false.
  bool complete;
};

TEST_F(TweenTest, EasingDelayAndLoopTable) {
  // A yoyo round going back mirrors the time before easing: in-quad at 1.5 gives 0.5 squared, so
  // 2.5, where easing afresh from 10 down to 0 would give 7.5. The endless yoyo at 10.24 has done
  // ten whole rounds and is 0.24 into a forward one, hence 2.4.
  const EaseLoopCase cases[] = {
      {"linear half", Ease::Linear, 0, 1, LoopType::Restart, 0.5f, 5.0f, false},
      {"linear end", Ease::Linear, 0, 1, LoopType::Restart, 1.0f, 10.0f, true},
      {"linear past end", Ease::Linear, 0, 1, LoopType::Restart, 3.0f, 10.0f, true},
      {"default ease is out-quad", eng::kDefaultEase, 0, 1, LoopType::Restart, 0.5f, 7.5f, false},
      {"in-cubic", Ease::InCubic, 0, 1, LoopType::Restart, 0.5f, 1.25f, false},
      {"out-cubic", Ease::OutCubic, 0, 1, LoopType::Restart, 0.5f, 8.75f, false},
      {"in-out-sine middle", Ease::InOutSine, 0, 1, LoopType::Restart, 0.5f, 5.0f, false},
      {"out-back overshoots", Ease::OutBack, 0, 1, LoopType::Restart, 0.7f, 10.8f, false},
      {"delay holds start", Ease::Linear, 0.5f, 1, LoopType::Restart, 0.4f, 0.0f, false},
      {"delay then half", Ease::Linear, 0.5f, 1, LoopType::Restart, 1.0f, 5.0f, false},
      {"restart second round", Ease::Linear, 0, 2, LoopType::Restart, 1.5f, 5.0f, false},
      {"restart ends at end", Ease::Linear, 0, 2, LoopType::Restart, 2.0f, 10.0f, true},
      {"yoyo going back", Ease::Linear, 0, 2, LoopType::Yoyo, 1.3f, 7.0f, false},
      {"yoyo ends at start", Ease::Linear, 0, 2, LoopType::Yoyo, 2.0f, 0.0f, true},
      {"yoyo eases both ways", Ease::InQuad, 0, 2, LoopType::Yoyo, 1.5f, 2.5f, false},
      {"endless yoyo never ends", Ease::Linear, 0, -1, LoopType::Yoyo, 10.24f, 2.4f, false},
      {"endless restart", Ease::Linear, 0, -1, LoopType::Restart, 7.5f, 5.0f, false},
  };
  for (const auto& c : cases) {
    // Drops the previous row's tween, which may be endless. Left alive it would keep writing
    // value, spoil the count and hold a reference to a completions variable that no longer exists.
    SetUp();
    value = 0;
    int completions = 0;
    Value(10, 1)->SetEase(c.ease)->SetDelay(c.delay)->SetLoops(c.loops, c.type)->OnComplete([&] { ++completions; });
    Run(c.at);
    // A linear tween moves 0.2 per frame here, so this tolerance still catches a result that is
    // one frame off.
    EXPECT_NEAR(value, c.expected, 0.06f) << c.name;
    EXPECT_EQ(completions, c.complete ? 1 : 0) << c.name;
    EXPECT_EQ(TweenManager::Instance().Count(), c.complete ? 0u : 1u) << c.name;
  }
}

TEST_F(TweenTest, NothingMovesInsideTheCreatingCall) {
  value = 3;
  bool done = false;
  // Even a zero duration waits for the next update, so a caller can finish chaining setters before
  // a value changes or a callback runs.
  Value(10, 0)->OnComplete([&] { done = true; });
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(done);
  Run(0.02f);
  EXPECT_EQ(value, 10);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenBegins) {
  Value(10, 1)->SetDelay(0.5f)->SetEase(Ease::Linear);
  Run(0.2f);
  value = 6;  // changed during the delay
  // The tween starts from 6, not from the 0 seen at creation, so halfway is 6 + (10 - 6) / 2 = 8.
  // An early read would give 5.
  Run(0.8f);  // 0.5 into the tween
  EXPECT_NEAR(value, 8.0f, 0.05f);
}

TEST_F(TweenTest, DeadTargetStopsTweenWithoutCallback) {
  auto alive = std::make_shared<bool>(true);
  int completions = 0;
  // The raw pointer is the target's key, while the second argument is asked whether the target
  // still lives. The lambda holds its own shared_ptr copy, so the flag stays readable as long as
  // the tween does.
  Value(10, 1)->SetEase(Ease::Linear)->SetTarget(alive.get(), [alive] { return *alive; })->OnComplete([&] {
    ++completions;
  });
  Run(0.5f);
  float atDeath = value;
  *alive = false;
  Run(1.0f);
  // Compared exactly: once the target is dead, not even one more write may happen.
  EXPECT_EQ(value, atDeath);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(TweenManager::Instance().Count(), 0u);
}

TEST_F(TweenTest, IdsPauseplayAndKill) {
  float a = 0, b = 0;
  // Turns at -120 a second: 1.5 seconds give -180, the paused second adds nothing, and 0.8 more
  // gives -180 - 96 = -276.
  Tween::To([&] { return a; }, [&](float v) { a = v; }, -360, 3)
      ->SetEase(Ease::Linear)
      ->SetLoops(-1)
      ->SetId("music_btn");
  Tween::To([&] { return b; }, [&](float v) { b = v; }, 10, 1)->SetEase(Ease::Linear)->SetId("other");
  EXPECT_TRUE(TweenManager::Instance().IsTweening("music_btn"));
  Run(1.5f);
  EXPECT_NEAR(a, -180, 1);
  // Pause, Play and Kill return how many tweens matched the id. A paused tween still exists but
  // does not count as tweening.
  EXPECT_EQ(TweenManager::Instance().Pause("music_btn"), 1);
  EXPECT_FALSE(TweenManager::Instance().IsTweening("music_btn"));
  Run(1.0f);
  EXPECT_NEAR(a, -180, 1);
  EXPECT_EQ(TweenManager::Instance().Play("music_btn"), 1);
  Run(0.8f);
  EXPECT_NEAR(a, -276, 1);
  EXPECT_EQ(TweenManager::Instance().Kill("music_btn"), 1);
  Run(0.5f);
  EXPECT_NEAR(a, -276, 1);
  EXPECT_EQ(TweenManager::Instance().Kill("music_btn"), 0);
  EXPECT_EQ(TweenManager::Instance().Pause("nobody"), 0);
  // The other id was untouched by the pause and the kill, so its one-second tween has run to its
  // end.
  EXPECT_EQ(b, 10);
}

TEST_F(TweenTest, KillWithCompleteJumpsToEndAndCallsBack) {
  int completions = 0;
  auto t = Value(10, 1)->OnComplete([&] { ++completions; });
  Run(0.1f);
  // Passing true writes the end value and runs the callback inside this call, without waiting for
  // an update.
  t->Kill(true);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  // The handle outlives the tween, so a second kill has to be harmless and must not call back
  // again.
  t->Kill(true);
  EXPECT_EQ(completions, 1);
  Run(0.1f);
  EXPECT_EQ(TweenManager::Instance().Count(), 0u);
}

TEST_F(TweenTest, KillByTargetKey) {
  int key = 0;
  // With a null liveness check the target serves purely as a key for KillTarget.
  Value(10, 1)->SetTarget(&key, nullptr);
  Value(10, 1)->SetTarget(&key, nullptr);
  EXPECT_EQ(TweenManager::Instance().KillTarget(&key), 2);
  Run(0.5f);
  // Both tweens were killed before their first update, so value was never written.
  EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, IgnoringTimeScaleUsesRealFrameTime) {
  Value(10, 1)->SetEase(Ease::Linear)->SetUpdate(true);
  // Update takes the scaled frame time first and the real one second. SetUpdate(true) selects the
  // real one: 25 frames of 0.02 make 0.5 seconds, half of the way to 10.
  for (int i = 0; i < 25; ++i) TweenManager::Instance().Update(0.0f, 0.02f);  // game paused
  EXPECT_NEAR(value, 5, 0.05f);
}

TEST_F(TweenTest, SequenceRunsAppendedJoinedIntervalsAndCallbacksInOrder) {
  float a = 0, b = 0, c = 0;
  std::vector<std::string> log;
  auto s = eng::Sequence::Create();
  s->Append(Tween::To([&] { return a; }, [&](float v) { a = v; }, 1, 0.5f)->SetEase(Ease::Linear));
  // Join starts together with the tween appended just before it and adds no length here. The
  // timeline is a and c from 0 to 0.5, b to 0.6, the interval to 0.9, then the callback.
  s->Join(Tween::To([&] { return c; }, [&](float v) { c = v; }, 2, 0.5f)->SetEase(Ease::Linear));
  s->Append(Tween::To([&] { return b; }, [&](float v) { b = v; }, 1, 0.1f)->OnComplete([&] { log.push_back("b"); }));
  s->AppendInterval(0.3f);
  s->AppendCallback([&] { log.push_back("cb"); });
  s->OnComplete([&] { log.push_back("seq"); });
  EXPECT_NEAR(s->Duration(), 0.9f, 1e-5f);
  EXPECT_EQ(TweenManager::Instance().Count(), 1u);  // children belong to the sequence
  Run(0.26f);
  EXPECT_NEAR(a, 0.5f, 0.03f);
  EXPECT_NEAR(c, 1.0f, 0.05f);
  // Exactly 0, because b's turn has not come at 0.26 seconds.
  EXPECT_EQ(b, 0);
  Run(0.34f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // At 0.6 seconds b has finished and the interval is running, so neither the appended callback
  // nor the sequence's own completion may have run.
  EXPECT_EQ(log, std::vector<std::string>{"b"});
  Run(0.4f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "cb", "seq"}));
  EXPECT_EQ(TweenManager::Instance().Count(), 0u);
}

TEST_F(TweenTest, RestartingSequenceReplaysFromTheStartValues) {
  // A hand that moves, tilts and rests, then starts over, forever.
  float x = 90, rot = 0;
  auto s = eng::Sequence::Create();
  s->Append(Tween::To([&] { return x; }, [&](float v) { x = v; }, 50, 0.5f)->SetEase(Ease::Linear));
  s->Append(Tween::To([&] { return rot; }, [&](float v) { rot = v; }, 15, 0.1f)->SetEase(Ease::Linear));
  s->Append(Tween::To([&] { return rot; }, [&](float v) { rot = v; }, 0, 0.1f)->SetEase(Ease::Linear));
  s->AppendInterval(0.3f);
  // One round lasts 0.5 + 0.1 + 0.1 + 0.3 = 1 second.
  s->SetLoops(-1);
  Run(0.6f);
  EXPECT_EQ(x, 50);
  EXPECT_NEAR(rot, 15, 0.5f);
  Run(0.64f);  // 0.24 into the second round
  // x ended the first round at 50, so reading the start again would leave it there. Replaying from
  // the remembered 90 gives 90 - 40 * 0.48 = 70.8.
  EXPECT_NEAR(x, 70.8f, 1.0f);
  EXPECT_NEAR(rot, 0, 0.01f);
  EXPECT_EQ(TweenManager::Instance().Count(), 1u);
}

TEST_F(TweenTest, RestartFromItsOwnCompletionPlaysAgain) {
  float x = 90;
  int rounds = 0;
  eng::SequencePtr s = eng::Sequence::Create();
  s->Append(Tween::To([&] { return x; }, [&](float v) { x = v; }, 50, 0.5f)->SetEase(Ease::Linear));
  s->AppendInterval(0.3f);
  s->OnComplete([&] {
    ++rounds;
    // Restart is called while the sequence is still completing, so the manager must keep it
    // instead of removing it afterwards. It also puts x back to its start value at once.
    s->Restart();
  });
  Run(0.8f);
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(x, 90);  // back at the start
  Run(0.26f);
  EXPECT_NEAR(x, 70, 1.0f);
  Run(0.54f);
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(TweenManager::Instance().Count(), 1u);
  // The sequence is live again and its lambdas refer to locals, so it is ended before they go out
  // of scope.
  s->Kill();
}

TEST_F(TweenTest, CompletionCallbackMayStartAndKillTweens) {
  float other = 0;
  eng::TweenPtr victim = Tween::To([&] { return other; }, [&](float v) { other = v; }, 5, 10);
  eng::TweenPtr follow;
  Value(1, 0.1f)->OnComplete([&] {
    // Kills one tween and creates another while the manager is in the middle of its update, so its
    // list changes during the walk.
    victim->Kill();
    follow = Value(2, 0.1f);
  });
  Run(0.1f);
  EXPECT_FALSE(victim->IsActive());
  ASSERT_TRUE(follow);
  EXPECT_EQ(value, 1);  // the new tween starts with the next frame
  // One frame more than the 0.1 seconds the follow-up needs.
  Run(0.12f);
  EXPECT_EQ(value, 2);
}

TEST_F(TweenTest, ANestedTweenCannotJoinTwoSequences) {
  auto t = Value(1, 1);
  auto s1 = eng::Sequence::Create()->Append(t);
  // The second Append is ignored because the tween already belongs to the first sequence, so the
  // duration stays 0.
  auto s2 = eng::Sequence::Create()->Append(t);
  EXPECT_EQ(s1->Duration(), 1);
  EXPECT_EQ(s2->Duration(), 0);
}

}  // namespace

namespace {
// With 10 as the second argument the curve is near its first peak at 0.05 and on the way back at
// 0.15. The third argument scales the backward swing linearly, and 0 removes it.
TEST(PunchCurve, SwingsDecayAndRestAtBothEnds) {
  EXPECT_EQ(eng::PunchCurve(0, 10, 1), 0);
  EXPECT_EQ(eng::PunchCurve(1, 10, 1), 0);
  // First swing goes the punch's way, the second back past rest by the elasticity.
  EXPECT_GT(eng::PunchCurve(0.05f, 10, 1), 0.9f);
  EXPECT_LT(eng::PunchCurve(0.15f, 10, 1), -0.8f);
  EXPECT_NEAR(eng::PunchCurve(0.15f, 10, 0), 0, 1e-6f);
  EXPECT_NEAR(eng::PunchCurve(0.15f, 10, 0.5f), eng::PunchCurve(0.15f, 10, 1) * 0.5f, 1e-5f);
  // Absolute values, so the check concerns the decay and not the direction of the late swing.
  float early = std::abs(eng::PunchCurve(0.05f, 10, 1)), late = std::abs(eng::PunchCurve(0.85f, 10, 1));
  EXPECT_GT(early, 4 * late);
}
}  // namespace
