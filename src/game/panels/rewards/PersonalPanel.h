#pragma once
// The player's profile: id, and after a WeChat link the nickname and head picture; the agreement and
// privacy pages, the SDK's about and help pages, and account cancellation.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class RawImage;
class Text;
}  // namespace eng

class PersonalPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn;
  eng::Ref<eng::Text> userName_txt, userId_txt;
  eng::Ref<eng::Button> user_btn, privacy_btn, about_btn, deleteAccount_btn, help_btn;
  eng::Ref<eng::RawImage> usericon;
  // The addresses opened until the SDK has told its own (template settings).
  std::string defaultUserUrl, defaultPrivacyUrl;
};

class PersonalPanel : public BaseUI {
  HS_PANEL(PersonalPanel)

 public:
  PersonalPanelCtrl* mCtrl = nullptr;
  std::string userUrl;
  std::string privacyUrl;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void InitPanel();
  void OnExit() override {}
};
