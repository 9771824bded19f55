/*
 * Plays a rewarded video and lets the panel's Guard pick the action for an open or a closed panel;
 * both are wrapped alike, so failure shows the tip either way.
 */
#include "game/panels/production/RewardedVideo.h"

#include "game/sdk/AdTypes.h"
#include "game/ui/Global.h"

namespace production {

void WatchForReward(const BaseUI& panel, int adId, std::function<void()> done, std::function<void()> doneAfterClose) {
  auto outcome = [](std::function<void()> action) {
    return [action = std::move(action)](bool flag) {
      if (!flag)
        Global::ShowCommonTips("加载广告失败");
      else if (action)
        action();
    };
  };
  Global::LoadAndShowAdv(adId, panel.Guard(outcome(std::move(done)), outcome(std::move(doneAfterClose))), false,
                         EAdType::Reward);
}

}  // namespace production
