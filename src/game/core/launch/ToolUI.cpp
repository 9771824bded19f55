#include "game/core/launch/ToolUI.h"

#include "engine/ui/Button.h"
#include "game/core/launch/GameManager.h"

void ToolUI::Init(UIControl* ctrl, UIParameterPtr param) {
  uIControl = ctrl;
  mCtrl = dynamic_cast<ToolUICtrl*>(ctrl);
  if (!mCtrl) return;
  mCtrl->clear_btn->onClick.AddListener([] { GameManager::Instance()->ClearData(); });
}
