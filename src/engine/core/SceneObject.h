#pragma once
// A node of the scene tree: name, active flag, parent, ordered children, transform, components.
// The tree owns its objects; destruction is deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class SceneObject : public Object {
 public:
  // A new object under parent (or a root of the current scene), at the end of the children.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  // Marks for destruction at the end of this frame; its tasks stop now. Safe to call twice.
  static void Destroy(SceneObject* obj);
  static void Destroy(Component* component);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& GetScene() const { return *scene_; }

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroying() const { return dying_; }

  // Kept through a scene change (the scene's roots only).
  bool SurvivesSceneChange() const { return survive_; }
  void SetSurviveSceneChange(bool survive) { survive_ = survive; }

  SceneObject* Parent() const { return parent_; }
  // Moves under parent (nullptr: a root) at index (-1: last). The local transform is kept unless
  // keepWorldPosition. Refuses (logs) to move under itself or a descendant.
  bool SetParent(SceneObject* parent, int index = -1, bool keepWorldPosition = false);
  const std::vector<SceneObject*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped; restacks among the siblings
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const SceneObject* ancestor) const;  // true for itself too

  // Direct child by name, or a path of names "a/b/c" below this object.
  SceneObject* FindChild(std::string_view name) const;
  SceneObject* FindPath(std::string_view path) const;
  // First object of that name below this one, depth first.
  SceneObject* Find(std::string_view name) const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->dying_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->dying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (auto* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  ~SceneObject() override;

 private:
  friend class Scene;
  friend class Component;
  SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

  void Attach(std::unique_ptr<Component> c);
  std::vector<SceneObject*>& SiblingList() const;
  void HierarchyActiveChanged(bool nowActive);
  void MarkDying();
  void RunUpdates();
  void DestroyNow();

  Scene* scene_;
  std::string name_;
  bool active_ = true;
  bool dying_ = false;
  bool survive_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

inline void Destroy(SceneObject* obj) { SceneObject::Destroy(obj); }
inline void Destroy(Component* component) { SceneObject::Destroy(component); }

}  // namespace eng
