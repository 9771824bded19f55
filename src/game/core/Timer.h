#pragma once
// One per-frame pass over named callbacks, instead of one update hook per object. One Timer
// component is placed on the first scene; the pass runs in the Update phase after the components.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

class Timer : public eng::Component {
 public:
  // The first registration under a name wins; a second one is ignored.
  static void AddUpdate(const std::string& name, std::function<void()> callback);
  static void RemoveUpdate(const std::string& name);
  static bool HasUpdate(const std::string& name);
  static size_t UpdateCount();

  void Start() override;
  void OnDestroy() override;

  // In registration order.
  using Entry = std::pair<std::string, std::shared_ptr<std::function<void()>>>;
  static inline std::vector<Entry> actDict;

 private:
  void Pass();
  eng::Engine::HookId hook_ = 0;
  eng::Engine* engine_ = nullptr;
  static inline Timer* running_ = nullptr;  // only one pass per frame, however many Timers exist
};
