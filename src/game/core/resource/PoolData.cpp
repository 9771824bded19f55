/*
 * Queues idle objects first in, first out: PushObj hides and parks them, GetObj takes from the
 * front. GetObj asks HasObj first, which drops entries that were destroyed while waiting, so the
 * front entry is alive.
 */
#include "game/core/resource/PoolData.h"

#include <algorithm>

PoolData::PoolData(const std::string& poolDataName, eng::SceneObject* poolRoot) {
  fatherObj = eng::SceneObject::Create(poolDataName, poolRoot);
}

// This query also edits the list: dead entries go before it answers.
bool PoolData::HasObj() {
  objLst.erase(std::remove_if(objLst.begin(), objLst.end(),
                              [](const eng::Ref<eng::SceneObject>& r) { return !r || r->IsDestroying(); }),
               objLst.end());
  return !objLst.empty();
}

eng::SceneObject* PoolData::GetObj() {
  if (!HasObj()) return nullptr;
  eng::SceneObject* obj = objLst.front().Get();
  objLst.erase(objLst.begin());
  obj->SetActive(true);
  obj->SetParent(nullptr);
  return obj;
}

void PoolData::PushObj(eng::SceneObject* obj) {
  if (!obj || obj->IsDestroying()) return;
  obj->SetActive(false);
  if (std::find(objLst.begin(), objLst.end(), eng::Ref<eng::SceneObject>(obj)) == objLst.end())
    objLst.emplace_back(obj);
  obj->SetParent(fatherObj.Get());
}
