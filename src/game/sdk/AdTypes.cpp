/*
 * Edits and searches the placement list; lookups return the first match, or null, as pointers into
 * the vector that the next Add or Remove may invalidate.
 */
#include "game/sdk/AdTypes.h"

#include <algorithm>

AdParamList& AdParamList::Add(AdParamBuilder p) {
  list.push_back(std::move(p));
  return *this;
}

AdParamList& AdParamList::Remove(const AdParamBuilder& p) {
  // Equality covers each field, viewSize included, and one match at most goes.
  auto it = std::find(list.begin(), list.end(), p);
  if (it != list.end()) list.erase(it);
  return *this;
}

const AdParamBuilder* AdParamList::GetAdParamByIndex(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(i)];
}

const AdParamBuilder* AdParamList::GetAdParamByName(const std::string& name) const {
  for (const auto& p : list)
    if (p.adpos_name == name) return &p;
  return nullptr;
}

const AdParamBuilder* AdParamList::GetAdParamByAdId(const std::string& id) const {
  for (const auto& p : list)
    if (p.mPlacementId == id) return &p;
  return nullptr;
}
