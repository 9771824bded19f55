/*
 * Wires both buttons to the same action, closing the panel by name; if the control cannot be
 * adopted, nothing is wired.
 */
#include "game/core/launch/NetErrorPanel.h"

#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

void NetErrorPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<NetErrorPanelCtrl>(ctrl);
  if (!mCtrl) return;
  auto close = [] { UIManager::Instance()->CloseUI(kPanelName); };
  mCtrl->close_btn->onClick.AddListener(close);
  mCtrl->confirm_btn->onClick.AddListener(close);
}
