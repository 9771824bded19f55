#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace eng {

// One stretch of a label: text with one style, or a single inline sprite.
struct RichRun {
  std::string text;  // empty for a sprite
  Color color;       // the label's colour unless a colour tag set another
  int size = 0;      // pixel size from <size=N>; 0 = the label's size
  bool bold = false;
  std::string spriteName;  // <sprite name=coin>
  int spriteIndex = -1;    // <sprite=1>
  bool IsSprite() const { return !spriteName.empty() || spriteIndex >= 0; }
  bool operator==(const RichRun&) const = default;
};

// Text sizes beyond this come from a mistake; they are clamped rather than making giant pictures.
constexpr int kMaxRichTextSize = 256;

// Tags understood: <color=#RRGGBB[AA]>…</color>, <size=N>…</size>, <b>…</b>, <sprite name=x>,
// <sprite name="x">, <sprite=N>. Anything else that looks like a tag is kept as text, so a stray '<'
// in player-visible text shows as it is.
std::vector<RichRun> ParseRichText(std::string_view text, Color base);

// The text with every understood tag removed (sprites vanish).
std::string StripRichText(std::string_view text);

}  // namespace eng
