/*
 * Files each started task under its work group in dic and stops tasks singly, by group or all
 * together.
 */
#include "game/core/CoroutineMgr.h"

#include <algorithm>

eng::TaskHandle CoroutineMgr::StartCoroutine(EWorkType type, eng::Task task) {
  auto& list = dic[type];
  // Finished tasks leave their handles behind; sweep them so a busy group does not grow.
  std::erase_if(list, [](const eng::TaskHandle& h) { return !h.IsRunning(); });
  eng::TaskHandle handle = StartTask(std::move(task), int(type));
  // A task that has already ended when StartTask returns has nothing left to stop and is not
  // filed.
  if (handle.IsRunning()) list.push_back(handle);
  return handle;
}

void CoroutineMgr::StopCoroutine(EWorkType type, const eng::TaskHandle& handle) {
  if (handle.IsNull()) return;
  eng::TaskHandle(handle).Stop();
  if (auto it = dic.find(type); it != dic.end())
    std::erase_if(it->second, [&](const eng::TaskHandle& h) { return h == handle; });
}

void CoroutineMgr::ClearCoroutines(EWorkType type) {
  auto it = dic.find(type);
  if (it == dic.end()) return;
  // Taken out of dic before stopping, so changes to dic while the tasks stop cannot disturb this
  // loop.
  auto handles = std::move(it->second);
  dic.erase(it);
  for (auto& h : handles) h.Stop();
}

void CoroutineMgr::Clear() {
  while (!dic.empty()) ClearCoroutines(dic.begin()->first);
}

void CoroutineMgr::UnInit() {
  Single<CoroutineMgr>::UnInit();
  Clear();
}
