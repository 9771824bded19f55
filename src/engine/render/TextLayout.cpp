/*
 * Lays out a label and paints it into a pixel surface, in two stages. LayoutText parses the text
 * into runs, cuts them into measured tokens, breaks these into lines and stores positioned pieces
 * in a TextBlock. ComposeText then renders those pieces with SDL_ttf and merges them through
 * BlendOver. Both stages need the same TextStyle, because the padding reserved during layout is
 * what holds the outline and shadow drawn later.
 */
#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"

namespace eng {

namespace {

// A stray continuation byte or invalid lead byte counts as one byte, so the tokenizer always moves
// forward on malformed text.
size_t Utf8Length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}

// ASCII bytes that must not be split from each other: "3.5%" or "10:30" stays one token and wraps
// as a whole.
bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ',' ||
         c == '%' || c == '+' || c == '-' || c == ':' || c == '/' || c == '_' || c == '!' || c == '?' || c == '\'';
}

// Splits a run into breakable tokens.
std::vector<std::string_view> Tokenize(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t j = i;
    if (c == '\n' || c == ' ') {
      j = i + 1;
    } else if (IsWordByte(c)) {
      while (j < s.size() && IsWordByte(static_cast<unsigned char>(s[j]))) ++j;
    } else {
      // Any other character is a token of its own, so text without spaces can break between
      // characters; the min guards against a sequence cut off at the end of the string.
      j = std::min(s.size(), i + Utf8Length(c));
      // Closing punctuation stays with the character before it.
      while (j < s.size()) {
        std::string_view next = s.substr(j, Utf8Length(static_cast<unsigned char>(s[j])));
        if (next == "，" || next == "。" || next == "！" || next == "？" || next == "：" || next == "、" ||
            next == "）" || next == "”") {
          j += next.size();
        } else {
          break;
        }
      }
    }
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// One measured token or sprite waiting to be placed. The sprite pointer is borrowed from the
// resolver and is not freed here.
struct Item {
  std::string text;
  Color color;
  int size;
  bool bold;
  SDL_Surface* sprite = nullptr;
  float w = 0, ascent = 0, descent = 0;
  bool newline = false, space = false;
};

}  // namespace

