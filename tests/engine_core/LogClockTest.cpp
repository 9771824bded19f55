/*
 * Checks that log capture nests and copes with many threads, and that the clocks keep scaled game
 * time apart from real time. TestClock and TestDriver advance by a fixed step, which makes exact
 * sums possible; the RealClock test has to sleep.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"

using namespace eng;

TEST(Log, CaptureKeepsLevelAndTextAndRestoresPreviousSink) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Message("hello");
    Log::Warning("careful 注意");
    Log::Error("broken");
    auto lines = inner.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Message);
    EXPECT_EQ(lines[1].text, "careful 注意");
    EXPECT_EQ(inner.Count(LogLevel::Error, "brok"), 1);
    EXPECT_EQ(inner.Count(LogLevel::Warning, "brok"), 0);
  }
  // The three earlier lines went to inner alone, so outer ends up with this one line.
  Log::Message("after");
  EXPECT_EQ(outer.Lines().size(), 1u);
  EXPECT_TRUE(outer.Contains("after"));
}

TEST(Log, LinesFromManyThreadsAllArriveWhole) {
  LogCapture cap;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) Log::Message("thread " + std::to_string(t) + " line");
    });
  for (auto& th : threads) th.join();
  auto lines = cap.Lines();
  // 8 threads times 200 lines. The loop below compares the last five characters, so a line cut
  // short at its end would show.
  ASSERT_EQ(lines.size(), 1600u);
  for (auto& l : lines) EXPECT_EQ(l.text.substr(l.text.size() - 5), " line");
}

TEST(Clock, TimeScaleSlowsGameTimeButNotRealTime) {
  TestClock clock(0.1);
  clock.SetTimeScale(0.5);
  // Ten ticks of 0.1 s at scale 0.5 give 10 * 0.05 = 0.5 s of game time and 1.0 s of real time.
  for (int i = 0; i < 10; ++i) clock.Tick();
  EXPECT_EQ(clock.frameCount(), 10u);
  EXPECT_NEAR(clock.deltaTime(), 0.05, 1e-12);
  EXPECT_NEAR(clock.unscaledDeltaTime(), 0.1, 1e-12);
  EXPECT_NEAR(clock.time(), 0.5, 1e-9);
  EXPECT_NEAR(clock.realtimeSinceStartup(), 1.0, 1e-9);
  clock.SetTimeScale(-3);  // never runs backwards
  clock.Tick();
  EXPECT_EQ(clock.deltaTime(), 0);
}

TEST(Clock, RealClockCapsALongStall) {
  // The using-declarations make Tick callable from the test and inherit the constructor that takes
  // the 0.05 s cap.
  struct Probe : RealClock {
    using Clock::Tick;
    using RealClock::RealClock;
  } clock(0.05);
  // 80 ms exceeds the 50 ms cap: the frame delta is limited, while realtimeSinceStartup still
  // counts the full stall.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  clock.Tick();
  EXPECT_LE(clock.unscaledDeltaTime(), 0.05);
  EXPECT_GE(clock.realtimeSinceStartup(), 0.08);
}

TEST(Clock, TimeFacadeReadsTheRunningEngine) {
  TestDriver driver(0.25);
  driver.Step(4);
  EXPECT_EQ(Time::frameCount(), 4u);
  EXPECT_DOUBLE_EQ(Time::time(), 1.0);
  // 90 s in steps of 0.25 s is 360 frames, and 1 + 90 gives the 91 s below.
  driver.RunFor(90);
  EXPECT_EQ(Time::frameCount(), 4u + 360u);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 91.0, 1e-9);
}
