/*
 * Keeps the canvas scaling rule in step with the screen's shape. Update hands the current size to
 * Adapt, which works only when the size has changed and leaves its choice in adaptivePlan, where
 * AdaptivePanel reads it.
 */
#include "game/ui/widgets/AdaptiveCanvas.h"

#include "engine/render/Screen.h"

void AdaptiveCanvas::Awake() {
  Instance = this;
  eng::Canvas* c = Owner()->GetComponent<eng::Canvas>();
  if (!c) c = Owner()->AddComponent<eng::Canvas>();
  canvasScaler = eng::Ref<eng::Canvas>(c);
  c->scaleMode = eng::ScaleMode::MatchWidthOrHeight;
  c->referenceResolution = referenceResolutoin;
}

void AdaptiveCanvas::OnDestroy() {
  // A canvas that took the slot later keeps it when an older one is destroyed.
  if (Instance == this) Instance = nullptr;
}

void AdaptiveCanvas::Update() {
  Adapt(static_cast<float>(eng::Screen::Width()), static_cast<float>(eng::Screen::Height()));
}

void AdaptiveCanvas::Adapt(float width, float height) {
  if (width == lastwidth && height == lastheight) return;
  lastwidth = width;
  lastheight = height;
  eng::Canvas* c = canvasScaler.Get();
  if (!c || height <= 0) return;
  c->referenceResolution = referenceResolutoin;
  float aspect = width / height;
  bool portrait = width < height;
  // 750 x 1624 gives 0.46 and matches; 768 x 1024 gives 0.75 and falls through to Expand.
  if (portrait && aspect >= 0.4f && aspect <= 0.6f) {
    c->scaleMode = eng::ScaleMode::MatchWidthOrHeight;
    c->matchWidthOrHeight = 0;
    adaptivePlan = AdaptivePlan::Match;
  } else if (!portrait && aspect >= 1.6f && aspect <= 2.5f) {
    c->scaleMode = eng::ScaleMode::MatchWidthOrHeight;
    c->matchWidthOrHeight = 1;
    adaptivePlan = AdaptivePlan::Match;
  } else {
    c->scaleMode = eng::ScaleMode::Expand;
    adaptivePlan = AdaptivePlan::Expand;
  }
}
