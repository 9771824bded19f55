#pragma once
// Paced, bounded automatic retries of a request: each retry waits twice as long as the last (game
// time, up to a cap), and after the last allowed retry the caller is told to give up, so a server
// that is down sees a handful of requests, not a burst.
#include <functional>
#include <memory>

class Scheduler;

class RetryPacer {
 public:
  explicit RetryPacer(float firstDelay = 1.f, float maxDelay = 16.f, int maxRetries = 5)
      : firstDelay_(firstDelay), maxDelay_(maxDelay), maxRetries_(maxRetries) {}
  ~RetryPacer();
  RetryPacer(const RetryPacer&) = delete;
  RetryPacer& operator=(const RetryPacer&) = delete;

  // Runs `retry` after the next delay and answers true; answers false (and schedules nothing) once
  // every retry is spent. A retry still waiting is replaced.
  bool Next(std::function<void()> retry);
  // After a success: the next failure starts from the first delay again. Drops a waiting retry.
  void Reset();
  // Drops a waiting retry, keeping the count.
  void Cancel();

  int Retries() const { return retries_; }
  bool Waiting() const;
  // The delay the next retry would wait.
  float NextDelay() const;

 private:
  float firstDelay_, maxDelay_;
  int maxRetries_;
  int retries_ = 0;
  std::shared_ptr<Scheduler> pending_;
};
