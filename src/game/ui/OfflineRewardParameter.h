#pragma once
#include "game/ui/UIParameter.h"

// Argument of the offline reward panel: the coins earned while away.
class OfflineRewardParameter : public UIParameter {
 public:
  explicit OfflineRewardParameter(int c = 0) : coin(c) {}
  int coin = 0;
};
