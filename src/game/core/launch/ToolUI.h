#pragma once
// Developer panel with one button that wipes the player's data. Development builds only.
#include <string>

#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
}

class ToolUICtrl : public UIControl {
 public:
  ToolUICtrl() { UseLayerSettings(EUItype::UI, {1.1f, 1.1f, 0}, 0.3f, 0.2f); }
  eng::Ref<eng::Button> clear_btn;
};

class ToolUI : public BaseUI {
  HS_PANEL(ToolUI)

 public:
  ~ToolUI() override;
  ToolUICtrl* mCtrl = nullptr;
  void Init(UIControl* ctrl, UIParameterPtr param) override;

 private:
  void OnUIClose(const std::string& name);
  bool waitingForSplash = false;
};
