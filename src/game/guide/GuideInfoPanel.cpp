/*
 * Fills the beginner task card from the task row and progress passed in as its parameter, and
 * sends the player on to where the task is done. Init copies the parameter before it touches the
 * controls, since the texts and the later jump both read those copies. The task type picks both
 * the button's caption and the place it opens. The feed ad requested by Init is closed in OnExit
 * under the same number.
 */
#include "game/guide/GuideInfoPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameHooks.h"
#include "game/core/StringUtil.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
std::string Format(std::string pattern, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string key = "{" + std::to_string(i) + "}";
    // The search resumes after the inserted text, so an argument that holds its own placeholder is
    // not expanded again without end.
    for (size_t at = pattern.find(key); at != std::string::npos; at = pattern.find(key, at + args[i].size()))
      pattern.replace(at, key.size(), args[i]);
  }
  return pattern;
}
}  // namespace

std::optional<std::string> GuideInfoPanel::JumpCaption(int type) {
  switch (type) {
    case 1:
      return "去种植";
    case 2:
      return "去升级";
    case 3:
      return "去完成";
    case 4:
      return "去制作";
    default:
      return std::nullopt;
  }
}

void GuideInfoPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<GuideInfoPanelCtrl>(ctrl);
  if (auto* p = ParamAs<GuidePanelParameter>(param)) {
    guideTaskInfo = p->guideTaskInfo;
    guideResponse = p->guideResponse;
  }
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->jumpTo_btn->onClick.AddListener([this] { OnJumpTo(); });
  mCtrl->title_txt->SetText(guideTaskInfo.guide_task_name);
  mCtrl->describe_txt->SetText(Format(
      "描述：{0}\n进度：{1}/{2}",
      {guideTaskInfo.guide_task_text, std::to_string(guideResponse.num), std::to_string(guideResponse.guide_num)}));
  mCtrl->reward_txt->SetText(Format("<sprite name=coin>  +{0}", {std::to_string(guideTaskInfo.guide_task_reward)}));
  if (auto caption = JumpCaption(guideTaskInfo.guide_task_type)) mCtrl->jumpTo_txt->SetText(*caption);
  Global::LoadAndShowFeedAd(kFeedAd, kPanelName);
}

void GuideInfoPanel::OnJumpTo() {
  UIManager* ui = UIManager::Instance();
  // Type 1 has a caption but no case here: like an unknown type, it opens nothing and the card
  // just closes.
  switch (guideTaskInfo.guide_task_type) {
    case 4:
      ui->OpenUI("KichenPanel");
      break;
    case 3:
      if (GameHooks::OpenOrderDetail) GameHooks::OpenOrderDetail();
      break;
    case 2:
      ui->OpenUI("YardMangePanel");
      break;
    default:
      break;
  }
  ui->CloseUI(kPanelName);
}

void GuideInfoPanel::OnExit() { Global::CloseFeedAd(kFeedAd); }
