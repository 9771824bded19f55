/*
 * Draws a texture into the widget's rect, turning uvRect fractions into source pixels: {0, 0, 0.5,
 * 1} on a 200-pixel-wide texture samples the left 100.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/Image.h"

namespace eng {

void RawImage::Draw(UIDrawContext& ctx) {
  RectTransform* rt = Rect();
  if (!rt || !texture) return;
  Color tint = DrawColor(ctx.alpha);
  SDL_FRect src{uvRect.x * texture->Width(), uvRect.y * texture->Height(), uvRect.w * texture->Width(),
                uvRect.h * texture->Height()};
  DrawLocalRect(ctx.renderer, texture.get(), &src, rt->Rect(), ctx.uiToScreen * rt->VisualToUI(), tint);
}

}  // namespace eng
