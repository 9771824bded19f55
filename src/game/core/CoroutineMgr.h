#pragma once
// Runs resumable tasks on its own scene object, by work group, so a whole group can be stopped.
#include <map>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/EWorkType.h"
#include "game/core/Single.h"

class CoroutineMgr : public Single<CoroutineMgr> {
 public:
  eng::TaskHandle StartCoroutine(EWorkType type, eng::Task task);
  void StopCoroutine(EWorkType type, const eng::TaskHandle& handle);
  void ClearCoroutines(EWorkType type);
  void Clear();
  void UnInit() override;

  std::map<EWorkType, std::vector<eng::TaskHandle>> dic;
};
