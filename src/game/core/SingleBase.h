#pragma once
// A component singleton: lives on a scene object of its own, named after the class, that survives
// scene changes. Instance() creates it; one placed on a scene by hand becomes the instance too.
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/TypeName.h"

template <class T>
class SingleBase : public eng::Component {
 public:
  static T* Instance() {
    if (T* p = instance.Get()) return p;
    std::lock_guard lock(syncRoot);
    if (T* p = instance.Get()) return p;
    // Strays of T (left from an earlier scene or placed twice) go first.
    for (eng::SceneObject* root : eng::Scene::Current().Roots())
      if (root->GetComponentInChildren<T>(true)) DestroyStrays(root);
    eng::SceneObject* obj = eng::SceneObject::Create(TypeName<T>());
    obj->AddComponent<T>();  // its Awake sets the instance and runs Init
    return instance.Get();
  }
  static void CreateInstance() { Instance(); }
  static bool HasInstance() { return bool(instance); }
  static void DestroyInstance() {
    std::lock_guard lock(syncRoot);
    if (T* p = instance.Get()) {
      p->UnInit();
      eng::SceneObject::Destroy(p->Owner());
    }
    instance.Reset();
  }

  virtual void Init() {}
  virtual void UnInit() {}

  // The creation hook. Final so that no subclass skips it; subclasses use Init.
  void Awake() final {
    if (instance) return;
    instance = eng::Ref<T>(static_cast<T*>(this));
    Owner()->SetName(TypeName<T>());
    if (!Owner()->Parent()) Owner()->SetSurviveSceneChange(true);
    Init();
  }

 private:
  static void DestroyStrays(eng::SceneObject* obj) {
    if (obj->GetComponent<T>()) {
      eng::SceneObject::Destroy(obj);
      return;
    }
    for (eng::SceneObject* child : obj->Children()) DestroyStrays(child);
  }
  static inline eng::Ref<T> instance;
  static inline std::recursive_mutex syncRoot;
};
