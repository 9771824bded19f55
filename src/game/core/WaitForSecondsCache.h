#pragma once
// One shared wait object per distinct duration, so repeating tasks allocate nothing per repeat.
#include <map>
#include <memory>

#include "engine/core/Task.h"

class WaitForSecondsCache {
 public:
  // co_await WaitForSecondsCache::GetWaitForSeconds(0.5f);  (game seconds, scaled)
  static eng::WaitForSeconds& GetWaitForSeconds(float t);

  static inline std::map<float, std::unique_ptr<eng::WaitForSeconds>> s_dic;
};
