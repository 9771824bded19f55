/*
 * Lists the task table's rows and turns a tap into what the task's state calls for. Table and
 * reply arrive independently: the table alone draws the list at zero progress, and taps are
 * ignored until a reply is stored. State 0 closes the panel, state 1 claims, and other states do
 * nothing. An ordinary claim blocks further taps until it is settled, while the video task first
 * plays an ad and then claims through static functions that need no panel.
 */
#include "game/panels/rewards/DailyQuestPanel.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircularScrollView.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/StringUtil.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/rewards/RewardTexts.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void SubTaskObj::InitData(const TaskInfo& row, const UserTaskData* entry) {
  // Without an entry the task counts as not started, so the button reads "去完成".
  const int num = entry ? entry->num : 0;
  const int state = entry ? entry->state : 0;
  taskId = row.task_id;
  // Progress is left out when the target is 1; otherwise 2 of 5 is appended to the name as
  // "(2/5)".
  eng::SetText(taskTitle_txt, RewardTexts::TaskTitle(row.task_name, num, row.task_value));
  eng::SetText(taskDescribe_txt, row.task_text);
  eng::SetText(reward_txt, RewardTexts::TaskReward(row.task_reward));
  if (task_icon) task_icon->LoadSprite("Icon/Task/" + std::to_string(row.task_id) + ".png");
  if (collect_btn) {
    // State 0 stays tappable because the tap leads away to the task; only a claimed one is
    // disabled.
    collect_btn->interactable = state != 2;
    // Three states share two looks: 0 takes the first, 1 and 2 the second. The caption and the
    // disabled button tell the last two apart.
    const std::string& look = sprites[state == 0 ? 0 : 1];
    auto* image = collect_btn->Owner()->GetComponent<eng::Image>();
    // Cells are refilled often, so a sprite already in place is not loaded again. An empty address
    // leaves the template's image alone.
    if (image && !look.empty() && image->SpriteAddress() != look) image->LoadSprite(look);
    if (const auto& outline = outlines[state == 0 ? 0 : 1]; outline && btnText_txt)
      btnText_txt->outlineColor = *outline;
  }
  eng::SetText(btnText_txt, RewardTexts::TaskButtonText(state));
  if (state == 1) {
    CMissionCompleted done;
    done.task_id = row.task_id;
    done.task_name = row.task_name;
    TaAPIHelper::Track("mission_completed", done);
  }
  CTaskState report;
  report.task_id = row.task_id;
  report.task_second = num;
  report.task_button_state = state;
  TaAPIHelper::Track("task_state", report);
}

void SubTaskObj::BtnAddListener(std::function<void(int)> callback) {
  if (!collect_btn) return;
  collect_btn->onClick.AddListener([this, callback = std::move(callback)] {
    if (callback) callback(taskId);
  });
}

void SubTaskObj::RemoveAllListener() {
  if (collect_btn) collect_btn->onClick.RemoveAllListeners();
}

void DailyQuestPanel::Init(UIControl* ctrl, UIParameterPtr) {
  mCtrl = Adopt<DailyQuestPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  // Set up before the table is requested, since UpdatePanel calls ShowList on it.
  mCtrl->taskList_sv->Init([this](eng::SceneObject* cell, int index) { NormalCallBack(cell, index); });
  // The reply comes back through the event registered below, not through a callback here.
  net::Get<UserTaskResponse>(NetConst::USER_TASK);
  DataManager::Instance()->GetGameConfig<CTaskConfig>(Guard([this](const CTaskConfig& table) {
    taskConfig = table;
    UpdatePanel();
  }));
  EventManager::RegSprotoEvent<UserTaskResponse>(this, &DailyQuestPanel::GetTaskResponse);
}

void DailyQuestPanel::GetTaskResponse(const UserTaskResponse& response) {
  taskResponse = response;
  UpdatePanel();
}

void DailyQuestPanel::UpdatePanel() {
  if (!taskConfig || !mCtrl) return;
  // The table sets the number of cells even when a reply is stored, so NormalCallBack has to check
  // the index against the reply's own length.
  mCtrl->taskList_sv->ShowList(static_cast<int>(taskConfig->Rows().size()));
}

