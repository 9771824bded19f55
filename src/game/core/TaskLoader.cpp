/*
 * Keeps two queues that are filled in pairs and emptied in step by one endless coroutine, which
 * Init starts and UnInit stops.
 */
#include "game/core/TaskLoader.h"

#include "game/core/CoroutineMgr.h"

void TaskLoader::AddTaskLoader(std::function<void()> work, std::function<void()> result) {
  actions.push_back(std::move(work));
  results.push_back(std::move(result));
}

void TaskLoader::Init() { dispatch_ = CoroutineMgr::Instance()->StartCoroutine(EWorkType::Assets, Dispatch()); }

void TaskLoader::UnInit() {
  if (CoroutineMgr::HasInstance()) CoroutineMgr::Instance()->StopCoroutine(EWorkType::Assets, dispatch_);
  actions.clear();
  results.clear();
}

eng::Task TaskLoader::Dispatch() {
  for (;;) {
    if (!actions.empty()) {
      // Taken off the queue before it runs, so a work item can queue more work without disturbing
      // the one under way.
      auto work = std::move(actions.front());
      actions.pop_front();
      if (work) work();
      if (!results.empty()) {
        auto result = std::move(results.front());
        results.pop_front();
        if (result) result();
      }
    }
    co_await eng::NextFrame{};
  }
}
