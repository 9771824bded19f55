/*
 * Start paints the labels for the current state itself, because the listener added after it hears
 * only later changes. OnDestroy removes that listener, which captures this object.
 */
#include "game/ui/widgets/ToggleEx.h"

#include <algorithm>

void ToggleEx::Start() {
  Toggle::Start();
  OnValueChange(IsOn());
  listener_ = onValueChanged.AddListener([this](bool on) { OnValueChange(on); });
}

void ToggleEx::OnDestroy() {
  // Zero means Start never subscribed, so there is nothing to remove.
  if (listener_) onValueChanged.RemoveListener(listener_);
  listener_ = 0;
  Toggle::OnDestroy();
}

void ToggleEx::OnValueChange(bool isOn) {
  if (changeColor.empty()) return;
  // Lists of different lengths colour only the labels that have both colours.
  size_t n = std::min({text.size(), normalColor.size(), changeColor.size()});
  for (size_t i = 0; i < n; ++i) {
    if (eng::Text* t = text[i].Get()) t->SetColor(isOn ? changeColor[i] : normalColor[i]);
  }
}
