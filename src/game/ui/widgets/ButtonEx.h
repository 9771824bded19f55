#pragma once
#include "engine/ui/Button.h"

// A button that clicks audibly: every click plays "Audio/Buttons.ogg", then does what a button does.
class ButtonEx : public eng::Button {
 public:
  static constexpr const char* kClickSound = "Audio/Buttons.ogg";
  void Press() override;
};
