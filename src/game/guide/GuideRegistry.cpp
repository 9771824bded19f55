/*
 * Config rows and later registrations meet in one dictionary keyed by guide id; an id already
 * present is overwritten in place but keeps its config row.
 */
#include "game/config/ConfigTables.h"
#include "game/guide/GuideManager.h"

void GuideManager::InitGuideConfig(const CNew_guide_Config& config) {
  for (const New_guide_Info& row : config.Rows())
    RegGuideInfo(row.guide_id, GuideInfo(nullptr, nullptr, false, std::make_shared<const New_guide_Info>(row)));
}

void GuideManager::RegGuideInfo(int id, GuideInfo info) {
  auto it = GuideDict.find(id);
  if (it != GuideDict.end()) {
    info.config = it->second.config;
    it->second = std::move(info);
    // The running step follows its renewed target (the panel was created again).
    if (isGuiding && curGuideId == id) curGuide = it->second;
    return;
  }
  // Id 0 never creates an entry, though one that exists is still updated above.
  if (id == 0) return;
  GuideDict.emplace(id, std::move(info));
}
