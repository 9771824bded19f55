#pragma once
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/UIGraphic.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Border of a 9-slice picture in picture pixels.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Image : public UIGraphic {
 public:
  ImageType type = ImageType::Simple;
  SliceBorder border;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin =
      0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  float fillAmount = 1;
  bool preserveAspect = false;
  bool nativeSizeOnLoad = false;

  const TexturePtr& Sprite() const { return sprite_; }
  void SetSprite(TexturePtr tex);
  // Loads a picture by address; it is set on a later frame unless this image is gone by then.
  void LoadSprite(const std::string& address);
  const std::string& SpriteAddress() const { return address_; }
  void SetNativeSize();

  void Draw(UIDrawContext& ctx) override;

 private:
  void DrawSliced(UIDrawContext& ctx, const LocalRect& r, const Affine2& m, Color tint);
  void DrawFilled(UIDrawContext& ctx, const LocalRect& r, const Affine2& m, Color tint);
  TexturePtr sprite_;
  std::string address_;
  TexturePtr composed_;  // 9-slice put together at its drawn size (software renderers)
  std::string composedKey_;
};

// Draws the local rect (y up) of `tex` through m.
void DrawLocalRect(Renderer* r, const Texture* tex, const SDL_FRect* src, const LocalRect& rect, const Affine2& m,
                   Color tint);

}  // namespace eng