TextBlock LayoutText(std::string_view text, const TextStyle& style, float maxWidth, const SpriteResolver& sprites) {
  TextBlock block;
  std::vector<RichRun> runs;
  if (style.rich) {
    runs = ParseRichText(text, style.color);
  } else {
    RichRun plain;
    plain.text = std::string(text);
    plain.color = style.color;
    runs.push_back(std::move(plain));
  }
  const int baseSize = std::max(1, style.pixelSize);
  TTF_Font* baseFont = FontLibrary::Get().Open(style.font, baseSize, 0, style.bold);
  // Without the base font there are no line metrics, so the block goes back without pieces and
  // ComposeText returns null for it.
  if (!baseFont) return block;
  const float baseAscent = static_cast<float>(TTF_FontAscent(baseFont));
  // SDL_ttf reports descent as a negative number; it is negated so that ascent and descent are
  // both distances from the baseline.
  const float baseDescent = static_cast<float>(-TTF_FontDescent(baseFont));

  std::vector<Item> items;
  for (const RichRun& r : runs) {
    int size = r.size > 0 ? r.size : baseSize;
    bool bold = style.bold || r.bold;
    if (r.IsSprite()) {
      InlineSprite sp = sprites ? sprites(r.spriteName, r.spriteIndex) : InlineSprite{};
      if (!sp.surface) continue;
      Item it{{}, r.color, size, bold, sp.surface};
      // Sprites stand slightly taller than the text and hang a little below the baseline: size 20
      // gives a height of 22, with 18.7 above and 3.3 below. The width follows the picture's
      // proportions.
      float h = size * 1.1f;
      it.w = h * sp.surface->w / std::max(1, sp.surface->h);
      it.ascent = h * 0.85f;
      it.descent = h * 0.15f;
      items.push_back(it);
      continue;
    }
    TTF_Font* f = FontLibrary::Get().Open(style.font, size, 0, bold);
    if (!f) continue;
    for (std::string_view tok : Tokenize(r.text)) {
      Item it{std::string(tok), r.color, size, bold};
      it.ascent = static_cast<float>(TTF_FontAscent(f));
      it.descent = static_cast<float>(-TTF_FontDescent(f));
      if (tok == "\n") {
        it.newline = true;
      } else {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, it.text.c_str(), &w, &h);
        it.w = static_cast<float>(w);
        it.space = tok == " ";
      }
      items.push_back(std::move(it));
    }
  }

  const bool wrap = style.wrap && maxWidth > 0;
  // Margin kept on all sides for the outline or shadow, whichever reaches further. It also narrows
  // the space for wrapping: maxWidth 100 with pad 2 leaves 96.
  const float pad = static_cast<float>(std::max(style.outlineWidth, style.shadowOffset));
  std::vector<std::vector<Item>> lines(1);
  float x = 0;
  for (Item& it : items) {
    if (it.newline) {
      lines.emplace_back();
      x = 0;
      continue;
    }
    // The x > 0 test lets a token wider than the line stand alone instead of leaving an empty line
    // before it. Spaces never cause a break; those left at the end of a line are removed when the
    // next token wraps.
    if (wrap && x > 0 && x + it.w > maxWidth - 2 * pad && !it.space) {
      while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
      lines.emplace_back();
      x = 0;
    }
    if (x == 0 && it.space && lines.size() > 1) continue;  // no leading space after a wrap
    x += it.w;
    lines.back().push_back(std::move(it));
  }

  // Vertical metrics per line; pieces merge neighbouring tokens of the same style.
  float y = pad;
  for (auto& line : lines) {
    // Starting from the base font's metrics gives an empty line its normal height and keeps
    // smaller text from shrinking a line.
    float asc = baseAscent, desc = baseDescent, width = 0;
    for (const Item& it : line) {
      asc = std::max(asc, it.ascent);
      desc = std::max(desc, it.descent);
      width += it.w;
    }
    float lineHeight = (asc + desc) * style.lineSpacing;
    float baseline = y + asc;
    float px = pad;
    for (const Item& it : line) {
      TextBlock::Piece* last = block.pieces.empty() ? nullptr : &block.pieces.back();
      // Exact comparison of baselines works because pieces of one line share the same computed
      // value. Merging means fewer render calls later.
      bool merge = last && !it.sprite && !last->sprite && last->color == it.color && last->size == it.size &&
                   last->bold == it.bold && last->baseline == baseline && std::abs(last->x + last->w - px) < 0.01f;
      if (merge) {
        last->text += it.text;
        last->w += it.w;
      } else {
        TextBlock::Piece p;
        p.text = it.text;
        p.color = it.color;
        p.size = it.size;
        p.bold = it.bold;
        p.sprite = it.sprite;
        p.x = px;
        p.w = it.w;
        p.baseline = baseline;
        // A piece's y is the top of its own box, so mixed sizes on one line share a baseline, not
        // a top edge.
        p.y = baseline - it.ascent;
        p.h = it.ascent + it.descent;
        block.pieces.push_back(std::move(p));
      }
      px += it.w;
    }
    block.width = std::max(block.width, width + 2 * pad);
    y += lineHeight;
    ++block.lines;
  }
  block.height = y + pad;
  // Horizontal alignment of each line inside the block's width.
  int col = static_cast<int>(style.alignment) % 3;
  // Column 0 is already in place, 1 centres and 2 aligns right. Lines shift within the block's own
  // width, that of its widest line, not within maxWidth.
  if (col != 0) {
    float lineStart = 0;
    size_t first = 0;
    for (size_t i = 0; i <= block.pieces.size(); ++i) {
      bool end = i == block.pieces.size() || (i > first && block.pieces[i].baseline != block.pieces[first].baseline);
      if (!end) continue;
      float right = first < i ? block.pieces[i - 1].x + block.pieces[i - 1].w : 0;
      lineStart = first < i ? block.pieces[first].x : 0;
      float slack = block.width - 2 * pad - (right - lineStart);
      float shift = col == 1 ? slack * 0.5f : slack;
      for (size_t k = first; k < i; ++k) block.pieces[k].x += shift;
      first = i;
    }
  }
  return block;
}

