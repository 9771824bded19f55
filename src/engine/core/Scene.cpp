/*
 * Keeps the root objects, walks them for updates and carries out deferred destruction.
 * SceneObject::Destroy fills the two pending lists during the frame, and FlushDestroyed empties
 * them, components first and then whole objects.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace eng {
namespace {
Scene* gCurrentScene = nullptr;
}

Scene& Scene::Current() {
  static Scene fallback;
  return gCurrentScene ? *gCurrentScene : fallback;
}

void Scene::SetCurrent(Scene* scene) { gCurrentScene = scene; }

Scene::~Scene() { Clear(); }

// DestroyNow unlinks the object from roots_, which is what ends this loop. Roots created by
// OnDestroy land in the same list and are taken too.
void Scene::Clear() {
  while (!roots_.empty()) roots_.back()->DestroyNow();
  pendingObjects_.clear();
  pendingComponents_.clear();
}

SceneObject* Scene::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto* r : roots_)
    if (r->Name() == first) return slash == std::string_view::npos ? r : r->FindPath(path.substr(slash + 1));
  return nullptr;
}

SceneObject* Scene::Find(std::string_view name) const {
  for (auto* r : roots_)
    if (r->Name() == name) return r;
  for (auto* r : roots_)
    if (auto* found = r->Find(name)) return found;
  return nullptr;
}

// Indexed, with the size read anew each turn, because an Update may add roots and reallocate the
// list.
void Scene::UpdateComponents() {
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->RunUpdates();
}

void Scene::FlushDestroyed() {
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // Held as handles: a pending child may already have gone with its pending parent.
    std::vector<Ref<Component>> comps(pendingComponents_.begin(), pendingComponents_.end());
    std::vector<Ref<SceneObject>> objs(pendingObjects_.begin(), pendingObjects_.end());
    // Emptied before any callback runs, so whatever OnDestroy marks forms the next batch of the
    // outer loop.
    pendingComponents_.clear();
    pendingObjects_.clear();
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      SceneObject* owner = c->owner_;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      auto& list = owner->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          // Handles must read as missing before the component's destructor runs.
          c->KillToken();
          list.erase(it);
          break;
        }
    }
    for (auto& ref : objs)
      if (SceneObject* o = ref.Get()) o->DestroyNow();
  }
}

// Destroy only marks, so these roots stay listed until FlushDestroyed.
void Scene::DestroyNonSurvivors() {
  auto roots = roots_;
  for (auto* r : roots)
    if (!r->SurvivesSceneChange()) SceneObject::Destroy(r);
}

}  // namespace eng
