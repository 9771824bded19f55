#include "game/sdk/SdkTasks.h"

#include <deque>
#include <exception>
#include <mutex>

#include "game/sdk/SdkLog.h"

namespace {
std::mutex gMu;
std::deque<std::function<void()>> gTasks;
}  // namespace

void PushMainThreadTask(std::function<void()> work) {
  std::lock_guard lock(gMu);
  gTasks.push_back(std::move(work));
}

void DispatchSdkTasks() {
  while (true) {
    std::function<void()> task;
    {
      std::lock_guard lock(gMu);
      if (gTasks.empty()) return;
      task = std::move(gTasks.front());
      gTasks.pop_front();
    }
    if (!task) continue;
    try {
      task();
      return;
    } catch (const std::exception& e) {
      sdklog::Error(std::string("queued SDK task failed: ") + e.what());
    }
  }
}
