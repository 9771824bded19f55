#pragma once
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"

namespace eng {

// Anything with a colour: UI images and texts, world sprites. Fades and tints work through this.
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  virtual void SetColor(Color c) { color_ = c; }
  float GetAlpha() const { return color_.a; }
  void SetAlpha(float a) {
    Color c = color_;
    c.a = a;
    SetColor(c);
  }

 protected:
  Color color_ = Color::White();
};

}  // namespace eng
