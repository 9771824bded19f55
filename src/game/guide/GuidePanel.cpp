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
}  // namespace

float GuidePanel::BubbleOffset(float panelHeight, int deviation) {
  constexpr float kDesign = 1624;
  if (panelHeight <= 0) panelHeight = kDesign;
  float r = std::min(panelHeight, kDesign) / std::max(panelHeight, kDesign);
  return r * float(deviation);
}

void GuidePanel::Init(UIControl* ctrl, UIParameterPtr param) {
  uIControl = ctrl;
  mCtrl = dynamic_cast<GuidePanelCtrl*>(ctrl);
  if (auto* p = dynamic_cast<GuideParameter*>(param.get())) info = p->info;
  if (!mCtrl) return;
  mCtrl->next_btn->onClick.AddListener([] { GuideManager::Instance()->NextGuide(); });
  mCtrl->skip_btn->onClick.AddListener([] { GuideManager::Instance()->CheckDelay(0); });
  mCtrl->skip_btn->Owner()->SetActive(false);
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
  PlaceBubble(step);
  SetupHand(step);
}

void GuidePanel::PlaceBubble(const GuideInfo& step) {
  int deviation = step.config->guide_bg_deviation;
  eng::SceneObject* bg = mCtrl->bg_obj.Get();
  if (deviation == 0 || !bg) return;
  float h = UIManager::HasInstance() ? UIManager::Instance()->PanelHeight : 0;
  float y = BubbleOffset(h, deviation);
  // A bubble over the control the step asks for would take its taps: it goes to the other side.
  if (BubbleCovers(step, y) && !BubbleCovers(step, -y)) y = -y;
  bg->GetTransform().localPosition = {0, y, 0};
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
  return x0 < hw && x1 > -hw && y0 < y + hh && y1 > y - hh;
}

void GuidePanel::SetupHand(const GuideInfo& step) {
  const New_guide_Info& row = *step.config;
  bool caption = !row.guide_icon_text.empty();
  eng::SceneObject* hand = mCtrl->point_obj.Get();
  eng::RectTransform* t = step.pos.Get();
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
  if (row.guide_flip != 0) {
    rotatevalue = -kRotate;
    if (hand) hand->GetTransform().localScale.x = -1;
    // The caption is mirrored back so it reads the right way inside the mirrored group.
    if (eng::Text* txt = mCtrl->finger_txt.Get()) txt->Owner()->GetTransform().localScale.x = -1;
  }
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
}

void GuidePanel::PlayHand() {
  if (mySequence) mySequence->Kill(false);
  mySequence = nullptr;
  eng::Image* img = mCtrl ? mCtrl->finger_img.Get() : nullptr;
  if (!img) return;
  eng::SceneObject* finger = img->Owner();
  finger->GetTransform().localPosition = {90, -90, 0};
  finger->GetTransform().localEulerAngles = {0, 0, 0};
  auto seq = eng::Sequence::Create();
  seq->Append(eng::DOLocalMove(finger, {50, -50, 0}, 0.5f));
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
}

void GuidePanel::ShowSkipButton() {
  if (mCtrl) mCtrl->skip_btn->Owner()->SetActive(true);
}

void GuidePanel::OnExit() {
  if (mCtrl) mCtrl->follow = nullptr;
  if (mySequence) mySequence->Kill(false);
  mySequence = nullptr;
}
