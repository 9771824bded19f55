/*
 * Checks how TaskQueue hands work to the thread that calls Dispatch. Tasks made by Note append a
 * word to the fixture's log when they run, so the log's content after each Dispatch shows what ran
 * and in which order. The cases cover pacing, a task that needs several polls, repeated pushes,
 * exceptions, pushes from inside a task, and pushes from many threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/sdk/DefaultTask.h"
#include "game/sdk/MainThreadTask.h"
#include "game/sdk/TaskQueue.h"

namespace {
// Fails at a chosen stage: with inWork false, work reports success so that the queue goes on to
// the completion, which throws.
struct Throwing : ITask {
  bool inWork;
  explicit Throwing(bool w) : inWork(w) {}
  bool work() override {
    if (inWork) throw std::runtime_error("work broke");
    return true;
  }
  void workComplate() override { throw std::runtime_error("completion broke"); }
};
}  // namespace

// The queue is a singleton, so TearDown destroys it to keep leftover tasks from reaching the next
// test. Note's tasks capture the fixture and must not run after it is gone.
class Queue : public ::testing::Test {
 protected:
  void TearDown() override { TaskQueue::DestroyInstance(); }
  TaskQueue* q = TaskQueue::Instance();
  std::vector<std::string> log;
  std::shared_ptr<ITask> Note(std::string s) {
    return std::make_shared<MainThreadTask>([this, s] { log.push_back(s); });
  }
};

TEST_F(Queue, OneAnswerPerDispatchInPushOrder) {
  q->PushTask(Note("a"));
  q->PushTask(Note("b"));
  q->PushTask(Note("c"));
  q->Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  q->Dispatch();
  q->Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  q->Dispatch();  // empty: nothing
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(Queue, ALongTaskHoldsBackThoseBehindIt) {
  int polls = 0;
  bool ready = false;
  // The first function is polled once per Dispatch until it returns true; the second is the
  // completion.
  q->PushTask(std::make_shared<DefaultTask>(
      [&] {
        ++polls;
        return ready;
      },
      [&] { log.push_back("config"); }));
  q->PushTask(Note("sdk answer"));
  for (int i = 0; i < 3; ++i) q->Dispatch();
  EXPECT_EQ(polls, 3);
  EXPECT_TRUE(log.empty());
  // The fourth poll succeeds and its completion runs in that same Dispatch, but the task behind it
  // still waits for the next one.
  ready = true;
  q->Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"config"}));
  q->Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"config", "sdk answer"}));
}

TEST_F(Queue, AWaitingTaskIsQueuedOnceThePolledOneMayComeAgain) {
  auto same = Note("x");
  q->PushTask(same);
  q->PushTask(same);
  EXPECT_EQ(q->WaitingCount(), 1u);
  int polls = 0;
  // Finishes on its second poll. The count is never reset, so a later run finishes on its first
  // poll, which gives the total of 3 below.
  std::shared_ptr<DefaultTask> slow = std::make_shared<DefaultTask>([&] { return ++polls >= 2; }, nullptr);
  q->PushTask(slow);
  q->Dispatch();  // x
  q->Dispatch();  // slow, first poll: now the current task, not waiting
  EXPECT_EQ(q->CurrentTask(), slow);
  // Accepted although the task is still being polled, because only waiting tasks are checked for
  // duplicates. The waiting count of 1 is this second entry.
  q->PushTask(slow);
  EXPECT_EQ(q->WaitingCount(), 1u);
  q->Dispatch();  // slow finishes
  EXPECT_EQ(q->WaitingCount(), 1u);
  q->Dispatch();  // and runs again from the queue
  EXPECT_EQ(polls, 3);
  // A null task is ignored rather than queued.
  q->PushTask(nullptr);
  EXPECT_EQ(q->WaitingCount(), 0u);
}

TEST_F(Queue, AFailingTaskIsLoggedDroppedAndTheNextOneRunsInTheSameDispatch) {
  // Each round drains the queue, with "next" and "later" both run, so the second starts empty. The
  // log capture is new each round and counts only that round's error.
  for (bool inWork : {true, false}) {
    SCOPED_TRACE(inWork ? "work" : "workComplate");
    eng::LogCapture cap;
    log.clear();
    q->PushTask(std::make_shared<Throwing>(inWork));
    q->PushTask(Note("next"));
    q->PushTask(Note("later"));
    q->Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"next"}));
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, inWork ? "work broke" : "completion broke"), 1);
    EXPECT_EQ(q->CurrentTask(), nullptr);
    q->Dispatch();
    EXPECT_EQ(log.back(), "later");
  }
}

TEST_F(Queue, ACompletionMayPushMoreWork) {
  // The completion calls PushTask on the queue that is running it, so Dispatch must allow re-entry
  // at that point; holding a non-recursive lock there would deadlock.
  q->PushTask(std::make_shared<MainThreadTask>([&] {
    log.push_back("first");
    q->PushTask(Note("pushed from inside"));
  }));
  q->Dispatch();
  q->Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "pushed from inside"}));
}

TEST_F(Queue, OnceTaskQueueIsASeparateQueue) {
  q->PushTask(Note("main"));
  OnceTaskQueue::Instance()->PushTask(Note("console"));
  OnceTaskQueue::Instance()->Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"console"}));
  EXPECT_EQ(q->WaitingCount(), 1u);
  // TearDown destroys only TaskQueue, so this second singleton has to be removed here.
  OnceTaskQueue::DestroyInstance();
}

// The hand-over from Java threads: 8 producers push while the main thread dispatches. Each task
// runs once, on the dispatching thread, in push order per producer. Run under the tsan preset too.
TEST_F(Queue, FloodFromEightThreadsRunsEachTaskOnceInOrderPerThread) {
  constexpr int kThreads = 8, kPerThread = 1250, kTotal = kThreads * kPerThread;
  std::vector<std::vector<int>> seen(kThreads);
  // One counter per task, at t * 1250 + i: thread 2's task 5 uses slot 2505 of 10000. Neither this
  // nor seen has a lock, because only the dispatching thread should touch them while tasks run.
  std::vector<int> runs(kTotal, 0);
  const auto mainThread = std::this_thread::get_id();
  std::atomic<bool> offMain{false};
  std::atomic<bool> go{false};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i)
        q->PushTask(std::make_shared<MainThreadTask>([&, t, i] {
          if (std::this_thread::get_id() != mainThread) offMain = true;
          seen[t].push_back(i);
          ++runs[t * kPerThread + i];
        }));
    });
  // Releases all producers together, so that their pushes overlap with each other and with the
  // dispatching.
  go = true;
  int done = 0;
  while (done < kTotal) {
    // The sizes summed before and after show how many tasks one Dispatch ran: 0 when it found
    // nothing, otherwise 1.
    size_t before = 0;
    for (auto& s : seen) before += s.size();
    q->Dispatch();
    size_t after = 0;
    for (auto& s : seen) after += s.size();
    ASSERT_LE(after - before, 1u) << "more than one task in a dispatch";
    done = int(after);
    if (after == before) std::this_thread::yield();
  }
  for (auto& p : producers) p.join();
  // With all producers finished, one more Dispatch would run a task queued twice, and its counter
  // would then fail the check for exactly 1.
  q->Dispatch();
  EXPECT_FALSE(offMain);
  for (int n : runs) ASSERT_EQ(n, 1);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(int(seen[t].size()), kPerThread);
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  EXPECT_EQ(q->WaitingCount(), 0u);
}
