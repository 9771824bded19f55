#pragma once
// Modal message box: a title, a text and one action button, plus a close control.
#include <functional>
#include <string>

#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class CommonTipsParameter : public UIParameter {
 public:
  using Callback = std::function<void()>;
  CommonTipsParameter(std::string str, std::string t, std::string b, Callback cb = nullptr, Callback ccb = nullptr)
      : content(std::move(str)),
        title(std::move(t)),
        btnstr(std::move(b)),
        callBack(std::move(cb)),
        closecallBack(std::move(ccb)) {}
  std::string content;
  std::string title;
  std::string btnstr;
  Callback callBack;
  Callback closecallBack;
};

class CommonTipsPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn;
  eng::Ref<eng::Button> makeNow_btn;
  eng::Ref<eng::Text> content_txt;
  eng::Ref<eng::Text> title_txt;
  eng::Ref<eng::Text> btn_txt;
};

class CommonTipsPanel : public BaseUI {
  HS_PANEL(CommonTipsPanel)

 public:
  CommonTipsPanelCtrl* mCtrl = nullptr;
  std::string content;
  std::string title;
  std::string btnstr;
  CommonTipsParameter::Callback callBack;
  CommonTipsParameter::Callback closecallBack;

  void Init(UIControl* ctrl, UIParameterPtr param) override;

  // The two buttons; public so the start-up flows can be driven headless.
  void OnClose();
  void OnAction();
};
