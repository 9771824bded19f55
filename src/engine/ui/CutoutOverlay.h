#pragma once
#include <array>
#include <map>
#include <string>

#include "engine/ui/UIGraphic.h"

namespace eng {

// Named shader-style parameters, as the tutorial sets them on its overlay.
struct Material {
  std::map<std::string, float> floats;
  std::map<std::string, std::array<float, 4>> vectors;
  void SetFloat(const std::string& n, float v) { floats[n] = v; }
  void SetVector(const std::string& n, std::array<float, 4> v) { vectors[n] = v; }
  float GetFloat(const std::string& n, float def = 0) const {
    auto it = floats.find(n);
    return it == floats.end() ? def : it->second;
  }
  std::array<float, 4> GetVector(const std::string& n) const {
    auto it = vectors.find(n);
    return it == vectors.end() ? std::array<float, 4>{0, 0, 0, 0} : it->second;
  }
};

// The tutorial's dimmer: darkens its rect except an axis-aligned hole whose centre ("_Center") and
// half extents ("_SliderX", "_SliderY") are in the local units of the UI root it sits under. With a
// target, taps inside the target's screen rectangle pass through to the controls below; every
// other tap is caught.
class CutoutOverlay : public UIGraphic, public HitFilter {
 public:
  CutoutOverlay() { color_ = Color{0, 0, 0, 0.7f}; }
  Material material;

  void SetHole(Point2 center, float halfWidth, float halfHeight);
  void ClearHole() { material = {}; }
  bool HasHole() const;
  void SetTarget(RectTransform* target) { target_ = Ref<RectTransform>(target); }
  RectTransform* Target() const { return target_.Get(); }

  void Draw(UIDrawContext& ctx) override;
  bool IsRaycastLocationValid(Point2 screenPoint) const override;
  // The hole in screen pixels (x, y, w, h; y down); empty when there is none.
  SDL_FRect HoleOnScreen() const;

 private:
  RectTransform* CanvasRect() const;
  Ref<RectTransform> target_;
};

// A rect's screen-space bounding box (y down).
SDL_FRect ScreenRectOf(const RectTransform* rt);

}  // namespace eng
