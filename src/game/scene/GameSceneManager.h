/*
 * Declares the manager and its typed front: the templates turn a logic class into its object name
 * and pass it to the by-name functions. The maps are static and shared, while the root, the layer
 * counter and the delayed-destroy task belong to the instance.
 */
#pragma once
// Loads world objects by address under "SceneRoot", pairs each with its logic object, stacks them
// and hands the logic object to whoever asks, now or once loaded.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "game/core/SingletonMono.h"
#include "game/scene/BaseSceneObj.h"

class GameSceneManager : public SingletonMono<GameSceneManager> {
 public:
  using LookupCallback = std::function<void(BaseSceneObj*, int)>;

  // Filled only once a template has loaded, unlike allObjBaseDict, which owns the logic from the
  // add on.
  static inline std::map<std::string, eng::Ref<eng::SceneObject>> allObjDict;
  static inline std::map<std::string, std::unique_ptr<BaseSceneObj>> allObjBaseDict;
  // True while the template is loading, which makes DestroyObj wait.
  static inline std::map<std::string, bool> Loadingdict;
  // Works as a set: only the keys count.
  static inline std::map<std::string, bool> NeedDestroydict;
  static inline std::map<std::string, std::vector<std::pair<LookupCallback, int>>> delayCbDict;

  eng::Ref<eng::SceneObject> SceneRoot;
  int SceneLayerIndex = 0;
  eng::TaskHandle delayCloseFunc;

  template <class T>
  void AddSceneObj() {
    AddSceneObjImpl(std::make_unique<T>());
  }

  // The probe is built just to ask for its name, so T needs a cheap default constructor. The
  // callback gets null if the object stored under that name is not a T.
  template <class T>
  void GetSceneObj(std::function<void(T*, int)> callBack, int index = 0) {
    T probe;
    GetSceneObjByName(
        probe.ObjName(), [callBack](BaseSceneObj* o, int i) { callBack(dynamic_cast<T*>(o), i); }, index);
  }

  template <class T>
  void TriggerObjMethod(const std::string& methodName) {
    T probe;
    TriggerObjMethodByName(probe.ObjName(), methodName);
  }

  void GetSceneObjByName(const std::string& name, LookupCallback callBack, int index);
  void TriggerObjMethodByName(const std::string& name, const std::string& methodName);
  void DestroyObj(const std::string& uiname);

  // Forgets every world object (tests and a new run).
  static void ResetAll();

 private:
  void AddSceneObjImpl(std::unique_ptr<BaseSceneObj> obj);
  void OnLoaded(eng::SceneObject* obj);
  void DictionarySort();
  void DestroyNow(const std::string& name);
  eng::Task DelayDestroyObj();
};
