#pragma once
// The console's four test placements (splash, rewarded video, feed, interstitial), in that order,
// instead of the advert table. Their ids are settings (Settings/SdkConsole.json, "placements").
#include <string>

#include "game/sdk/AdTypes.h"

namespace sdkconsole {

constexpr int kSplash = 0, kReward = 1, kFeed = 2, kInterstitial = 3;

// "p" and 13 lowercase hexadecimal digits.
bool IsTestPlacementId(const std::string& id);
// The list from the settings; false (and why) when the setting is missing or an id is malformed.
bool LoadTestPlacements(AdParamList* out, std::string* error);
// The list, or an empty one after logging why.
AdParamList TestPlacementList();

}  // namespace sdkconsole
