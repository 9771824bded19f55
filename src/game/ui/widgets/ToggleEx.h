#pragma once
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// A toggle that recolours its labels: changeColor[i] while on, normalColor[i] while off.
class ToggleEx : public eng::Toggle {
 public:
  std::vector<eng::Ref<eng::Text>> text;
  std::vector<eng::Color> normalColor;
  std::vector<eng::Color> changeColor;

  void Start() override;
  void OnDestroy() override;
  void OnValueChange(bool isOn);

 private:
  int listener_ = 0;
};
