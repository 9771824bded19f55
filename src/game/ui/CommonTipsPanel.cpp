/*
 * Fills a message box from its open parameter and, on a button press, runs the matching callback
 * before closing. The listeners go through Guard, so a click arriving after the close does
 * nothing.
 */
#include "game/ui/CommonTipsPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

void CommonTipsPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  // Opened without this parameter type, the texts stay empty and both buttons simply close.
  if (auto* p = ParamAs<CommonTipsParameter>(param)) {
    content = p->content;
    title = p->title;
    btnstr = p->btnstr;
    callBack = p->callBack;
    closecallBack = p->closecallBack;
  }
  mCtrl = Adopt<CommonTipsPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener(Guard([this] { OnClose(); }));
  mCtrl->makeNow_btn->onClick.AddListener(Guard([this] { OnAction(); }));
  mCtrl->content_txt->SetText(content);
  mCtrl->title_txt->SetText(title);
  mCtrl->btn_txt->SetText(btnstr);
}

// Copy the callback out first: closing destroys this object.
void CommonTipsPanel::OnClose() {
  auto cb = closecallBack;
  if (cb) cb();
  // The callback may already have closed the panel, so no member is touched from here on.
  UIManager::Instance()->CloseUI(kPanelName);
}

void CommonTipsPanel::OnAction() {
  auto cb = callBack;
  if (cb) cb();
  UIManager::Instance()->CloseUI(kPanelName);
}
