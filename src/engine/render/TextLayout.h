#pragma once
#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace eng {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  std::string font;    // a name from the font settings; empty = default
  int pixelSize = 28;  // in pixels of the target surface
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool rich = true;  // parse colour/size/sprite tags
  bool bold = false;
  float lineSpacing = 1.0f;
  int outlineWidth = 0;  // pixels; 0 = none
  Color outlineColor = Color::Black();
  int shadowOffset = 0;  // pixels down-right; 0 = none
  Color shadowColor = Color{0, 0, 0, 0.35f};
};

// An inline sprite resolved for layout: the picture's surface (owned by the resolver's cache).
struct InlineSprite {
  SDL_Surface* surface = nullptr;
};
using SpriteResolver = std::function<InlineSprite(const std::string& name, int index)>;

// The laid-out label, in target pixels, relative to the block's top-left.
struct TextBlock {
  struct Piece {
    std::string text;
    Color color;
    int size = 0;
    bool bold = false;
    SDL_Surface* sprite = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
    float baseline = 0;  // y of the line's baseline
  };
  std::vector<Piece> pieces;
  float width = 0, height = 0;
  int lines = 0;
};

// Greedy line breaking: words of Latin letters and digits stay together, CJK breaks between
// characters, '\n' forces a break. maxWidth <= 0 or !style.wrap means no wrapping.
TextBlock LayoutText(std::string_view text, const TextStyle& style, float maxWidth, const SpriteResolver& sprites = {});

// Draws the block onto a new ARGB surface (caller frees); null when the block is empty.
SDL_Surface* ComposeText(const TextBlock& block, const TextStyle& style);

// Non-premultiplied "over" of src onto dst at (x, y), scaled by `alpha`.
void BlendOver(SDL_Surface* src, SDL_Surface* dst, int x, int y, float alpha = 1.0f);

}  // namespace eng
