#include "game/ui/UITweens.h"

#include "engine/render/Graphic.h"

#include <memory>

namespace uitween {

namespace {
eng::Vec3 Lerp(const eng::Vec3& a, const eng::Vec3& b, float t) { return a + (b - a) * t; }

template <class Obj>
eng::TweenPtr Targeted(Obj* obj, eng::TweenPtr t) {
  eng::Ref<Obj> ref(obj);
  return t->SetTarget(obj, [ref] { return static_cast<bool>(ref); });
}
}  // namespace

eng::TweenPtr ScaleTo(eng::SceneObject* obj, eng::Vec3 to, float seconds) {
  eng::Ref<eng::SceneObject> ref(obj);
  auto from = std::make_shared<eng::Vec3>();
  return Targeted(obj, eng::Tween::Create(
                           seconds, [ref, from] { if (auto* o = ref.Get()) *from = o->GetTransform().localScale; },
                           [ref, from, to](float e, float) {
                             if (auto* o = ref.Get()) o->GetTransform().localScale = Lerp(*from, to, e);
                           }));
}

eng::TweenPtr MoveLocal(eng::SceneObject* obj, eng::Vec3 to, float seconds) {
  eng::Ref<eng::SceneObject> ref(obj);
  auto from = std::make_shared<eng::Vec3>();
  return Targeted(obj, eng::Tween::Create(
                           seconds, [ref, from] { if (auto* o = ref.Get()) *from = o->GetTransform().localPosition; },
                           [ref, from, to](float e, float) {
                             if (auto* o = ref.Get()) o->GetTransform().localPosition = Lerp(*from, to, e);
                           }));
}

eng::TweenPtr MoveLocalY(eng::SceneObject* obj, float y, float seconds) {
  eng::Ref<eng::SceneObject> ref(obj);
  auto from = std::make_shared<float>();
  return Targeted(obj, eng::Tween::Create(
                           seconds, [ref, from] { if (auto* o = ref.Get()) *from = o->GetTransform().localPosition.y; },
                           [ref, from, y](float e, float) {
                             if (auto* o = ref.Get()) o->GetTransform().localPosition.y = *from + (y - *from) * e;
                           }));
}

eng::TweenPtr MoveWorld(eng::SceneObject* obj, eng::Vec3 to, float seconds) {
  eng::Ref<eng::SceneObject> ref(obj);
  auto from = std::make_shared<eng::Vec3>();
  return Targeted(obj, eng::Tween::Create(
                           seconds, [ref, from] { if (auto* o = ref.Get()) *from = o->GetTransform().position(); },
                           [ref, from, to](float e, float) {
                             if (auto* o = ref.Get()) o->GetTransform().SetPosition(Lerp(*from, to, e));
                           }));
}

eng::TweenPtr FadeTo(eng::Graphic* graphic, float alpha, float seconds) {
  eng::Ref<eng::Graphic> ref(graphic);
  auto from = std::make_shared<float>();
  return Targeted(graphic, eng::Tween::Create(
                               seconds, [ref, from] { if (auto* g = ref.Get()) *from = g->GetAlpha(); },
                               [ref, from, alpha](float e, float) {
                                 if (auto* g = ref.Get()) g->SetAlpha(*from + (alpha - *from) * e);
                               }));
}

}  // namespace uitween
