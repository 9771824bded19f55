/*
 * Keeps a toggle's state, its graphic and its group in step. SetIsOn stores the state, lets the
 * group switch the others off, and notifies last. The group uses SetIsOn(false) for that, which
 * does not call back into NotifyOn, so the exchange ends there.
 */
#include "engine/ui/Toggle.h"

namespace eng {

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) {
    ShowState();
    return;
  }
  isOn_ = on;
  if (on && group) group->NotifyOn(this);
  ShowState();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (group) group->Unregister(this);
  group = Ref<ToggleGroup>(g);
  if (g) g->Register(this);
}

void Toggle::ShowState() {
  if (SceneObject* g = graphic.Get()) g->SetActive(isOn_);
}

void Toggle::Start() { ShowState(); }

void Toggle::OnDestroy() {
  if (group) group->Unregister(this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!interactable || !Enabled()) return;
  // Only taps are held to this rule; SetIsOn(false) from code still switches the toggle off.
  if (isOn_ && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* t) { toggles_.push_back(Ref<Toggle>(t)); }
void ToggleGroup::Unregister(Toggle* t) {
  // Entries whose toggle is gone are dropped in the same pass.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}
void ToggleGroup::NotifyOn(Toggle* on) {
  for (auto& r : toggles_) {
    // The others notify their listeners even if the toggle being switched on was set with notify
    // false.
    if (Toggle* t = r.Get(); t && t != on && t->IsOn()) t->SetIsOn(false);
  }
}
bool ToggleGroup::AnyOn() const {
  for (auto& r : toggles_)
    if (r && r->IsOn()) return true;
  return false;
}

}  // namespace eng
