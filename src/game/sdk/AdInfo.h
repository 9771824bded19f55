/*
 * Holds the per-placement record that the loader, the callbacks and the service share, and the
 * flat copy given to outside callers.
 */
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "game/sdk/AdTypes.h"

// Game-side handlers of one placement; each takes the placement id.
struct AdInfoCallBack {
  using Handler = std::function<void(const std::string&)>;
  // With isPreLoad set, preLoadFail runs once the retries are used up, while AdLoadFail or
  // AdLoadTimeout runs on each failed try.
  Handler AdClicked, AdShow, AdShowFail, AdDismiss, AdLoadTimeout, AdLoadFail, AdLoadSuccess, RewardVerify, preLoadFail,
      preLoadSuccess;
};

struct AdEventInfo {
  using Time = std::chrono::system_clock::time_point;
  int showCount = 0;
  int loadCount = 0;
  Time loadTime{}, playTime{}, closeTime{};
};

// The state of one placement.
struct AdInfo {
  EAdStatus status = EAdStatus::None;
  // Failures since the last successful load; compared with MaxLoad for preloads.
  int loadFailCount = 0;
  bool isRewarded = false;
  AdParamBuilder adParam;
  EAdType adType = EAdType::Reward;
  AdInfoCallBack callBack;
  bool isPreLoad = false;
  AdEventInfo eventInfo;
};

// Read-only snapshot for callers.
struct AdSpokesman {
  EAdStatus status = EAdStatus::None;
  EAdType adType = EAdType::Reward;
  std::string id;
  int showCount = 0;
  int loadCount = 0;
  AdEventInfo::Time loadTime{}, playTime{}, closeTime{};
  bool isRewarded = false;
  bool isPreLoad = false;

  static AdSpokesman Of(const AdInfo& i) {
    // Positional initialisation: the order must match the declarations above, or swapped counters
    // and times would compile unnoticed.
    return {i.status,
            i.adType,
            i.adParam.mPlacementId,
            i.eventInfo.showCount,
            i.eventInfo.loadCount,
            i.eventInfo.loadTime,
            i.eventInfo.playTime,
            i.eventInfo.closeTime,
            i.isRewarded,
            i.isPreLoad};
  }
};
