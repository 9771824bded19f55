#pragma once
// An action the player buys with a rewarded video: the video, the tip when it does not complete, and
// the action once it has. A video that ends after its panel has closed was still watched, so the
// action then runs without the panel (`doneAfterClose`).
#include <functional>

#include "game/ui/BaseUI.h"

namespace production {

void WatchForReward(const BaseUI& panel, int adId, std::function<void()> done, std::function<void()> doneAfterClose);

}  // namespace production
