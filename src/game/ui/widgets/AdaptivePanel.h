#pragma once
#include "engine/render/RectTransform.h"

// A panel root that fills the UI root on matched screens and is a centred design-size box when the
// UI root expands.
class AdaptivePanel : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> rectTrans;
  void Start() override;
  void Update() override;
  void Apply();
};
