/*
 * Empties listener lists but keeps the event objects, so references to them stay valid.
 */
#include "game/core/EventManager.h"

void EventManager::ClearAllSprotoEvent() {
  for (auto& [type, ev] : sprotoEventList) ev->RemoveAllListeners();
}

void EventManager::ClearAllEvent() {
  for (IResease* ev : IResease::eventList()) ev->RemoveAllListeners();
}
