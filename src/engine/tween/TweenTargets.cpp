/*
 * Builds the tweens that animate an object's transform, a graphic's colour or a component's float.
 * A factory given a null target returns null; otherwise it wraps the target in a Ref, so callbacks
 * that outlive it do nothing. Transform and colour tweens record the start value in one callback
 * and write the interpolated value in the next; fades and floats hand a getter and setter to
 * Tween::To. SetTarget then attaches the scene object used as the kill key, together with the
 * liveness check.
 */
#include "engine/tween/TweenTargets.h"

#include <cmath>
#include <memory>

namespace eng {
namespace {

template <class T>
std::function<bool()> AliveCheck(T* target) {
  // The predicate captures the handle, not the raw pointer, so it can still be asked after the
  // target has been destroyed.
  Ref<T> ref(target);
  return [ref] { return bool(ref); };
}

// t is not clamped, so an overshooting ease carries past the end: from 10 to 20 at t = 1.1 gives
// 21.
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// std::fmod keeps the sign of its first argument, leaving d strictly between -360 and 360, so one
// correction is enough. From 350 to 10 gives -340, which becomes 20; a half turn stays at 180 or
// -180 as it came.
float ShortestDelta(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// A Vec3 tween of one property of an object. `axes` says which components move.
struct Axes {
  bool x = true, y = true, z = true;
};

TweenPtr VecTween(SceneObject* obj, float duration, std::function<Vec3(SceneObject&)> get,
                  std::function<void(SceneObject&, const Vec3&)> set, Vec3 to, Axes axes) {
  if (!obj) return nullptr;
  Ref<SceneObject> ref(obj);
  // Each callback holds its own captures, so the start value sits on the heap where both can reach
  // it. It is read when the first callback runs, not here, so moves made in between count.
  auto from = std::make_shared<Vec3>();
  return Tween::Create(
             duration,
             [ref, from, get] {
               if (auto* o = ref.Get()) *from = get(*o);
             },
             [ref, from, get, set, to, axes](float e, float) {
               auto* o = ref.Get();
               if (!o) return;
               // Starting from the current value keeps the components not in axes as others left
               // them, so an X and a Y tween can run on one object at the same time.
               Vec3 v = get(*o);
               Vec3 l = Lerp(*from, to, e);
               if (axes.x) v.x = l.x;
               if (axes.y) v.y = l.y;
               if (axes.z) v.z = l.z;
               set(*o, v);
             })
      ->SetTarget(obj, AliveCheck(obj));
}

Vec3 LocalPos(SceneObject& o) { return o.GetTransform().localPosition; }
void SetLocalPos(SceneObject& o, const Vec3& v) { o.GetTransform().localPosition = v; }
Vec3 WorldPos(SceneObject& o) { return o.GetTransform().position(); }
void SetWorldPos(SceneObject& o, const Vec3& v) { o.GetTransform().SetPosition(v); }
Vec3 LocalScale(SceneObject& o) { return o.GetTransform().localScale; }
void SetLocalScale(SceneObject& o, const Vec3& v) { o.GetTransform().localScale = v; }

TweenPtr Rotate(SceneObject* obj, Vec3 euler, float duration, RotateMode mode, bool world) {
  if (!obj) return nullptr;
  Ref<SceneObject> ref(obj);
  auto from = std::make_shared<Vec3>();
  auto delta = std::make_shared<Vec3>();
  return Tween::Create(
             duration,
             [ref, from, delta, euler, mode, world] {
               auto* o = ref.Get();
               if (!o) return;
               Vec3 f = o->GetTransform().localEulerAngles;
               if (world) f.z = o->GetTransform().worldRotation();
               *from = f;
               // Going from 90 to -360, Fast turns by -90 while the other mode turns by the full
               // -450.
               if (mode == RotateMode::Fast)
                 *delta = {ShortestDelta(f.x, euler.x), ShortestDelta(f.y, euler.y), ShortestDelta(f.z, euler.z)};
               else
                 *delta = euler - f;
             },
             [ref, from, delta, world](float e, float) {
               auto* o = ref.Get();
               if (!o) return;
               Vec3 v = *from + *delta * e;
               if (world) {
                 // Only z turns a 2D object; keep the parent's share out of the local angle.
                 float parent = o->GetTransform().worldRotation() - o->GetTransform().localEulerAngles.z;
                 // The parent's share is worked out again at each step, so a turning parent is
                 // allowed for. With world 50 and local 20 it is 30, and a wanted world angle of
                 // 80 is stored as 50.
                 v.z -= parent;
               }
               o->GetTransform().localEulerAngles = v;
             })
      ->SetTarget(obj, AliveCheck(obj));
}

}  // namespace

TweenPtr DOLocalMove(SceneObject* obj, Vec3 to, float d) { return VecTween(obj, d, LocalPos, SetLocalPos, to, {}); }
TweenPtr DOLocalMoveX(SceneObject* obj, float x, float d) {
  // The zeros are never written, because the axes mask lets only x through.
  return VecTween(obj, d, LocalPos, SetLocalPos, {x, 0, 0}, {true, false, false});
}
TweenPtr DOLocalMoveY(SceneObject* obj, float y, float d) {
  return VecTween(obj, d, LocalPos, SetLocalPos, {0, y, 0}, {false, true, false});
}
TweenPtr DOLocalMoveZ(SceneObject* obj, float z, float d) {
  return VecTween(obj, d, LocalPos, SetLocalPos, {0, 0, z}, {false, false, true});
}
TweenPtr DOMove(SceneObject* obj, Vec3 to, float d) { return VecTween(obj, d, WorldPos, SetWorldPos, to, {}); }
TweenPtr DOMoveX(SceneObject* obj, float x, float d) {
  return VecTween(obj, d, WorldPos, SetWorldPos, {x, 0, 0}, {true, false, false});
}
TweenPtr DOMoveY(SceneObject* obj, float y, float d) {
  return VecTween(obj, d, WorldPos, SetWorldPos, {0, y, 0}, {false, true, false});
}

TweenPtr DOScale(SceneObject* obj, float to, float d) { return DOScale(obj, Vec3{to, to, to}, d); }
TweenPtr DOScale(SceneObject* obj, Vec3 to, float d) { return VecTween(obj, d, LocalScale, SetLocalScale, to, {}); }

TweenPtr DOPunchScale(SceneObject* obj, Vec3 punch, float d, int vibrato, float elasticity) {
  if (!obj) return nullptr;
  Ref<SceneObject> ref(obj);
  auto rest = std::make_shared<Vec3>();
  return Tween::Create(
             d,
             [ref, rest] {
               if (auto* o = ref.Get()) *rest = o->GetTransform().localScale;
             },
             [ref, rest, punch, vibrato, elasticity](float e, float) {
               // The offset is added to the recorded scale, not the current one, so it does not
               // build up: rest 1, punch 0.2 and a curve value of 0.5 give 1.1.
               if (auto* o = ref.Get())
                 o->GetTransform().localScale = *rest + punch * PunchCurve(e, vibrato, elasticity);
             })
      ->SetTarget(obj, AliveCheck(obj));
}

TweenPtr DOLocalRotate(SceneObject* obj, Vec3 euler, float d, RotateMode mode) {
  return Rotate(obj, euler, d, mode, false);
}
TweenPtr DORotate(SceneObject* obj, Vec3 euler, float d, RotateMode mode) { return Rotate(obj, euler, d, mode, true); }

TweenPtr DOColor(Graphic* graphic, Color to, float d) {
  if (!graphic) return nullptr;
  Ref<Graphic> ref(graphic);
  auto from = std::make_shared<Color>();
  return Tween::Create(
             d,
             [ref, from] {
               if (auto* g = ref.Get()) *from = g->GetColor();
             },
             [ref, from, to](float e, float) {
               auto* g = ref.Get();
               if (!g) return;
               // Alpha is written along with the other channels, so a DOFade running on the same
               // graphic competes for it and the later write wins.
               Color c = *from;
               c.r = from->r + (to.r - from->r) * e;
               c.g = from->g + (to.g - from->g) * e;
               c.b = from->b + (to.b - from->b) * e;
               c.a = from->a + (to.a - from->a) * e;
               g->SetColor(c);
             })
      ->SetTarget(graphic->Owner(), AliveCheck(graphic));
}

TweenPtr DOFade(Graphic* graphic, float alpha, float d) {
  if (!graphic) return nullptr;
  Ref<Graphic> ref(graphic);
  return Tween::To([ref] { return ref ? ref->GetAlpha() : 0.0f; },
                   [ref](float a) {
                     if (auto* g = ref.Get()) g->SetAlpha(a);
                   },
                   alpha, d)
      ->SetTarget(graphic->Owner(), AliveCheck(graphic));
}

TweenPtr DOFloat(Component* owner, std::function<float()> get, std::function<void(float)> set, float to, float d) {
  if (!owner) return nullptr;
  Ref<Component> ref(owner);
  // An empty get reads as 0 and an empty set drops the value.
  return Tween::To([ref, get] { return ref && get ? get() : 0.0f; },
                   [ref, set](float v) {
                     if (ref && set) set(v);
                   },
                   to, d)
      ->SetTarget(owner->Owner(), AliveCheck(owner));
}

int DOKill(SceneObject* obj, bool complete) { return TweenManager::Instance().KillTarget(obj, complete); }

}  // namespace eng
