/*
 * Lays the panel out again on every frame from the plan AdaptiveCanvas last chose, so a changed
 * screen shape needs no notification. Before Start has run, or with no canvas alive, Apply leaves
 * the panel as it is.
 */
#include "game/ui/widgets/AdaptivePanel.h"

#include "game/ui/widgets/AdaptiveCanvas.h"

void AdaptivePanel::Start() { rectTrans = eng::Ref<eng::RectTransform>(eng::RectOf(Owner())); }

void AdaptivePanel::Update() { Apply(); }

void AdaptivePanel::Apply() {
  eng::RectTransform* rt = rectTrans.Get();
  AdaptiveCanvas* canvas = AdaptiveCanvas::Instance;
  if (!rt || !canvas) return;
  eng::Transform& t = Owner()->GetTransform();
  t.localScale = {1, 1, 1};
  rt->rectShape.anchoredPosition = {0, 0};
  if (canvas->adaptivePlan == AdaptivePlan::Match) {
    rt->rectShape.anchorMin = {0, 0};
    rt->rectShape.anchorMax = {1, 1};
    rt->rectShape.sizeDelta = {0, 0};
  } else {
    rt->rectShape.anchorMin = rt->rectShape.anchorMax = {0.5f, 0.5f};
    rt->rectShape.sizeDelta = canvas->referenceResolutoin;
  }
}
