#include "game/ui/CommonTipsPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

void CommonTipsPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  uIControl = ctrl;
  if (auto* p = dynamic_cast<CommonTipsParameter*>(param.get())) {
    content = p->content;
    title = p->title;
    btnstr = p->btnstr;
    callBack = p->callBack;
    closecallBack = p->closecallBack;
  }
  mCtrl = dynamic_cast<CommonTipsPanelCtrl*>(ctrl);
  if (!mCtrl) return;
  std::weak_ptr<void> life = Life();
  mCtrl->close_btn->onClick.AddListener([this, life] {
    if (!life.expired()) OnClose();
  });
  mCtrl->makeNow_btn->onClick.AddListener([this, life] {
    if (!life.expired()) OnAction();
  });
  mCtrl->content_txt->SetText(content);
  mCtrl->title_txt->SetText(title);
  mCtrl->btn_txt->SetText(btnstr);
}

// Copy the callback out first: closing destroys this object.
void CommonTipsPanel::OnClose() {
  auto cb = closecallBack;
  if (cb) cb();
  UIManager::Instance()->CloseUI(kPanelName);
}

void CommonTipsPanel::OnAction() {
  auto cb = callBack;
  if (cb) cb();
  UIManager::Instance()->CloseUI(kPanelName);
}
