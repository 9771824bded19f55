#pragma once
// One group of pooled objects of the same name, waiting under their group's parent.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

class PoolData {
 public:
  PoolData(const std::string& poolDataName, eng::SceneObject* poolRoot);

  // The oldest waiting object, active and at the top level (local position kept). Objects
  // destroyed while waiting are skipped; null when none is left.
  eng::SceneObject* GetObj();
  // Inactive, appended, under fatherObj (local position kept). Pushing one twice keeps one entry.
  void PushObj(eng::SceneObject* obj);
  bool HasObj();

  eng::Ref<eng::SceneObject> fatherObj;
  std::vector<eng::Ref<eng::SceneObject>> objLst;
};
