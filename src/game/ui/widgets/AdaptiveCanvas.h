#pragma once
#include "engine/render/ViewMath.h"
#include "engine/ui/Canvas.h"

enum class AdaptivePlan { Match = 0, Expand = 1 };

// Picks the UI root's scaling rule for the screen's shape: portrait phones (aspect 0.4..0.6) and
// landscape phones (1.6..2.5) match one side, everything else shows the whole reference area.
class AdaptiveCanvas : public eng::Component {
 public:
  static inline AdaptiveCanvas* Instance = nullptr;

  eng::Point2 referenceResolutoin{750, 1334};
  AdaptivePlan adaptivePlan = AdaptivePlan::Match;
  float lastwidth = 0, lastheight = 0;
  eng::Ref<eng::Canvas> canvasScaler;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // Re-adapts when the screen size differs from the last one seen.
  void Adapt(float width, float height);
};
