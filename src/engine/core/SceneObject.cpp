/*
 * Builds and reshapes the object tree and drives component callbacks from it. Each change of
 * active state, parent or component list ends in Awake, OnEnable or OnDisable where the effective
 * state calls for it. Destroy only marks and queues; DestroyNow later runs the last callbacks and
 * frees the subtree. Callbacks may change the tree while it is being walked, so loops go by index
 * and flags are set before the calls they guard.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  Scene* scene = parent ? parent->scene_ : &Scene::Current();
  auto* obj = new SceneObject(scene, std::move(name));
  obj->parent_ = parent;
  obj->SiblingList().push_back(obj);
  return obj;
}

void SceneObject::Destroy(SceneObject* obj) {
  if (!obj || obj->dying_) return;
  // The whole subtree is marked but only its top is queued, since DestroyNow takes the children
  // along. A later Destroy on a marked child returns early.
  obj->MarkDying();
  obj->scene_->pendingObjects_.push_back(obj);
}

void SceneObject::Destroy(Component* c) {
  if (!c || c->dying_) return;
  c->dying_ = true;
  c->StopAllTasks();
  if (c->owner_) c->owner_->scene_->pendingComponents_.push_back(c);
}

void SceneObject::MarkDying() {
  dying_ = true;
  for (auto& c : components_) c->StopAllTasks();
  for (auto* child : children_) child->MarkDying();
}

bool SceneObject::ActiveInHierarchy() const {
  for (auto* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  bool was = ActiveInHierarchy();
  active_ = active;
  bool now = ActiveInHierarchy();
  // Under an inactive parent both values are false, so the flag changes without any callback.
  if (was != now) HierarchyActiveChanged(now);
}

void SceneObject::HierarchyActiveChanged(bool now) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->dying_) continue;
    if (now) {
      // A component added while the object was inactive gets its postponed Awake here.
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enabledCalled_ && !c->dying_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else {
      // Going inactive stops the tasks hosted here.
      c->StopAllTasks();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
    if (ActiveInHierarchy() != now) return;  // a callback flipped it back; that call did the rest
  }
  // A child switched off by its own flag was inactive before and stays so, hence its subtree is
  // skipped.
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->active_) children_[i]->HierarchyActiveChanged(now);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (!ActiveInHierarchy() || dying_) return;
  raw->awoken_ = true;
  raw->Awake();
  // Awake may have disabled or destroyed the component or switched the object off, so the state is
  // checked again.
  if (raw->enabled_ && !raw->dying_ && ActiveInHierarchy()) {
    raw->enabledCalled_ = true;
    raw->OnEnable();
  }
}

std::vector<SceneObject*>& SceneObject::SiblingList() const { return parent_ ? parent_->children_ : scene_->roots_; }

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (auto* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

bool SceneObject::SetParent(SceneObject* parent, int index, bool keepWorldPosition) {
  // IsChildOf is true for the object itself too, so this one test rules out every cycle.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Cannot move '" + name_ + "' under itself or its own child '" + parent->name_ + "'");
    return false;
  }
  // World values must be read before parent_ changes, because they depend on the old parent chain.
  Affine2 world = transform_.WorldMatrix();
  float worldZ = transform_.position().z;
  bool was = ActiveInHierarchy();
  auto& oldList = SiblingList();
  oldList.erase(std::find(oldList.begin(), oldList.end(), this));
  parent_ = parent;
  if (parent) scene_ = parent->scene_;
  auto& newList = SiblingList();
  // The index counts places after removal: moving A to 1 in A, B, C leaves B, C and gives B, A, C.
  // A negative or too large index means last.
  size_t at = (index < 0 || size_t(index) > newList.size()) ? newList.size() : size_t(index);
  newList.insert(newList.begin() + at, this);
  if (keepWorldPosition) {
    // Splits the matrix relative to the new parent into angle and scale. With a = 0 and b = 2,
    // scale x is 2 and the angle 90 degrees; a determinant of -6 then gives scale y -3, so
    // mirroring ends up in y. A zero scale x would divide by zero, hence the guard.
    Affine2 local = parent ? parent->transform_.WorldMatrix().Inverse() * world : world;
    float sx = std::sqrt(local.a * local.a + local.b * local.b);
    transform_.localPosition = {local.tx, local.ty, worldZ - (parent ? parent->transform_.position().z : 0.f)};
    transform_.localEulerAngles.z = std::atan2(local.b, local.a) * 180.f / 3.14159265358979f;
    transform_.localScale.x = sx;
    transform_.localScale.y = sx != 0 ? local.Determinant() / sx : 0;
  }
  bool now = ActiveInHierarchy();
  if (was != now) HierarchyActiveChanged(now);
  return true;
}

int SceneObject::SiblingIndex() const {
  auto& list = SiblingList();
  return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  list.erase(list.begin() + SiblingIndex());
  // Clamped after the removal: among three siblings, SetAsLastSibling's 1 << 30 becomes 2 and a
  // negative index becomes 0.
  size_t at = std::clamp<size_t>(size_t(std::max(index, 0)), 0, list.size());
  list.insert(list.begin() + at, this);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
  const SceneObject* at = this;
  while (at && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "a//b" finds the same object as "a/b", and an empty path returns
    // this object.
    if (!part.empty()) at = at->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::Find(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  // All direct children are compared before any is searched, so a nearer match beats one deep
  // inside an earlier sibling.
  for (auto* c : children_)
    if (auto* found = c->Find(name)) return found;
  return nullptr;
}

void SceneObject::RunUpdates() {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!active_ || dying_) return;
    Component* c = components_[i].get();
    if (c->dying_ || !c->enabled_ || !c->awoken_) continue;
    if (!c->started_) {
      // Set before the call, so a Start that throws is logged and not tried again; Update still
      // follows in the same frame.
      c->started_ = true;
      Guarded("Start", [c] { c->Start(); });
      if (c->dying_ || !c->enabled_ || !ActiveInHierarchy()) continue;
    }
    Guarded("Update", [c] { c->Update(); });
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    if (!active_ || dying_) return;
    children_[i]->RunUpdates();
  }
}

void SceneObject::DestroyNow() {
  dying_ = true;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    c->dying_ = true;
    c->StopAllTasks();
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
  }
  while (!children_.empty()) children_.back()->DestroyNow();
  auto& list = SiblingList();
  list.erase(std::find(list.begin(), list.end(), this));
  delete this;
}

SceneObject::~SceneObject() {
  KillToken();
  // All tokens go before any component is freed, so a component's destructor sees its siblings'
  // handles as missing.
  for (auto& c : components_) c->KillToken();
  components_.clear();
}

}  // namespace eng
