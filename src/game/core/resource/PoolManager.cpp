/*
 * Sorts idle objects into groups keyed by object name, under one root. Taking an object tries the
 * group first and makes a new one only when none waits; the new one is named after its key, so
 * PushObj later finds the same group. Taking and returning both begin with EnsureRoot, because
 * losing the root invalidates the groups.
 */
#include "game/core/resource/PoolManager.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "game/core/resource/ResourceManager.h"

void PoolManager::EnsureRoot() {
  if (poolRoot && !poolRoot->IsDestroying()) return;
  // The groups lived under the old root and went with it.
  poolDic.clear();
  poolRoot = eng::SceneObject::Create("Pool");
}

PoolData* PoolManager::Group(const std::string& name) {
  auto it = poolDic.find(name);
  if (it == poolDic.end()) return nullptr;
  if (!it->second->fatherObj) {  // its parent was destroyed from outside
    poolDic.erase(it);
    return nullptr;
  }
  return it->second.get();
}

void PoolManager::GetObj(const std::string& name, std::function<void(eng::SceneObject*)> callback) {
  EnsureRoot();
  if (PoolData* group = Group(name); group && group->HasObj()) {
    eng::SceneObject* obj = group->GetObj();
    // A reused object is handed over before GetObj returns, so the callback must cope with running
    // inside the caller.
    if (callback) callback(obj);
    return;
  }
  ResourceManager::Instance()->InstantiateTemplate(name, [name, callback](eng::SceneObject* obj) {
    if (obj) obj->SetName(name);  // so that it goes back to this group
    if (callback) callback(obj);
  });
}

void PoolManager::PushObj(eng::SceneObject* obj) {
  if (!obj || obj->IsDestroying()) return;
  EnsureRoot();
  PoolData* group = Group(obj->Name());
  if (!group) {
    auto made = std::make_unique<PoolData>(obj->Name(), poolRoot.Get());
    group = made.get();
    poolDic[obj->Name()] = std::move(made);
  }
  group->PushObj(obj);
}

eng::SceneObject* PoolManager::GetInstantiateObject(eng::SceneObject* templ) {
  EnsureRoot();
  if (!templ) return nullptr;
  if (PoolData* group = Group(templ->Name()); group && group->HasObj()) return group->GetObj();
  std::string error;
  eng::SceneObject* copy = eng::AssetLoader::Clone(templ, nullptr, &error);
  if (!copy) {
    eng::Log::Error("PoolManager: cannot copy " + templ->Name() + ": " + error);
    return nullptr;
  }
  copy->SetName(templ->Name());
  // The template may be inactive; a copy is handed out active, just like a reused object.
  copy->SetActive(true);
  return copy;
}

void PoolManager::Clear() {
  // Objects still waiting are no longer found afterwards; the next take or return makes a new
  // root.
  poolDic.clear();
  poolRoot.Reset();
}
