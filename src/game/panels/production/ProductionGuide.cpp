#include "game/panels/production/ProductionGuide.h"

#include "engine/core/Log.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"

// TUTORIAL HOOK: the tutorial manager is not in every build of this branch yet; once it is,
// the registration below is the only call that connects these panels to it.
#if __has_include("game/guide/GuideManager.h")
#include "game/guide/GuideManager.h"
#define HS_PRODUCTION_HAS_GUIDE 1
#endif

namespace ProductionGuide {

void RegTarget(int id, eng::SceneObject* target, eng::Button* button) {
  if (!target) {
    eng::Log::Error("tutorial target " + std::to_string(id) + " has no node");
    return;
  }
#ifdef HS_PRODUCTION_HAS_GUIDE
  GuideManager::Instance()->RegGuideInfo(id, GuideInfo(eng::RectOf(target), button, false, nullptr));
#else
  (void)button;
#endif
}

}  // namespace ProductionGuide
