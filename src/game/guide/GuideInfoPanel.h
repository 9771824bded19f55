#pragma once
// The beginner task card: what the main panel's current task asks, how far it is, its reward, and
// a button that jumps to where the task is done.
#include <optional>

#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class GuidePanelParameter : public UIParameter {
 public:
  GuidePanelParameter(GuidetaskInfo task, GuideTaskResponse response)
      : guideTaskInfo(std::move(task)), guideResponse(std::move(response)) {}
  GuidetaskInfo guideTaskInfo;
  GuideTaskResponse guideResponse;
};

class GuideInfoPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn;
  eng::Ref<eng::Button> jumpTo_btn;
  eng::Ref<eng::Text> title_txt;
  eng::Ref<eng::Text> describe_txt;
  eng::Ref<eng::Text> reward_txt;
  eng::Ref<eng::Text> jumpTo_txt;
};

class GuideInfoPanel : public BaseUI {
  HS_PANEL(GuideInfoPanel)

 public:
  static constexpr int kFeedAd = 21;

  GuideInfoPanelCtrl* mCtrl = nullptr;
  GuidetaskInfo guideTaskInfo{};
  GuideTaskResponse guideResponse{};

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;
  void OnJumpTo();

  // The jump button's caption by task type; none leaves the laid-out caption.
  static std::optional<std::string> JumpCaption(int type);
};
