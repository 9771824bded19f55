/*
 * Draws a picture, or a flat colour when there is neither a picture nor an address, into the
 * node's rect as a simple, nine-slice or filled image. Draw works out the tint, the rect and the
 * local-to-screen matrix, narrows the rect if the aspect is to be kept, and passes them to
 * DrawSliced, DrawFilled or DrawLocalRect. Local y runs up while picture rows run down, so source
 * rows are counted from the opposite end.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PictureLoad.h"

namespace eng {

void DrawLocalRect(Renderer* r, const Texture* tex, const SDL_FRect* src, const LocalRect& rect, const Affine2& m,
                   Color tint) {
  if (rect.w <= 0 || rect.h <= 0) return;
  // Corner order is top left, top right, bottom right, bottom left in local y-up space.
  Point2 q[4] = {m.Apply({rect.x, rect.YMax()}), m.Apply({rect.XMax(), rect.YMax()}), m.Apply({rect.XMax(), rect.y}),
                 m.Apply({rect.x, rect.y})};
  r->DrawQuad(tex, src, q, tint);
}

void Image::SetSprite(TexturePtr tex) {
  sprite_ = std::move(tex);
  if (sprite_) address_ = sprite_->Address();
}

void Image::LoadSprite(const std::string& address) {
  LoadPicture(this, &Image::address_, address, [](Image& img, TexturePtr tex) {
    // Noted before the move, which leaves tex empty. A null result still replaces the old sprite
    // but does not touch the size.
    const bool arrived = tex != nullptr;
    img.sprite_ = std::move(tex);
    if (arrived && img.nativeSizeOnLoad) img.SetNativeSize();
  });
}

void Image::SetNativeSize() {
  RectTransform* r = Rect();
  if (!sprite_ || !r) return;
  r->SetSize(static_cast<float>(sprite_->Width()), static_cast<float>(sprite_->Height()));
}

void Image::Draw(UIDrawContext& ctx) {
  RectTransform* rt = Rect();
  if (!rt) return;
  Color tint = DrawColor(ctx.alpha);
  if (tint.a <= 0.001f) return;
  LocalRect r = rt->Rect();
  Affine2 m = ctx.uiToScreen * rt->VisualToUI();
  const Texture* tex = sprite_.get();
  if (!tex) {
    // No picture: a flat colour box (masks, backdrops), unless it is waiting for one.
    if (address_.empty()) DrawLocalRect(ctx.renderer, nullptr, nullptr, r, m, tint);
    return;
  }
  if (preserveAspect && type != ImageType::Sliced && tex->Height() > 0 && r.h > 0) {
    float aspect = static_cast<float>(tex->Width()) / tex->Height();
    if (r.w / r.h > aspect) {
      // The spare width is split by the pivot: a 200 x 100 picture in a 300 x 100 rect becomes 200
      // wide and, at pivot 0.5, moves right by 50.
      float w = r.h * aspect;
      r.x += (r.w - w) * rt->rectShape.pivot.x;
      r.w = w;
    } else {
      float h = r.w / aspect;
      r.y += (r.h - h) * rt->rectShape.pivot.y;
      r.h = h;
    }
  }
  if (type == ImageType::Sliced && border.Any()) {
    DrawSliced(ctx, r, m, tint);
  } else if (type == ImageType::Filled) {
    DrawFilled(ctx, r, m, tint);
  } else {
    DrawLocalRect(ctx.renderer, tex, nullptr, r, m, tint);
  }
}

void Image::DrawSliced(UIDrawContext& ctx, const LocalRect& r, const Affine2& m, Color tint) {
  const float W = static_cast<float>(sprite_->Width()), H = static_cast<float>(sprite_->Height());
  float l = border.left, rr = border.right, b = border.bottom, t = border.top;
  // A rect smaller than its borders shrinks them proportionally instead of overlapping.
  float sx = (l + rr) > r.w ? r.w / (l + rr) : 1.f, sy = (b + t) > r.h ? r.h / (b + t) : 1.f;
  // With borders of 30 and 30 in a rect 40 wide, sx is 2/3: each border gets 20 and the middle
  // column none.
  float xs[4] = {r.x, r.x + l * sx, r.XMax() - rr * sx, r.XMax()};
  float ys[4] = {r.y, r.y + b * sy, r.YMax() - t * sy, r.YMax()};
  float us[4] = {0, l, W - rr, W};
  float vs[4] = {H, H - b, t, 0};  // picture rows run top-down
  // A software renderer pays per copy and per scaled pixel: put the nine pieces together once for
  // this size and draw one picture while the size stays.
  if (ctx.renderer->Software() && sprite_->Pixels() && m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0) {
    // The test above admits only unrotated matrices that flip y, so m.d is negative and the height
    // needs the minus sign.
    int pw = static_cast<int>(std::lround(r.w * m.a)), ph = static_cast<int>(std::lround(-r.h * m.d));
    if (pw > 0 && ph > 0 && pw <= 4096 && ph <= 4096) {
      // The key holds the sprite, pixel size and borders that shape the composed picture; the tint
      // is left out because it is applied when drawing.
      std::string key = std::to_string(sprite_->Id()) + "|" + std::to_string(pw) + "x" + std::to_string(ph) + "|" +
                        std::to_string(l) + "," + std::to_string(b) + "," + std::to_string(rr) + "," +
                        std::to_string(t);
      if (key != composedKey_) {
        composed_.reset();
        // Stored before composing succeeds, so a failure is not retried each frame; the nine
        // separate draws below take over until the key changes.
        composedKey_ = key;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out) {
          SDL_FillRect(out, nullptr, 0);
          auto px = [&](float localX) { return static_cast<int>(std::lround((localX - r.x) * m.a)); };
          auto py = [&](float localY) { return static_cast<int>(std::lround((r.YMax() - localY) * -m.d)); };
          for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
              SDL_Rect src{static_cast<int>(us[i]), static_cast<int>(vs[j + 1]), static_cast<int>(us[i + 1] - us[i]),
                           static_cast<int>(vs[j] - vs[j + 1])};
              // Sizes are differences of rounded edges, so neighbours meet exactly: edges at 10.4
              // and 20.6 give 10 and 21, and the next piece starts at 21.
              SDL_Rect dst{px(xs[i]), py(ys[j + 1]), px(xs[i + 1]) - px(xs[i]), py(ys[j]) - py(ys[j + 1])};
              if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0)
                SDL_SoftStretchLinear(sprite_->Pixels(), &src, out, &dst);
            }
          }
          composed_ = ctx.renderer->CreateTexture(out, sprite_->Address() + "#sliced");
          SDL_FreeSurface(out);
        }
      }
      if (composed_) {
        DrawLocalRect(ctx.renderer, composed_.get(), nullptr, r, m, tint);
        return;
      }
    }
  }
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      LocalRect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      SDL_FRect src{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
      if (src.w <= 0 || src.h <= 0) continue;
      DrawLocalRect(ctx.renderer, sprite_.get(), &src, cell, m, tint);
    }
  }
}

void Image::DrawFilled(UIDrawContext& ctx, const LocalRect& r, const Affine2& m, Color tint) {
  float amount = std::clamp(fillAmount, 0.f, 1.f);
  if (amount <= 0) return;
  const float W = static_cast<float>(sprite_->Width()), H = static_cast<float>(sprite_->Height());
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    LocalRect part = r;
    SDL_FRect src{0, 0, W, H};
    if (fillMethod == FillMethod::Horizontal) {
      // Rect and source shrink by the same share, so the picture is uncovered, not squeezed: 0.25
      // of a 200 wide rect shows 50, starting 150 in when filled from the right.
      part.w = r.w * amount;
      src.w = W * amount;
      if (fillOrigin == 1) {
        part.x = r.XMax() - part.w;
        src.x = W - src.w;
      }
    } else {
      part.h = r.h * amount;
      src.h = H * amount;
      if (fillOrigin == 1) {
        part.y = r.YMax() - part.h;  // from the top: the picture's top rows
      } else {
        // From the bottom, the source starts lower down: 0.3 of 100 rows begins at row 70.
        src.y = H - src.h;
      }
    }
    DrawLocalRect(ctx.renderer, sprite_.get(), &src, part, m, tint);
    return;
  }
  // Degrees run anticlockwise from the right, indexed by fillOrigin, so bottom is 270 and top is
  // 90.
  static const float kOriginAngle[4] = {270, 0, 90, 180};
  DrawRadialFill(*ctx.renderer, sprite_.get(), r, m, tint, amount, kOriginAngle[std::clamp(fillOrigin, 0, 3)],
                 fillClockwise);
}

}  // namespace eng
