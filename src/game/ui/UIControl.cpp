/*
 * Reads a panel holder's settings from template data and builds the panel's opening: backdrop,
 * click shield and scale-in sequence. The settings must be in place before Init, which reads them
 * once to decide what to build. When the sequence ends, its handler notifies the panel logic and
 * then lifts the shield, unless the panel still waits for net data.
 */
#include "game/ui/UIControl.h"

#include "engine/render/RectTransform.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "game/ui/BaseUI.h"

namespace {

// A full-panel image child: anchors 0..1, pivot 0.5, no offset, scale 1.
eng::SceneObject* AddCover(eng::SceneObject* panel, const char* name, eng::Color color) {
  eng::SceneObject* child = eng::SceneObject::Create(name, panel);
  auto* rt = child->AddComponent<eng::RectTransform>();
  rt->Stretch();
  rt->SetPivot({0.5f, 0.5f});
  auto& t = child->GetTransform();
  t.localScale = {1, 1, 1};
  t.localPosition = {0, 0, 0};
  t.localEulerAngles = {0, 0, 0};
  child->AddComponent<eng::Image>()->SetColor(color);
  return child;
}

// Two numbers are enough, z then being 0: [1.2, 1.2] gives {1.2, 1.2, 0}. A shorter array or
// another type keeps the fallback.
std::array<float, 3> Vec(const nlohmann::json& v, std::array<float, 3> fallback) {
  if (!v.is_array() || v.size() < 2) return fallback;
  std::array<float, 3> out{v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.f};
  return out;
}

}  // namespace

void UIControl::UseLayerSettings(EUItype layer, std::array<float, 3> back, float open, float close) {
  Index = layer;
  scaleRateback = back;
  timepanel = open;
  timepanelback = close;
}

void UIControl::ReadSettings(const nlohmann::json& data) {
  if (auto it = data.find("Index"); it != data.end() && it->is_number_integer()) {
    switch (it->get<int>()) {
      case 500:
        Index = EUItype::POP;
        break;
      case 1000:
        Index = EUItype::TOP;
        break;
      case 5000:
        Index = EUItype::TOOL;
        break;
      // Any other integer, 100 included, means the ordinary UI layer.
      default:
        Index = EUItype::UI;
        break;
    }
  }
  // The current value is the default, so a member absent from the template keeps what the class or
  // its constructor set.
  NeedMask = data.value("NeedMask", NeedMask);
  NeedAnimation = data.value("NeedAnimation", NeedAnimation);
  NeedNetData = data.value("NeedNetData", NeedNetData);
  if (data.contains("scaleRate")) scaleRate = Vec(data["scaleRate"], scaleRate);
  if (data.contains("scaleRateback")) scaleRateback = Vec(data["scaleRateback"], scaleRateback);
  timepanel = data.value("timepanel", timepanel);
  timepanelback = data.value("timepanelback", timepanelback);
}

void UIControl::Init(BaseUI* baseui) {
  eng::SceneObject* panel = Owner();
  if (NeedMask) {
    eng::SceneObject* shield = AddCover(panel, "clickmask", eng::Color{1, 1, 1, 0.01f});
    shield->SetAsLastSibling();
    clickmask = eng::Ref<eng::SceneObject>(shield);
    eng::SceneObject* mask = AddCover(panel, "mask", eng::Color{0, 0, 0, 0.5f});
    mask->SetAsFirstSibling();
  }
  if (!NeedAnimation) return;
  // With NeedMask the backdrop has just become child 0, so child 1 is the template's own first
  // child; without it, child 1 is the template's second.
  eng::SceneObject* content = panel->GetChild(1);
  if (!content) return;  // nothing to animate
  content->GetTransform().localScale = {0, 0, 0};
  eng::Ref<UIControl> self(this);
  auto seq = eng::Sequence::Create();
  // With the defaults the content grows from 0 to 1.1 in 0.3, then settles to 1 in 0.2.
  seq->Append(eng::DOScale(content, {scaleRateback[0], scaleRateback[1], scaleRateback[2]}, timepanel)
                  ->SetEase(eng::Ease::InCubic));
  seq->Append(eng::DOScale(content, {1, 1, 1}, timepanelback));
  eng::Ref<eng::SceneObject> contentRef(content);
  seq->SetTarget(content, [contentRef] { return static_cast<bool>(contentRef); });
  // The panel can close while it scales in; its logic is deleted at once, its widgets only at the
  // end of the frame, so the logic is reached through its guard.
  auto tweenComplete = baseui->Guard([baseui] { baseui->OnTweenComplete(); });
  seq->OnComplete([self, tweenComplete] {
    UIControl* c = self.Get();
    if (!c) return;
    tweenComplete();
    if (!c->NeedNetData) {
      if (eng::SceneObject* shield = c->clickmask.Get()) eng::SceneObject::Destroy(shield);
      c->clickmask.Reset();
    }
  });
}
