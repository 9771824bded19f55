#include "game/guide/GuidePanel.h"

#include <algorithm>

#include "engine/render/RectTransform.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigTables.h"
#include "game/guide/GuideController.h"
#include "game/guide/GuideManager.h"
#include "game/ui/UIManager.h"

namespace {
eng::Canvas* CanvasOf(UIControl* ctrl) {
  return ctrl && ctrl->Owner() ? ctrl->Owner()->GetComponentInParent<eng::Canvas>() : nullptr;
}
void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
  if (eng::SceneObject* obj = o.Get()) obj->SetActive(on);
}
eng::LocalRect Union(const eng::LocalRect& a, const eng::LocalRect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.XMax(), b.XMax()) - x0, std::max(a.YMax(), b.YMax()) - y0};
}
// A centre-anchored child's rect in its parent's units, its pivot at `at`.
eng::LocalRect RectAt(const eng::RectTransform* rt, eng::Point2 at) {
  const eng::RectSpec& s = rt->rectShape;
  return {at.x - s.pivot.x * s.sizeDelta.x, at.y - s.pivot.y * s.sizeDelta.y, s.sizeDelta.x, s.sizeDelta.y};
}
// How far the span [lo, hi] sticks out of [min, max], both sides added.
float Overflow(float lo, float hi, float min, float max) { return std::max(0.f, min - lo) + std::max(0.f, hi - max); }
}  // namespace

float GuidePanel::BubbleOffset(float panelHeight, int deviation) {
  constexpr float kDesign = 1624;
  if (panelHeight <= 0) panelHeight = kDesign;
  float r = std::min(panelHeight, kDesign) / std::max(panelHeight, kDesign);
  return r * float(deviation);
}

void GuidePanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<GuidePanelCtrl>(ctrl);
  if (auto* p = ParamAs<GuideParameter>(param)) info = p->info;
  if (!mCtrl) return;
  mCtrl->next_btn->onClick.AddListener([] { GuideManager::Instance()->NextGuide(); });
  mCtrl->skip_btn->onClick.AddListener([] { GuideManager::Instance()->CheckDelay(0); });
  mCtrl->skip_btn->Owner()->SetActive(false);
  if (eng::Text* txt = mCtrl->finger_txt.Get())
    if (eng::RectTransform* rt = eng::RectOf(txt->Owner())) captionHome_ = rt->AnchoredPosition();
  ShowGuide(info);
}

void GuidePanel::ShowGuide(const GuideInfo& step) {
  info = step;
  if (!mCtrl || !step.config) return;
  const New_guide_Info& row = *step.config;
  if (GuideController* c = mCtrl->mask.Get()) {
    if (eng::RectTransform* t = step.pos.Get()) c->Guide(CanvasOf(mCtrl), t);
  }
  mCtrl->des_txt->SetText(row.guide_text);
  SetActive(mCtrl->bg_obj, !row.guide_text.empty());
  mCtrl->next_btn->Owner()->SetActive(row.guide_icon_text.empty());
  SetupHand(step);  // first: the bubble keeps clear of the hand as well as of the target
  PlaceBubble(step);
}

void GuidePanel::PlaceBubble(const GuideInfo& step) {
  int deviation = step.config->guide_bg_deviation;
  eng::SceneObject* bg = mCtrl->bg_obj.Get();
  if (deviation == 0 || !bg) return;
  eng::LocalRect ext, root = RootBounds();
  const bool laidOut = root.h > 0 && BubbleExtent(&ext);
  if (!laidOut) {
    // Not laid out yet (the panel is opening): placed again on the first frame that is, when the
    // sides and the edges can be told.
    std::weak_ptr<char> alive = alive_;
    mCtrl->onPlaced = [this, alive] {
      if (alive.expired()) return true;
      eng::LocalRect e;
      if (RootBounds().h <= 0 || !BubbleExtent(&e)) return false;
      if (info.config) PlaceBubble(info);
      return true;
    };
  }
  float h = UIManager::HasInstance() ? UIManager::Instance()->PanelHeight : 0;
  float y = BubbleOffset(h, deviation);
  // A bubble over the control the step asks for would take its taps: it goes to the other side.
  if (BubbleCovers(step, y) && !BubbleCovers(step, -y)) y = -y;
  // Kept on the screen, helper included, whatever the offset and the screen's shape.
  if (laidOut) {
    if (y + ext.YMax() > root.YMax()) y = root.YMax() - ext.YMax();
    if (y + ext.y < root.y) y = root.y - ext.y;
  }
  bg->GetTransform().localPosition = {0, y, 0};
}

