/*
 * Keeps world objects and their logic in step while templates load asynchronously. Adding stores
 * the logic object first and then instantiates the template; OnLoaded pairs the two by name, runs
 * Init, answers waiting lookups and restacks the scene. Destroying an object that is still loading
 * is put off to a task that checks once a frame. The name from ObjName is the key of all the maps
 * and also the asset address, so the two must agree.
 */
#include "game/scene/GameSceneManager.h"

#include <algorithm>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void GameSceneManager::AddSceneObjImpl(std::unique_ptr<BaseSceneObj> obj) {
  const std::string name = obj->ObjName();
  if (!Loadingdict.count(name)) Loadingdict[name] = true;
  if (!SceneRoot) SceneRoot = eng::Ref<eng::SceneObject>(eng::Scene::Current().Find("SceneRoot"));
  // A second add under the same name ends here; its logic object is destroyed on return and no
  // second template is loaded.
  if (allObjBaseDict.count(name)) return;
  // Stored before the load starts, because OnLoaded finds the logic by this name.
  allObjBaseDict[name] = std::move(obj);
  eng::Ref<GameSceneManager> self(this);
  eng::AssetLoader::Instantiate(name, SceneRoot.Get(), [self](eng::SceneObject* o) {
    if (self) self->OnLoaded(o);
  });
}

void GameSceneManager::OnLoaded(eng::SceneObject* obj) {
  if (!obj) return;
  std::string name = obj->Name();
  // Cuts an instance suffix: "Farm(Clone)" gives "Farm". Without a bracket the whole name is kept.
  name = name.substr(0, name.find('('));
  auto it = allObjBaseDict.find(name);
  if (it != allObjBaseDict.end()) {
    ++SceneLayerIndex;
    auto* ctrl = obj->GetComponent<SceneObjControl>();
    BaseSceneObj* logic = it->second.get();
    // Load counter plus category base: a building loaded first gets 1 + 100 = 101, an NPC loaded
    // second 2 + 500 = 502. An object without a control counts as a building, and its Init
    // receives null.
    logic->Index = SceneLayerIndex + static_cast<int>(ctrl ? ctrl->Index : SceneObjControl::EObjtype::BUILDING);
    logic->Init(ctrl);
    auto waiting = delayCbDict.find(name);
    if (waiting != delayCbDict.end()) {
      // Taken out of the map first, so a callback that asks for the same name cannot change the
      // list being walked.
      auto queue = std::move(waiting->second);
      delayCbDict.erase(waiting);
      for (auto& [cb, index] : queue) cb(logic, index);
    }
  }
  obj->SetActive(true);
  allObjDict[name] = eng::Ref<eng::SceneObject>(obj);
  DictionarySort();
  eng::Log::Message(name + " 资源加载完成!");
  Loadingdict[name] = false;
}

void GameSceneManager::DictionarySort() {
  if (allObjDict.empty() || !SceneRoot) return;
  std::vector<std::pair<int, eng::SceneObject*>> order;
  for (auto& [name, ref] : allObjDict) {
    auto it = allObjBaseDict.find(name);
    if (ref && it != allObjBaseDict.end()) order.emplace_back(it->second->Index, ref.Get());
  }
  // Highest Index last: drawn on top.
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  int pos = SceneRoot->ChildCount() - 1;
  // With three children and indices 101, 502 and 103, 502 goes to position 2, 103 to 1 and 101 to
  // 0.
  for (auto& [index, obj] : order) obj->SetSiblingIndex(std::max(0, pos--));
}

void GameSceneManager::GetSceneObjByName(const std::string& name, LookupCallback callBack, int index) {
  auto obj = allObjDict.find(name);
  auto logic = allObjBaseDict.find(name);
  if (obj != allObjDict.end() && obj->second && logic != allObjBaseDict.end()) {
    callBack(logic->second.get(), index);
    return;
  }
  delayCbDict[name].emplace_back(std::move(callBack), index);
}

// Nothing is queued here: an unknown object or method is ignored. The logic exists from the add
// on, so a method can run before its template has loaded.
void GameSceneManager::TriggerObjMethodByName(const std::string& name, const std::string& methodName) {
  auto it = allObjBaseDict.find(name);
  if (it == allObjBaseDict.end()) return;
  auto m = it->second->methods.find(methodName);
  if (m != it->second->methods.end() && m->second) m->second();
}

void GameSceneManager::DestroyObj(const std::string& uiname) {
  auto loading = Loadingdict.find(uiname);
  if (loading != Loadingdict.end() && loading->second) {
    NeedDestroydict[uiname] = true;
    if (!delayCloseFunc.IsRunning()) delayCloseFunc = StartTask(DelayDestroyObj());
    return;
  }
  if (NeedDestroydict.empty() && delayCloseFunc.IsRunning()) {
    delayCloseFunc.Stop();
    delayCloseFunc = {};
  }
  DestroyNow(uiname);
}

void GameSceneManager::DestroyNow(const std::string& name) {
  auto obj = allObjDict.find(name);
  if (obj == allObjDict.end()) return;
  auto logic = allObjBaseDict.find(name);
  // OnExit comes before the release, while the scene object still exists.
  if (logic != allObjBaseDict.end()) logic->second->OnExit();
  if (obj->second) eng::AssetLoader::Release(obj->second.Get());
  allObjDict.erase(obj);
  if (logic != allObjBaseDict.end()) allObjBaseDict.erase(logic);
}

eng::Task GameSceneManager::DelayDestroyObj() {
  while (!NeedDestroydict.empty()) {
    // Names are collected first, since erasing inside the loop over NeedDestroydict would
    // invalidate its iterator.
    std::vector<std::string> ready;
    for (auto& [name, v] : NeedDestroydict) {
      auto l = Loadingdict.find(name);
      if (l == Loadingdict.end() || !l->second) ready.push_back(name);
    }
    for (auto& name : ready) {
      NeedDestroydict.erase(name);
      DestroyNow(name);
      Loadingdict.erase(name);
    }
    co_await eng::NextFrame{};
  }
  delayCloseFunc = {};
}

void GameSceneManager::ResetAll() {
  allObjDict.clear();
  allObjBaseDict.clear();
  Loadingdict.clear();
  NeedDestroydict.clear();
  delayCbDict.clear();
}
