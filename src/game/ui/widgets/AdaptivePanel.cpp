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
  rt->spec.anchoredPosition = {0, 0};
  if (canvas->adaptivePlan == AdaptivePlan::Match) {
    rt->spec.anchorMin = {0, 0};
    rt->spec.anchorMax = {1, 1};
    rt->spec.sizeDelta = {0, 0};
  } else {
    rt->spec.anchorMin = rt->spec.anchorMax = {0.5f, 0.5f};
    rt->spec.sizeDelta = canvas->referenceResolutoin;
  }
}
