#pragma once
// The list of root objects, the component update pass and the deferred destruction.
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;
class Component;

class Scene {
 public:
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();  // destroys every object at once

  // Destroys every object now, including objects created by OnDestroy meanwhile.
  void Clear();

  // The running engine's scene, or a process-wide one when no engine runs.
  static Scene& Current();
  static void SetCurrent(Scene* scene);

  const std::vector<SceneObject*>& Roots() const { return roots_; }
  // A path of names from a root: "Canvas/MainPanel(Clone)/top".
  SceneObject* FindPath(std::string_view path) const;
  // First object of that name anywhere, roots first, depth first.
  SceneObject* Find(std::string_view name) const;

  // Start (once) then Update of every active, enabled component, in tree order.
  void UpdateComponents();
  // Destroys what was marked, including what OnDestroy marks meanwhile.
  void FlushDestroyed();
  // A scene change: marks every root not flagged to survive.
  void DestroyNonSurvivors();
  size_t PendingDestroyCount() const { return pendingObjects_.size() + pendingComponents_.size(); }

 private:
  friend class SceneObject;
  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
};

}  // namespace eng
