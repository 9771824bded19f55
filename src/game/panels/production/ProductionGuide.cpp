/*
 * Turns a scene node and an optional button into a tutorial entry; a null node is logged and
 * registers nothing, so RectOf never receives null.
 */
#include "game/panels/production/ProductionGuide.h"

#include "engine/core/Log.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/guide/GuideManager.h"

namespace ProductionGuide {

void RegTarget(int id, eng::SceneObject* target, eng::Button* button) {
  if (!target) {
    eng::Log::Error("tutorial target " + std::to_string(id) + " has no node");
    return;
  }
  GuideManager::Instance()->RegGuideInfo(id, GuideInfo(eng::RectOf(target), button, false, nullptr));
}

}  // namespace ProductionGuide
