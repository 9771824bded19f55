#include "game/core/launch/ToolUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/SplashPanel.h"
#include "game/ui/UIManager.h"

ToolUI::~ToolUI() {
  if (waitingForSplash) EventManager::OnUIClose.RemoveListener(this, &ToolUI::OnUIClose);
}

void ToolUI::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<ToolUICtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->clear_btn->onClick.AddListener([] { GameManager::Instance()->ClearData(); });
  // The game is entered while the loading screen is still up; the button belongs to the homestead,
  // so it waits for that screen to go instead of sitting on its bar.
  if (UIManager::Instance()->FindGroup(SplashPanel::kPanelName)) {
    mCtrl->Owner()->SetActive(false);
    waitingForSplash = true;
    EventManager::OnUIClose.AddEventListener(this, &ToolUI::OnUIClose);
  }
}

void ToolUI::OnUIClose(const std::string& name) {
  if (name != SplashPanel::kPanelName || !waitingForSplash) return;
  waitingForSplash = false;
  EventManager::OnUIClose.RemoveListener(this, &ToolUI::OnUIClose);
  if (mCtrl) mCtrl->Owner()->SetActive(true);
}
