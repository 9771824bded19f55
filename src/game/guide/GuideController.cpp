/*
 * Joins the overlay to the RectGuide that shapes its hole and answers where the mask counts as
 * hit. Setup has to succeed before Guide can cut a hole.
 */
#include "game/guide/GuideController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RectTransform.h"
#include "game/guide/GuideBase.h"

bool GuideController::Setup() {
  mask = eng::Ref<eng::CutoutOverlay>(Owner()->GetComponent<eng::CutoutOverlay>());
  if (!mask) {
    eng::Log::Error("mask初始化失败");
    return false;
  }
  RectGuide* rg = Owner()->GetComponent<RectGuide>();
  // An existing RectGuide is kept, and its margins with it.
  if (!rg) rg = Owner()->AddComponent<RectGuide>();
  rectGuide = eng::Ref<RectGuide>(rg);
  return true;
}

void GuideController::Guide(eng::Canvas* canvas, eng::RectTransform* t) {
  target = eng::Ref<eng::RectTransform>(t);
  eng::CutoutOverlay* overlay = mask.Get();
  RectGuide* rg = rectGuide.Get();
  if (!overlay || !rg) return;
  overlay->material = rectMat;
  // Points into the overlay's own material, so rectMat must be assigned first; assigning it later
  // would overwrite the hole.
  rg->material = &overlay->material;
  rg->Guide(canvas, t);
}

// False inside the target's screen rect, edges included, and true elsewhere or without a target.
bool GuideController::IsRaycastLocationValid(eng::Point2 p) const {
  eng::RectTransform* t = target.Get();
  if (!t) return true;
  SDL_FRect r = eng::ScreenRectOf(t);
  bool inside = p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
  return !inside;
}
