/*
 * Converts a target's corners to canvas units and gives the material the hole's centre and half
 * extents. Guide remembers canvas and target, and Update calls it again each frame; the call is
 * virtual, so RectGuide recomputes the hole. Once the target is gone, Update shuts the hole a
 * single time and clears hadTarget_.
 */
#include "game/guide/GuideBase.h"

#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Canvas.h"

bool GuideBase::TakeCorners() {
  eng::Canvas* canvas = canvas_.Get();
  eng::RectTransform* t = target.Get();
  if (!canvas || !t) return false;
  eng::RectTransform* canvasRect = eng::RectOf(canvas->Owner());
  if (!canvasRect) return false;
  eng::Point2 world[4];
  t->GetWorldCorners(world);  // bottom-left, top-left, top-right, bottom-right
  const eng::Camera* cam = eng::Camera::UI();
  for (int i = 0; i < 4; ++i) {
    eng::Point2 local;
    if (cam) {
      // World -> screen -> canvas-local, both through the canvas's camera.
      eng::Point2 screen = cam->WorldToScreenPoint(world[i]);
      if (!eng::ScreenPointToLocalPointInRectangle(canvasRect, screen, cam, &local)) return false;
    } else {
      local = canvasRect->UIToLocal(world[i]);  // logic-only runs have no cameras
    }
    targetCorners[i] = local;
  }
  return true;
}

void GuideBase::Guide(eng::Canvas* canvas, eng::RectTransform* t) {
  canvas_ = eng::Ref<eng::Canvas>(canvas);
  target = eng::Ref<eng::RectTransform>(t);
  hadTarget_ = t != nullptr;
}

void GuideBase::Update() {
  if (canvas_ && target) {
    Guide(canvas_.Get(), target.Get());
  } else if (hadTarget_ && material) {
    // The target's panel closed: no hole over whatever is there now.
    material->SetFloat("_SliderX", 0);
    material->SetFloat("_SliderY", 0);
    hadTarget_ = false;
  }
}

void RectGuide::Guide(eng::Canvas* canvas, eng::RectTransform* t) {
  GuideBase::Guide(canvas, t);
  // If the corners cannot be taken, the material keeps its previous hole.
  if (!material || !TakeCorners()) return;
  const auto& c = targetCorners;
  // Corner 0 is the bottom left, 1 the top left and 3 the bottom right. With (100, 50), (100, 130)
  // and (300, 50) the centre is (200, 90) and the half extents are 100 and 40; margins of 10 make
  // them 110 and 50.
  center[0] = c[0].x + (c[3].x - c[0].x) * 0.5f;
  center[1] = c[0].y + (c[1].y - c[0].y) * 0.5f;
  material->SetVector("_Center", {center[0], center[1], center[2], 0});
  width = (c[3].x - c[0].x) * 0.5f;
  height = (c[1].y - c[0].y) * 0.5f;
  material->SetFloat("_SliderX", width + widths);
  material->SetFloat("_SliderY", height + heights);
}
