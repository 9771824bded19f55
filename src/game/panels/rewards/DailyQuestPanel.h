#pragma once
// Daily quests: the day's tasks with their progress; a finished task pays a red packet when claimed,
// and the video task pays each time a rewarded video is watched.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class Image;
class Text;
class UICircularScrollView;
}  // namespace eng

// One task of the list. The collect button's two looks (under way; claimable or claimed) come from
// the cell's template data ("sprites", and the caption outline that suits each, "outlines").
class SubTaskObj : public eng::Component {
 public:
  eng::Ref<eng::Text> taskTitle_txt, taskDescribe_txt, btnText_txt, reward_txt;
  eng::Ref<eng::Button> collect_btn;
  eng::Ref<eng::Image> task_icon;
  std::string sprites[2];
  std::optional<eng::Color> outlines[2];
  int taskId = 0;

  // `entry` is none before the server's list has arrived.
  void InitData(const TaskInfo& row, const UserTaskData* entry);
  void BtnAddListener(std::function<void(int)> callback);
  void RemoveAllListener();
};

class DailyQuestPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Text> title_txt;
  eng::Ref<eng::Button> close_btn;
  eng::Ref<eng::UICircularScrollView> taskList_sv;
};

class DailyQuestPanel : public BaseUI {
  HS_PANEL(DailyQuestPanel)

 public:
  static constexpr int kVideoTask = 1;
  static constexpr int kVideoAd = 13;

  DailyQuestPanelCtrl* mCtrl = nullptr;
  std::optional<CTaskConfig> taskConfig;
  std::optional<UserTaskResponse> taskResponse;  // none until the first reply
  bool canClick = true;                          // false while a claim is in flight

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;
  void GetTaskResponse(const UserTaskResponse& response);
  void UpdatePanel();
  void NormalCallBack(eng::SceneObject* cell, int index);
  void OnTaskBtnClick(int taskId);
  // The video task's claim after a watched video; sent even when the panel has closed meanwhile.
  static void WatchVideoCallBack();
  static void OnVideoReward(const UserTaskResponse& response);
};
