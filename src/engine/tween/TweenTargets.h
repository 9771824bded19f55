#pragma once
// Tweens on scene objects and graphics. Each holds a weak handle to its target: once the target
// is destroyed the tween stops, and its completion callback never runs. They are keyed by the
// target's scene object, so DOKill(obj) ends every tween of that object.
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/render/Graphic.h"
#include "engine/tween/TweenManager.h"

namespace eng {

// Fast: the shortest way to the end angle. FastBeyond360: the given angles as they are, so
// -360 is a full turn.
enum class RotateMode { Fast, FastBeyond360 };

TweenPtr DOLocalMove(SceneObject* obj, Vec3 to, float duration);
TweenPtr DOLocalMoveX(SceneObject* obj, float x, float duration);
TweenPtr DOLocalMoveY(SceneObject* obj, float y, float duration);
TweenPtr DOLocalMoveZ(SceneObject* obj, float z, float duration);
TweenPtr DOMove(SceneObject* obj, Vec3 to, float duration);  // world position
TweenPtr DOMoveX(SceneObject* obj, float x, float duration);
TweenPtr DOMoveY(SceneObject* obj, float y, float duration);

TweenPtr DOScale(SceneObject* obj, float to, float duration);
TweenPtr DOScale(SceneObject* obj, Vec3 to, float duration);
// Shakes the scale around its value at the start: `punch` is the largest offset.
TweenPtr DOPunchScale(SceneObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

TweenPtr DOLocalRotate(SceneObject* obj, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr DORotate(SceneObject* obj, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);

// Alpha of an image, text or sprite.
TweenPtr DOFade(Graphic* graphic, float alpha, float duration);
TweenPtr DOColor(Graphic* graphic, Color to, float duration);
// Any float owned by a component (a material value, a slider): get/set run only while it lives.
TweenPtr DOFloat(Component* owner, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);

int DOKill(SceneObject* obj, bool complete = false);

}  // namespace eng
