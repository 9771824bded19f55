#pragma once
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/ViewMath.h"

namespace eng {

enum class TriggerEvent { PointerDown, PointerUp, PointerClick };

// Tap target on a world sprite. Game code clears `triggers` and adds entries; a disabled trigger
// ignores taps.
class TapTrigger : public Component {
 public:
  struct Entry {
    TriggerEvent eventID = TriggerEvent::PointerDown;
    std::function<void(const PointerEvent&)> callback;
  };
  std::vector<Entry> triggers;
  Point2 size{0, 0};  // world units; zero = the sprite's bounds

  void AddPointerDown(std::function<void(const PointerEvent&)> fn) {
    triggers.push_back({TriggerEvent::PointerDown, std::move(fn)});
  }
  void Fire(TriggerEvent e, const PointerEvent& p);
  // Hit area in the object's local units.
  LocalRect Bounds() const;
  bool HitTest(Point2 world) const;
};

}  // namespace eng
