// Answers pushed from many threads while the main thread dispatches: none lost, order kept per thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/adoverlay/AdOverlay.h"
#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"
#include "game/sdk/SdkTasks.h"

TEST(SdkQueue, FloodFromEightThreadsIsDeliveredInOrderPerThread) {
  constexpr int kThreads = 8, kPerThread = 1250;
  std::vector<int> next(kThreads, 0);  // touched on this (main) thread only
  int delivered = 0, outOfOrder = 0;
  std::atomic<bool> go{false};
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int s = 0; s < kPerThread; ++s)
        PushMainThreadTask([&, t, s] {
          if (next[t] != s) outOfOrder++;
          next[t] = s + 1;
          delivered++;
        });
    });
  }
  go = true;
  while (delivered < kThreads * kPerThread) DispatchSdkTasks();
  for (auto& s : senders) s.join();
  EXPECT_EQ(delivered, kThreads * kPerThread);
  EXPECT_EQ(outOfOrder, 0);
}

TEST(SdkQueue, OneTaskPerDispatchAndAFailingTaskIsLoggedAndSkipped) {
  std::vector<int> ran;
  PushMainThreadTask([&] { ran.push_back(1); });
  PushMainThreadTask([] { throw std::runtime_error("broken answer"); });
  PushMainThreadTask([&] { ran.push_back(3); });
  eng::LogCapture log;
  DispatchSdkTasks();
  EXPECT_EQ(ran, std::vector<int>{1});
  DispatchSdkTasks();  // the failing one is dropped and the next runs in the same dispatch
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "broken answer"), 1);
  DispatchSdkTasks();
  EXPECT_EQ(ran.size(), 2u);
}

// Without a Java VM (it failed to start) the overlay still comes up and draws nothing.
TEST(AdOverlayWithoutVm, StartsAndStaysIdle) {
  eng::TestDriver driver;
  eng::LogCapture log;
  eng::AdOverlay overlay(driver.GetEngine(), nullptr);
  driver.Step(3);
  EXPECT_FALSE(overlay.IsShowing());
  EXPECT_FALSE(overlay.Tap(10, 10));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no Java VM"), 1);
}
