#pragma once
// The copper coins earned while the game was closed: claimed plain by the close button or doubled
// after a rewarded video. There is no way to dismiss it unclaimed.
#include "engine/core/Ref.h"
#include "game/ui/BaseUI.h"
#include "game/ui/OfflineRewardParameter.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class OfflineRewardPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, double_btn;
  eng::Ref<eng::Text> add_txt;
};

class OfflineRewardPanel : public BaseUI {
  HS_PANEL(OfflineRewardPanel)

 public:
  static constexpr int kDoubleAd = 8;

  OfflineRewardPanelCtrl* mCtrl = nullptr;
  bool claimed = false;  // one claim per opening
  bool watching = false;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void InitPanel(const OfflineRewardParameter& parameter);
  // 0 plain, 1 doubled.
  void Click(int state);
};
