#pragma once
// Scene-object tweens the panels need (scale, move, fade), on the engine's float tweens. Each dies
// with its target.
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

class UIGraphicFade;
namespace eng {
class Graphic;
}

namespace uitween {

eng::TweenPtr ScaleTo(eng::SceneObject* obj, eng::Vec3 to, float seconds);
eng::TweenPtr MoveLocal(eng::SceneObject* obj, eng::Vec3 to, float seconds);
eng::TweenPtr MoveLocalY(eng::SceneObject* obj, float y, float seconds);
// Moves the object's world (UI space) position to `to`.
eng::TweenPtr MoveWorld(eng::SceneObject* obj, eng::Vec3 to, float seconds);
eng::TweenPtr FadeTo(eng::Graphic* graphic, float alpha, float seconds);

}  // namespace uitween
