#pragma once
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"

namespace eng {

// A bar from min to max; the fill's anchors follow the value (0..1 across its parent).
class Slider : public Component, public PointerHandler {
 public:
  UnityEventLike<float> onValueChanged;
  float minValue = 0, maxValue = 1;
  bool interactable = false;
  bool vertical = false;  // bottom to top
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float Value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float NormalizedValue() const;
  void UpdateVisuals();

  bool HandlesPress() const override { return interactable; }
  bool HandlesDrag() const override { return interactable; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void Start() override { UpdateVisuals(); }
  void Update() override { UpdateVisuals(); }

 private:
  void SetFromScreen(Point2 screen);
  float value_ = 0;
};

}  // namespace eng
