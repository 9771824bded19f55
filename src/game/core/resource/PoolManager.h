#pragma once
// Keeps objects that are no longer shown (customers, crop looks, flying icons) and hands them
// out again instead of making new ones. Never destroys them; no size limit.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "game/core/SingletonMono.h"
#include "game/core/resource/PoolData.h"

class PoolManager : public SingletonMono<PoolManager> {
 public:
  // A waiting object of that name at once, or a new one from the template `name` (later).
  void GetObj(const std::string& name, std::function<void(eng::SceneObject*)> callback);
  void PushObj(eng::SceneObject* obj);
  // A waiting object named like `templ`, or a copy of it; at once.
  eng::SceneObject* GetInstantiateObject(eng::SceneObject* templ);
  // Forgets every group and the root (the objects stay where they are).
  void Clear();

  std::map<std::string, std::unique_ptr<PoolData>> poolDic;
  eng::Ref<eng::SceneObject> poolRoot;

 private:
  void EnsureRoot();
  PoolData* Group(const std::string& name);
};
