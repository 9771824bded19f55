#pragma once
#include "engine/ui/Button.h"

namespace eng {

class ToggleGroup;

class Toggle : public Component, public PointerHandler {
 public:
  UnityEventLike<bool> onValueChanged;
  bool interactable = true;
  Ref<SceneObject> graphic;  // shown while on
  Ref<ToggleGroup> group;

  bool IsOn() const { return isOn_; }
  // Changes the state; listeners hear of a real change unless `notify` is false.
  void SetIsOn(bool on, bool notify = true);
  void SetGroup(ToggleGroup* g);

  bool HandlesPress() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowState();
  bool isOn_ = false;
};

// At most one toggle of the group is on; with allowSwitchOff false, one always is.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void NotifyOn(Toggle* on);
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  bool AnyOn() const;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