// Source-over blending of unpremultiplied colours, with `alpha` scaling the source's coverage. The
// destination is read as 32-bit ARGB, so it must be in that format; source pixels falling outside
// it are skipped.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int ox, int oy, float alpha) {
  if (!src || !dst) return;
  SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? src
                       : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  SDL_LockSurface(s);
  SDL_LockSurface(dst);
  for (int y = 0; y < s->h; ++y) {
    int dy = oy + y;
    if (dy < 0 || dy >= dst->h) continue;
    auto* sp = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    auto* dp = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
    for (int x = 0; x < s->w; ++x) {
      int dx = ox + x;
      if (dx < 0 || dx >= dst->w) continue;
      uint32_t sv = sp[x];
      float sa = ((sv >> 24) & 0xFF) / 255.f * alpha;
      // Skipping uncovered pixels also keeps oa above zero for the division below.
      if (sa <= 0) continue;
      uint32_t dv = dp[dx];
      float da = ((dv >> 24) & 0xFF) / 255.f;
      // Half coverage over a half-opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75; colours are weighted
      // by their share of that and divided by it again.
      float oa = sa + da * (1 - sa);
      auto ch = [&](int shift) {
        float sc = ((sv >> shift) & 0xFF), dc = ((dv >> shift) & 0xFF);
        return static_cast<uint32_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) & 0xFF;
      };
      dp[dx] = (static_cast<uint32_t>(std::lround(oa * 255.f)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(s);
  // Only the converted copy is released; the caller's surface stays with the caller.
  if (s != src) SDL_FreeSurface(s);
}

// The caller owns the returned surface. Shadows, outlines and faces are drawn in separate passes
// over the whole block, so one piece's outline cannot cover the face of its neighbour.
SDL_Surface* ComposeText(const TextBlock& block, const TextStyle& style) {
  int w = static_cast<int>(std::ceil(block.width)), h = static_cast<int>(std::ceil(block.height));
  // A label bigger than any screen is a fault in its text; draw nothing rather than exhaust memory.
  if (block.pieces.empty() || w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  auto render = [&](const TextBlock::Piece& p, int outline, Color c, int dx, int dy) {
    if (p.text.empty() || p.text == " ") return;
    TTF_Font* f = FontLibrary::Get().Open(style.font, p.size, outline, p.bold);
    if (!f) return;
    // Glyphs are rendered opaque because BlendOver applies the colour's alpha; setting it here as
    // well would apply it twice.
    SDL_Color col{c.R8(), c.G8(), c.B8(), 255};
    SDL_Surface* g = TTF_RenderUTF8_Blended(f, p.text.c_str(), col);
    if (!g) return;
    // An outlined glyph picture has its text inset by the outline width, so it is moved back by
    // that much to line up with the plain face.
    BlendOver(g, out, static_cast<int>(std::lround(p.x)) - outline + dx,
              static_cast<int>(std::lround(p.y)) - outline + dy, c.a);
    SDL_FreeSurface(g);
  };
  for (const auto& p : block.pieces) {
    if (p.sprite || style.shadowOffset <= 0) continue;
    // The shadow uses the outlined shape, so it matches the full silhouette of the text.
    render(p, style.outlineWidth, style.shadowColor, style.shadowOffset, style.shadowOffset);
  }
  if (style.outlineWidth > 0) {
    for (const auto& p : block.pieces) {
      if (!p.sprite) render(p, style.outlineWidth, style.outlineColor, 0, 0);
    }
  }
  for (const auto& p : block.pieces) {
    if (!p.sprite) {
      render(p, 0, p.color, 0, 0);
      continue;
    }
    int sw = std::max(1, static_cast<int>(std::lround(p.w))), sh = std::max(1, static_cast<int>(std::lround(p.h)));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scaled) continue;
    // The stretch works on 32-bit surfaces of matching format, so the sprite is converted to a
    // temporary copy first.
    SDL_Surface* src = SDL_ConvertSurfaceFormat(p.sprite, SDL_PIXELFORMAT_ARGB8888, 0);
    if (src) {
      SDL_SoftStretchLinear(src, nullptr, scaled, nullptr);
      SDL_FreeSurface(src);
      BlendOver(scaled, out, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 1.0f);
    }
    SDL_FreeSurface(scaled);
  }
  return out;
}

}  // namespace eng
