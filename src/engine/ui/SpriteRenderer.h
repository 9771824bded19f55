#pragma once
#include <string>
#include <vector>

#include "engine/core/InstanceList.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/ViewMath.h"

namespace eng {

// A picture in the world, sorted by layer and order (higher on top; ties keep creation order).
class SpriteRenderer : public Graphic, public InstanceList<SpriteRenderer> {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool flipX = false, flipY = false;
  float pixelsPerUnit = 100;
  Point2 pivot{0.5f, 0.5f};
  // Radial fill for world progress rings: below 1 only that share is drawn, from 12 o'clock.
  float fillAmount = 1;
  bool fillClockwise = true;

  const TexturePtr& Sprite() const { return sprite_; }
  void SetSprite(TexturePtr t);
  void LoadSprite(const std::string& address);
  const std::string& SpriteAddress() const { return address_; }
  // Lets go of the picture while keeping its address (a load on its way is dropped); Reload()
  // loads it again. For pictures shown only part of the time.
  void Unload();
  void Reload();
  bool Unloaded() const { return unloaded_; }

  // The sprite's rectangle in its object's local units (y up, around the pivot).
  LocalRect LocalBounds() const;
  void Draw(Renderer& r, const Affine2& worldToScreen) const;
  long Sequence() const { return seq_; }

  void Awake() override;
  void OnDestroy() override;
  // Visible sprites in drawing order.
  static std::vector<SpriteRenderer*> Sorted();

 private:
  TexturePtr sprite_;
  std::string address_;
  bool unloaded_ = false;
  long seq_ = 0;
};

}  // namespace eng
