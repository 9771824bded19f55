#pragma once
// Daily clock-in: the days clocked in, today's speed-ups against the day's target, and a red packet
// for each milestone of the clock-in table that the day count has reached.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class Slider;
class Text;
class UICircularScrollView;
}  // namespace eng

// One milestone of the list.
class SubClockObj : public eng::Component {
 public:
  eng::Ref<eng::Text> dakaTitle_txt, rewardText_txt, dakaProgress_txt, dayBadge_txt;
  eng::Ref<eng::Slider> dakaProgress_sldr;
  eng::Ref<eng::Button> getReward_btn;
  int activityId = 0;

  void InitData(const ActivitydayInfo& row, int clockDay);
  void BtnAddListener(std::function<void(int)> callback);
  void RemoveAllListener();
};

class ClockPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, ruls_btn, ruleClose_btn;
  eng::Ref<eng::Text> dayNum_txt, accelerateProgress_txt;
  eng::Ref<eng::UICircularScrollView> daka_sv;
  eng::Ref<eng::SceneObject> rulePanel_obj;
};

class ClockPanel : public BaseUI {
  HS_PANEL(ClockPanel)

 public:
  ClockPanelCtrl* mCtrl = nullptr;
  std::optional<CActivitydayConfig> mActivitydayConfig;
  std::optional<ActivityResponse> activityResponse;  // none until the first reply
  std::vector<ActivityData> activityDataLst;         // the reply's unclaimed milestones, in reply order

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;
  void GetData();
  void GetActivityResponse(const ActivityResponse& response);
  void UpdatePanel();
  void NormalCallBack(eng::SceneObject* cell, int index);
  void BtnGetRewardClick(int activityId);
};