eng::LocalRect GuidePanel::RootBounds() const {
  eng::RectTransform* root = mCtrl ? eng::RectOf(mCtrl->Owner()) : nullptr;
  return root && root->Placed() ? root->Rect() : eng::LocalRect{};
}

// From the layout's rules rather than the last layout pass: parts hidden for a while (the continue
// button) keep the places of an earlier frame.
bool GuidePanel::BubbleExtent(eng::LocalRect* out) const {
  eng::SceneObject* bg = mCtrl ? mCtrl->bg_obj.Get() : nullptr;
  eng::RectTransform* own = bg ? eng::RectOf(bg) : nullptr;
  if (!own || RootBounds().h <= 0) return false;
  const eng::LocalRect self = eng::PlaceRect(own->rectShape, RootBounds()).rect;
  *out = self;
  std::function<void(eng::SceneObject*, const eng::LocalRect&, eng::Point2)> add =
      [&](eng::SceneObject* o, const eng::LocalRect& rect, eng::Point2 at) {
        for (eng::SceneObject* c : o->Children()) {
          eng::RectTransform* rt = eng::RectOf(c);
          if (!c->ActiveSelf() || !rt) continue;
          const eng::RectPlacement p = eng::PlaceRect(rt->rectShape, rect);
          const eng::Point2 to{at.x + p.localPosition.x, at.y + p.localPosition.y};
          *out = Union(*out, {to.x + p.rect.x, to.y + p.rect.y, p.rect.w, p.rect.h});
          add(c, p.rect, to);
        }
      };
  add(bg, self, {0, 0});
  return true;
}

eng::LocalRect GuidePanel::BubbleBounds() const {
  eng::LocalRect ext;
  if (!BubbleExtent(&ext)) return {};
  const eng::Vec3 at = mCtrl->bg_obj->GetTransform().localPosition;
  return {at.x + ext.x, at.y + ext.y, ext.w, ext.h};
}

