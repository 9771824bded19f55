#include "game/core/IResease.h"

#include <algorithm>

std::vector<IResease*>& IResease::eventList() {
  // Never destroyed: events with static lifetime leave it during exit in any order.
  static auto* list = new std::vector<IResease*>();
  return *list;
}

IResease::IResease() { eventList().push_back(this); }

IResease::~IResease() {
  auto& list = eventList();
  if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
}