void DailyQuestPanel::NormalCallBack(eng::SceneObject* cell, int index) {
  auto* sub = cell ? cell->GetComponent<SubTaskObj>() : nullptr;
  if (!sub || !taskConfig || index < 1) return;
  // Done ahead of the early returns, so a cell that is not filled this time cannot still claim the
  // task it showed before.
  sub->RemoveAllListener();
  const UserTaskData* entry = nullptr;
  const TaskInfo* row = nullptr;
  if (taskResponse) {
    // The server sends one entry per table row; a shorter list leaves the extra cells as they are.
    if (index > static_cast<int>(taskResponse->list.size())) return;
    // The reply's order decides which task a cell shows: cell 1 takes list[0] and finds its table
    // row by task id. The pointer is into the stored reply and is used only during this call.
    entry = &taskResponse->list[index - 1];
    row = (*taskConfig)[entry->task_id];
  } else {
    row = (*taskConfig)[index];
  }
  if (!row) return;
  sub->InitData(*row, entry);
  sub->BtnAddListener([this](int id) { OnTaskBtnClick(id); });
}

void DailyQuestPanel::OnTaskBtnClick(int taskId) {
  // Zero is the id of a cell that was never filled.
  if (taskId == 0 || !canClick || !taskResponse) return;
  const auto& tasks = taskResponse->list;
  // The cell hands over only an id, so the state is looked up in the latest stored reply rather
  // than taken from what was drawn.
  const auto found = std::ranges::find(tasks, taskId, &UserTaskData::task_id);
  if (found == tasks.end()) return;
  const UserTaskData* entry = &*found;
  if (entry->state == 0) {
    // After the close only the taskId parameter is used, no panel member.
    UIManager::Instance()->CloseUI(kPanelName);
    // Kitchen tasks lead to the kitchen.
    if (taskId == 5 || taskId == 7) UIManager::Instance()->OpenUI("KichenPanel");
    return;
  }
  if (entry->state != 1) return;
  // This branch returns before canClick is lowered, so the video route has nothing to release
  // afterwards.
  if (taskId == kVideoTask) {
    NorvRNative::Instance()->SSTrack("video_task_click");
    // The callback captures nothing and calls a static function, so it does not depend on the
    // panel still being open when the ad ends.
    Global::LoadAndShowAdv(
        kVideoAd,
        [](bool flag) {
          if (flag)
            WatchVideoCallBack();
          else
            Global::ShowCommonTips("加载广告失败");
        },
        false, EAdType::Reward);
    return;
  }
  canClick = false;
  // The name is copied now because the answer's handler must not reach into the panel's table. A
  // missing row gives an empty name.
  const TaskInfo* row = taskConfig ? (*taskConfig)[taskId] : nullptr;
  const std::string name = row ? row->task_name : "";
  GetTaskRewardRequest req;
  req.task = taskId;
  // A failed or refused claim must not leave every later tap ignored: the guard is lifted on the
  // answer, on a transport failure and on this claim's refusal alike.
  auto release = Guard([this] { canClick = true; });
  net::Post<UserTaskResponse>(
      NetConst::USER_TASK, req,
      [taskId, name, release](const UserTaskResponse& r) {
        // Works on captured values alone, so the reward is shown even if the panel has closed;
        // only release touches the panel, through its Guard.
        CTaskButtonClick click;
        click.task_reward_time = StringUtil::GetDateTime();
        TaAPIHelper::Track("task_button_click", click);
        CReceiveAward award;
        award.task_id = taskId;
        award.task_name = name;
        TaAPIHelper::Track("receive_award", award);
        Global::ShowCommonEffs(r.reward, 0, 0);
        Global::CurrencyChangeDrop("task_reward ", r.reward, 0, 0);
        GameManager::Instance()->UpdateUserdata(nullptr);
        release();
      },
      [release](const std::string&) { release(); }, [release](int, const std::string&) { release(); });
}

void DailyQuestPanel::WatchVideoCallBack() {
  GetTaskRewardRequest req;
  req.task = kVideoTask;
  net::Post<UserTaskResponse>(NetConst::USER_TASK, req, &DailyQuestPanel::OnVideoReward);
}

void DailyQuestPanel::OnVideoReward(const UserTaskResponse& r) {
  // Past the day's videos the server grants nothing; then nothing is shown either.
  if (r.reward == 0) return;
  NorvRNative::Instance()->SSTrack("video_success");
  Global::ShowCommonTips("领取成功");
  // Unlike an ordinary claim, the video reward also passes on the reply's golden amount.
  Global::ShowCommonEffs(r.reward, 0, r.golden);
  Global::CurrencyChangeDrop("RewardedVideo_task", r.reward, 0, r.golden);
  GameManager::Instance()->UpdateUserdata(nullptr);
}

void DailyQuestPanel::OnExit() {
  EventManager::UnRegSprotoEvent<UserTaskResponse>(this, &DailyQuestPanel::GetTaskResponse);
}