bool GuidePanel::BubbleCovers(const GuideInfo& step, float y) const {
  eng::RectTransform* t = step.pos.Get();
  eng::RectTransform* bg = mCtrl->bg_obj ? eng::RectOf(mCtrl->bg_obj.Get()) : nullptr;
  eng::RectTransform* root = eng::RectOf(mCtrl->Owner());
  if (!t || !bg || !root || !root->Placed() || !bg->Placed()) return false;
  eng::Point2 c[4];
  t->GetWorldCorners(c);
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (eng::Point2 p : c) {
    p = root->UIToLocal(p);  // the bubble's parent units, as its position is
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const float hw = bg->Width() / 2, hh = bg->Height() / 2;
  if (x0 < hw && x1 > -hw && y0 < y + hh && y1 > y - hh) return true;
  // The hand and its caption point at the target from beside it: the bubble must not hide them.
  if (!mCtrl->point_obj || !mCtrl->point_obj->ActiveSelf()) return false;
  const eng::LocalRect h = HandBounds();
  return h.w > 0 && h.x < hw && h.XMax() > -hw && h.y < y + hh && h.YMax() > y - hh;
}

void GuidePanel::SetupHand(const GuideInfo& step) {
  const New_guide_Info& row = *step.config;
  bool caption = !row.guide_icon_text.empty();
  eng::SceneObject* hand = mCtrl->point_obj.Get();
  eng::RectTransform* t = step.pos.Get();
  // Each step's own flip: a mirrored hand carried over from an earlier step would point from the
  // wrong side and could push its caption off the screen.
  flip_ = row.guide_flip != 0;
  rotatevalue = flip_ ? -kRotate : kRotate;
  if (hand) {
    hand->GetTransform().localScale = {flip_ ? -1.f : 1.f, 1, 1};
    if (eng::Text* txt = mCtrl->finger_txt.Get()) {
      txt->Owner()->GetTransform().localScale = {flip_ ? -1.f : 1.f, 1, 1};
      if (eng::RectTransform* rt = eng::RectOf(txt->Owner())) rt->SetAnchoredPosition(captionHome_);
    }
  }
  if (caption && t && hand) {
    mCtrl->finger_txt->SetText(row.guide_icon_text);
    PlaceHand();
    std::weak_ptr<char> alive = alive_;
    mCtrl->follow = [this, alive] {
      if (!alive.expired()) PlaceHand();
    };
  } else {
    mCtrl->follow = nullptr;
  }
  if (hand) hand->SetActive(caption);
  SetActive(mCtrl->nextTxt_btn, !caption);
  if (caption) PlayHand();
}

// The centre of the target: what the finger's tip should touch whatever the target's pivot.
void GuidePanel::PlaceHand() {
  eng::SceneObject* hand = mCtrl ? mCtrl->point_obj.Get() : nullptr;
  eng::RectTransform* t = info.pos.Get();
  if (!hand || !t) return;
  eng::Point2 c[4];
  t->GetWorldCorners(c);
  hand->GetTransform().SetPosition({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f, 0});
  FitHand();
}

eng::LocalRect GuidePanel::HandBoundsFor(eng::Point2 tip, float sx, float sy, eng::Point2 caption) const {
  eng::LocalRect b{};
  bool any = false;
  auto add = [&](const eng::LocalRect& r) {
    b = any ? Union(b, r) : r;
    any = true;
  };
  if (eng::Image* img = mCtrl->finger_img.Get())
    if (eng::RectTransform* rt = eng::RectOf(img->Owner())) {
      add(RectAt(rt, kFingerFrom));
      add(RectAt(rt, kFingerTo));
    }
  if (eng::Text* txt = mCtrl->finger_txt.Get())
    if (eng::RectTransform* rt = eng::RectOf(txt->Owner())) add(RectAt(rt, caption));
  if (!any) return {};
  // Mirrored about the tip on each axis the group is mirrored on.
  const float x0 = sx > 0 ? b.x : -b.XMax(), y0 = sy > 0 ? b.y : -b.YMax();
  return {tip.x + x0, tip.y + y0, b.w, b.h};
}

eng::LocalRect GuidePanel::HandBounds() const {
  eng::SceneObject* hand = mCtrl ? mCtrl->point_obj.Get() : nullptr;
  eng::RectTransform* root = mCtrl ? eng::RectOf(mCtrl->Owner()) : nullptr;
  eng::Text* txt = mCtrl ? mCtrl->finger_txt.Get() : nullptr;
  if (!hand || !root || !txt || !eng::RectOf(txt->Owner())) return {};
  const eng::Vec3 s = hand->GetTransform().localScale;
  const eng::Vec3 p = hand->GetTransform().position();
  return HandBoundsFor(root->UIToLocal({p.x, p.y}), s.x, s.y, eng::RectOf(txt->Owner())->AnchoredPosition());
}

void GuidePanel::FitHand() {
  eng::SceneObject* hand = mCtrl->point_obj.Get();
  eng::Text* txt = mCtrl->finger_txt.Get();
  eng::RectTransform* root = eng::RectOf(mCtrl->Owner());
  eng::RectTransform* caption = txt ? eng::RectOf(txt->Owner()) : nullptr;
  if (!hand || !caption || !root) return;
  float sx = flip_ ? -1.f : 1.f, sy = 1.f;
  eng::Point2 at = captionHome_;
  const eng::LocalRect screen = RootBounds();
  if (screen.h > 0) {
    const eng::Vec3 p = hand->GetTransform().position();
    const eng::Point2 tip = root->UIToLocal({p.x, p.y});
    auto overX = [&](float x) {
      const eng::LocalRect r = HandBoundsFor(tip, x, sy, at);
      return Overflow(r.x, r.XMax(), screen.x, screen.XMax());
    };
    auto overY = [&](float y) {
      const eng::LocalRect r = HandBoundsFor(tip, sx, y, at);
      return Overflow(r.y, r.YMax(), screen.y, screen.YMax());
    };
    if (overX(sx) > 0 && overX(-sx) < overX(sx)) sx = -sx;
    if (overY(sy) > 0 && overY(-sy) < overY(sy)) sy = -sy;
    // Neither side fits (a target near a corner of a narrow screen): the caption moves in, in the
    // group's mirrored units.
    const eng::LocalRect r = HandBoundsFor(tip, sx, sy, at);
    float dx = std::max(0.f, screen.x - r.x) - std::max(0.f, r.XMax() - screen.XMax());
    float dy = std::max(0.f, screen.y - r.y) - std::max(0.f, r.YMax() - screen.YMax());
    at = {at.x + dx * sx, at.y + dy * sy};
  }
  hand->GetTransform().localScale = {sx, sy, 1};
  // Mirrored back inside the mirrored group, so the caption reads the right way.
  txt->Owner()->GetTransform().localScale = {sx, sy, 1};
  if (!(caption->AnchoredPosition() == at)) caption->SetAnchoredPosition(at);
}

void GuidePanel::PlayHand() {
  if (mySequence) mySequence->Kill(false);
  mySequence = nullptr;
  eng::Image* img = mCtrl ? mCtrl->finger_img.Get() : nullptr;
  if (!img) return;
  eng::SceneObject* finger = img->Owner();
  finger->GetTransform().localPosition = {kFingerFrom.x, kFingerFrom.y, 0};
  finger->GetTransform().localEulerAngles = {0, 0, 0};
  auto seq = eng::Sequence::Create();
  seq->Append(eng::DOLocalMove(finger, {kFingerTo.x, kFingerTo.y, 0}, 0.5f));
  seq->Append(eng::DOLocalRotate(finger, {0, 0, rotatevalue}, 0.1f));
  seq->Append(eng::DOLocalRotate(finger, {0, 0, 0}, 0.1f));
  seq->AppendInterval(0.3f);
  // The loop outlives neither the hand nor this panel, whichever goes first.
  eng::Ref<eng::SceneObject> hand(finger);
  seq->SetTarget(finger, [hand] { return bool(hand); });
  std::weak_ptr<char> alive = alive_;
  seq->OnComplete([this, alive] {
    if (!alive.expired()) PlayHand();
  });
  mySequence = seq;
}

void GuidePanel::Reset() {
  if (!mCtrl) return;
  mCtrl->skip_btn->Owner()->SetActive(false);
  if (eng::SceneObject* bg = mCtrl->bg_obj.Get()) bg->GetTransform().localPosition = OriginPos;
  if (GuideController* c = mCtrl->mask.Get()) c->Guide(CanvasOf(mCtrl), mCtrl->reset.Get());
  SetActive(mCtrl->point_obj, false);
  mCtrl->follow = nullptr;
  mCtrl->onPlaced = nullptr;
}

void GuidePanel::ShowSkipButton() {
  if (mCtrl) mCtrl->skip_btn->Owner()->SetActive(true);
}

void GuidePanel::OnExit() {
  if (mCtrl) mCtrl->follow = nullptr, mCtrl->onPlaced = nullptr;
  if (mySequence) mySequence->Kill(false);
  mySequence = nullptr;
}
