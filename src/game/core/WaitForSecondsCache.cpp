/*
 * The first request for a duration fills its empty slot.
 */
#include "game/core/WaitForSecondsCache.h"

eng::WaitForSeconds& WaitForSecondsCache::GetWaitForSeconds(float t) {
  auto& slot = s_dic[t];
  if (!slot) slot = std::make_unique<eng::WaitForSeconds>(t);
  return *slot;
}
