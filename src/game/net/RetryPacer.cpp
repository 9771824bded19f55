/*
 * Each scheduled retry replaces a waiting one and raises the count that doubles the next delay
 * until Reset.
 */
#include "game/net/RetryPacer.h"

#include <algorithm>
#include <cmath>

#include "game/core/Scheduler.h"

RetryPacer::~RetryPacer() { Cancel(); }

float RetryPacer::NextDelay() const {
  // With the default limits, the five waits are 1, 2, 4, 8 and 16 seconds.
  return std::min(maxDelay_, firstDelay_ * std::pow(2.f, static_cast<float>(retries_)));
}

bool RetryPacer::Next(std::function<void()> retry) {
  if (retries_ >= maxRetries_) return false;
  Cancel();
  const float delay = NextDelay();
  ++retries_;
  pending_ = Scheduler::DaleyScheduler(delay, std::move(retry));
  return true;
}

void RetryPacer::Reset() {
  Cancel();
  retries_ = 0;
}

void RetryPacer::Cancel() {
  if (pending_) {
    pending_->StopScheduler();
    pending_.reset();
  }
}

bool RetryPacer::Waiting() const { return pending_ && pending_->IsStart(); }
