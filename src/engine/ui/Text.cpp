/*
 * Lays out and draws labels and finds the pictures for inline sprite tags. Draw builds a key from
 * the text, style and pixel sizes; only when it differs from cacheKey_ is the text laid out,
 * composed and turned into a new texture. The kept texture is then placed by alignment on each
 * draw. The label's own alpha stays out of the key and goes into the tint. PreferredWidth and
 * PreferredHeight run the same layout at scale 1 without touching the cache.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/assets/Settings.h"
#include "engine/assets/TextureCache.h"

namespace eng {

// Settings entries win over the built-in addresses, which cover three names and the indices 0 to
// 2. A non-empty name is looked up by name alone; a tag that matches nothing gives an empty
// InlineSprite.
SpriteResolver RichTextSprites() {
  return [](const std::string& name, int index) -> InlineSprite {
    const auto& s = Settings::Get("RichTextSprites");
    std::string address;
    if (!name.empty()) {
      if (s.contains("names") && s["names"].contains(name) && s["names"][name].is_string()) {
        address = s["names"][name].get<std::string>();
      } else if (name == "coin" || name == "hongbao" || name == "yuanbao") {
        address = "Icon/" + name + ".png";
      }
    } else if (index >= 0) {
      static const char* kDefault[] = {"Icon/hongbao.png", "Icon/coin.png", "Icon/yuanbao.png"};
      if (s.contains("indices") && s["indices"].is_array() && index < static_cast<int>(s["indices"].size()) &&
          s["indices"][index].is_string()) {
        address = s["indices"][index].get<std::string>();
      } else if (index < 3) {
        address = kDefault[index];
      }
    }
    if (address.empty()) return {};
    return {TextureCache::Get().SurfaceNow(address)};
  };
}

TextStyle Text::Style(float scale) const {
  TextStyle st;
  st.font = font;
  // Size 28 at scale 1.5 asks for 42 pixels; a tiny scale still asks for at least 1.
  st.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  Color c = color_;
  c.a = 1;  // alpha is applied when drawing
  st.color = c;
  st.alignment = alignment;
  st.wrap = wrap;
  st.rich = rich;
  st.bold = bold;
  st.lineSpacing = lineSpacing;
  // A positive width never rounds away: 1 unit at scale 0.3 stays 1 pixel, while 0 means no
  // outline. The shadow offset follows the same rule.
  st.outlineWidth = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;
  st.outlineColor = outlineColor;
  st.shadowOffset = shadowOffset > 0 ? std::max(1, static_cast<int>(std::lround(shadowOffset * scale))) : 0;
  st.shadowColor = shadowColor;
  return st;
}

float Text::PreferredWidth() const {
  TextStyle st = Style(1);
  st.wrap = false;
  return LayoutText(text_, st, 0, RichTextSprites()).width;
}

float Text::PreferredHeight(float width) const {
  TextStyle st = Style(1);
  return LayoutText(text_, st, width, RichTextSprites()).height;
}

void Text::Draw(UIDrawContext& ctx) {
  RectTransform* rt = Rect();
  if (!rt || text_.empty() || !ctx.renderer->Draws()) return;
  Color tint{stateTint.r, stateTint.g, stateTint.b, color_.a * stateTint.a * ctx.alpha};
  if (tint.a <= 0.001f) return;
  float scale = std::max(0.05f, ctx.canvasScale);
  LocalRect r = rt->Rect();
  TextStyle st = Style(scale);
  char buf[256];
  std::snprintf(buf, sizeof buf, "|%s|%d|%d%d%d|%.3f|%d|%d|%d|%08x|%d|%08x|%d", font.c_str(), st.pixelSize, wrap, rich,
                bold, lineSpacing, static_cast<int>(alignment), static_cast<int>(std::lround(r.w * scale)),
                st.outlineWidth, st.color.R8() << 16 | st.color.G8() << 8 | st.color.B8(), st.shadowOffset,
                outlineColor.R8() << 24 | outlineColor.G8() << 16 | outlineColor.B8() << 8 | outlineColor.A8(),
                st.shadowColor.A8());
  // The rect's height joins the key only for bestFit; otherwise it changes where the picture goes,
  // not the picture itself.
  std::string key = text_ + buf + (bestFit ? "|fit" + std::to_string(std::lround(r.h * scale)) : "");
  if (key != cacheKey_) {
    cacheKey_ = key;
    TextBlock block = LayoutText(text_, st, r.w * scale, RichTextSprites());
    if (bestFit) {
      // Shrink until the text fits its rect, down to minSize; a few layouts, only when it changes.
      auto fits = [&](const TextBlock& b) { return b.width <= r.w * scale + 0.5f && b.height <= r.h * scale + 0.5f; };
      // Binary search between minSize, used as the fallback even if it does not fit, and the
      // wanted size, known not to fit. With lo 14 and hi 28 the first trial is 21; if that fits,
      // 24 comes next, otherwise 17.
      int lo = std::max(1, static_cast<int>(std::lround(minSize * scale))), hi = st.pixelSize;
      if (!fits(block) && lo < hi) {
        TextStyle trial = st;
        trial.pixelSize = lo;
        TextBlock best = LayoutText(text_, trial, r.w * scale, RichTextSprites());
        int bestSize = lo;
        while (lo + 1 < hi) {
          int mid = (lo + hi) / 2;
          trial.pixelSize = mid;
          TextBlock b = LayoutText(text_, trial, r.w * scale, RichTextSprites());
          if (fits(b)) {
            lo = mid;
            best = std::move(b);
            bestSize = mid;
          } else {
            hi = mid;
          }
        }
        block = std::move(best);
        // ComposeText gets both the block and the style, so the style has to carry the size the
        // block was laid out with.
        st.pixelSize = bestSize;
      }
    }
    // Lines align inside the rect, not inside the block.
    if (wrap && r.w * scale > block.width && static_cast<int>(alignment) % 3 != 0) {
      float slack = r.w * scale - block.width;
      // Remainder 1 is the centre column and 2 the right one: a 200-pixel block in a 300-pixel
      // rect shifts by 50 or by 100.
      float shift = static_cast<int>(alignment) % 3 == 1 ? slack * 0.5f : slack;
      for (auto& p : block.pieces) p.x += shift;
      // The block now spans the rect, so the placement further down adds no second shift.
      block.width = r.w * scale;
    }
    SDL_Surface* s = ComposeText(block, st);
    texture_ = s ? TextureCache::Get().FromSurface(s, "text") : nullptr;
    if (s) SDL_FreeSurface(s);
    // Layout ran in screen pixels; dividing by scale gives UI units, the space of r and of the
    // matrix below.
    texW_ = block.width / scale;
    texH_ = block.height / scale;
  }
  if (!texture_) return;
  int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - texW_) * 0.5f : r.XMax() - texW_;
  // y points up, so the top row starts at YMax less the text height and the bottom row at r.y.
  float y = row == 0 ? r.YMax() - texH_ : row == 1 ? r.y + (r.h - texH_) * 0.5f : r.y;
  Affine2 m = ctx.uiToScreen * rt->VisualToUI();
  Point2 q[4] = {m.Apply({x, y + texH_}), m.Apply({x + texW_, y + texH_}), m.Apply({x + texW_, y}), m.Apply({x, y})};
  // Snap unrotated text to whole pixels so glyphs stay sharp.
  if (q[0].y == q[1].y && q[0].x == q[3].x) {
    // All four corners get the same shift, which keeps the size: a corner at x 10.4 moves the
    // whole quad by -0.4.
    float dx = std::round(q[0].x) - q[0].x, dy = std::round(q[0].y) - q[0].y;
    for (auto& p : q) p.x += dx, p.y += dy;
  }
  ctx.renderer->DrawQuad(texture_.get(), nullptr, q, tint);
}

}  // namespace eng
