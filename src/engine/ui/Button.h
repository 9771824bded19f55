#pragma once
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/PointerHandler.h"
#include "engine/render/Color.h"

namespace eng {

// Click listeners in the order added; a listener may add or remove listeners while running (the
// change applies from the next invocation).
template <class... Args>
class UnityEventLike {
 public:
  using Fn = std::function<void(Args...)>;
  int AddListener(Fn f) {
    list_.push_back({++next_, std::move(f)});
    return next_;
  }
  void RemoveListener(int id) {
    std::erase_if(list_, [id](auto& e) { return e.first == id; });
  }
  void RemoveAllListeners() { list_.clear(); }
  size_t Count() const { return list_.size(); }
  void Invoke(Args... a) {
    auto copy = list_;
    for (auto& e : copy) e.second(a...);
  }

 private:
  std::vector<std::pair<int, Fn>> list_;
  int next_ = 0;
};

enum class ButtonTransition { None, Scale, Tint };

class Button : public Component, public PointerHandler {
 public:
  UnityEventLike<> onClick;
  bool interactable = true;
  ButtonTransition transition = ButtonTransition::Scale;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // a button that cannot be pressed looks it

  bool IsInteractable() const { return interactable && Enabled(); }
  // What a click does; ButtonEx adds its sound in front.
  virtual void Press();
  bool Pressed() const { return pressed_; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetPressedLook(bool on);
  bool pressed_ = false;
};

}  // namespace eng
