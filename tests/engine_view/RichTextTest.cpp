/*
 * Checks the rich-text parser on a table of inputs with exact expected runs, then on random
 * strings. Small builders make the expected runs, and the table compares whole vectors, so order,
 * text, colour, size and sprite must all match. Separate tests cover label alpha, bold, stripping
 * and hex colours. The random test carries each string on through layout and, now and then, into a
 * composed surface, and checks only bounds that must hold for every input.
 */
#include <gtest/gtest.h>

#include "engine/render/RichText.h"

using eng::Color;
using eng::ParseRichText;
using eng::RichRun;

namespace {

// The defaults describe a run outside every tag: the white the table passes as label colour, and
// size 0 where no size tag applies.
RichRun Text(std::string t, Color c = Color::White(), int size = 0) {
  RichRun r;
  r.text = std::move(t);
  r.color = c;
  r.size = size;
  return r;
}
RichRun SpriteName(std::string n, Color c = Color::White()) {
  RichRun r;
  r.spriteName = std::move(n);
  r.color = c;
  return r;
}
// The colour stays at RichRun's own default, so the index cases match only if that default equals
// the white given to the parser.
RichRun SpriteIndex(int i) {
  RichRun r;
  r.spriteIndex = i;
  return r;
}

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct Case {
  const char* input;
  std::vector<RichRun> expected;
};

TEST(RichText, ParsesTable) {
  // Colours are compared exactly, so the eight-digit case spells out its alpha: hex 80 is 128,
  // giving 128 / 255. The nested colour case expects the inner closing tag to bring back red for
  // "c", not white.
  const std::vector<Case> cases = {
      {"plain 文本", {Text("plain 文本")}},
      {"", {}},
      {"<color=#FF0000>红</color>色", {Text("红", kRed), Text("色")}},
      {"<color=#ff0000>a<color=#00FF00>b</color>c</color>d",
       {Text("a", kRed), Text("b", kGreen), Text("c", kRed), Text("d")}},
      {"<color=#FF000080>x</color>", {Text("x", Color{1, 0, 0, 128 / 255.f})}},
      {"<sprite name=coin> 50/份", {SpriteName("coin"), Text(" 50/份")}},
      {"<sprite name=\"hongbao\">12", {SpriteName("hongbao"), Text("12")}},
      {"<sprite=1>", {SpriteIndex(1)}},
      {"<sprite index=2>", {SpriteIndex(2)}},
      {"<color=#FF0000><sprite name=coin></color>", {SpriteName("coin", kRed)}},
      {"<size=40>大</size>小", {Text("大", Color::White(), 40), Text("小")}},
      {"<size=99999>大", {Text("大", Color::White(), eng::kMaxRichTextSize)}},
      // Unknown or malformed tags are text, not swallowed.
      {"a<b", {Text("a<b")}},
      {"1 < 2 > 0", {Text("1 < 2 > 0")}},
      {"<color=red>x</color>", {Text("<color=red>x")}},
      {"<sprite=-1>", {Text("<sprite=-1>")}},
      {"<sprite name=>", {Text("<sprite name=>")}},
      {"<i>x</i>", {Text("<i>x</i>")}},
      // A stray closing tag does not pop the label's own colour.
      {"</color>x", {Text("x")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ParseRichText(c.input, Color::White()), c.expected);
  }
}

// Six hex digits carry no alpha, so the run takes the label's 0.5 while its green becomes 1. Eight
// digits set their own alpha, as the table shows.
TEST(RichText, ColourTagKeepsLabelAlpha) {
  auto runs = ParseRichText("<color=#00FF00>x</color>", Color{1, 1, 1, 0.5f});
  // An assertion that ends the test, because the next lines index the first run and would read
  // past an empty vector.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(runs[0].color.g, 1.f);
}

TEST(RichText, BoldAndStrip) {
  auto runs = ParseRichText("<b>粗</b>细", Color::White());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_FALSE(runs[1].bold);
  // Stripping removes a sprite tag whole, name included, but keeps both spaces after it, so the
  // expected text starts with two blanks.
  EXPECT_EQ(eng::StripRichText("<sprite name=coin>  +<color=#FFCC00>30</color>"), "  +30");
}

TEST(ColorHex, ParsesAndRejects) {
  EXPECT_EQ(Color::FromHex("#FFFFFF"), Color::White());
  EXPECT_EQ(Color::FromHex("000000"), Color::Black());
  // The three-digit short form is refused, as are non-hex digits and the empty string. The leading
  // # itself is optional.
  EXPECT_FALSE(Color::FromHex("#FFF"));
  EXPECT_FALSE(Color::FromHex("#GG0000"));
  EXPECT_FALSE(Color::FromHex(""));
}

}  // namespace

#include <random>

#include "engine/render/TextLayout.h"

namespace {

// Texts from the server reach labels as they are: odd tags, cut UTF-8 and stray brackets must lay
// out without harm.
TEST(RichText, ArbitraryTextParsesAndLaysOut) {
  // Whole tags are mixed with fragments that can join into new ones. "\xE6\x94" is a three-byte
  // UTF-8 character without its last byte, "\x80" a continuation byte with no lead, and "\xFF"
  // never occurs in valid UTF-8.
  const std::vector<std::string> pieces = {"<",
                                           ">",
                                           "=",
                                           "/",
                                           "color",
                                           "sprite",
                                           "name",
                                           "size",
                                           "#FF00FF",
                                           "#12",
                                           "b",
                                           "\"",
                                           " ",
                                           "\n",
                                           "收获",
                                           "元",
                                           "\xE6\x94",
                                           "\xFF",
                                           "\x80",
                                           "12.5K",
                                           "<color=#00FF00>",
                                           "</color>",
                                           "<sprite=",
                                           "<sprite name=coin>",
                                           "<size=0>",
                                           "<size=99999>",
                                           "</size>",
                                           "<b>",
                                           "</b>",
                                           "%",
                                           "{0}"};
  // The fixed seed gives the same strings on every run, so a failure can be repeated. Adding or
  // reordering pieces changes all of them.
  std::mt19937 rng(20251222);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  // Every name and index resolves to the same icon, which therefore has to live until the last
  // block is composed.
  eng::SpriteResolver sprites = [icon](const std::string&, int) { return eng::InlineSprite{icon}; };
  eng::TextStyle style;
  style.pixelSize = 20;
  for (int i = 0; i < 1500; ++i) {
    std::string s;
    // Between 0 and 13 pieces, so the empty string is tried too.
    int n = static_cast<int>(rng() % 14);
    for (int k = 0; k < n; ++k) s += pieces[rng() % pieces.size()];
    auto runs = eng::ParseRichText(s, eng::Color::White());
    size_t textBytes = 0;
    for (const auto& r : runs) {
      textBytes += r.text.size();
      EXPECT_TRUE(r.IsSprite() || !r.text.empty()) << s;
    }
    // Parsing may drop tag bytes but must not invent text, so the runs together never hold more
    // bytes than the input.
    EXPECT_LE(textBytes, s.size());
    // The width runs from 0 to 299, which includes no room at all and widths narrower than one
    // 20-pixel glyph.
    eng::TextBlock b = eng::LayoutText(s, style, static_cast<float>(rng() % 300), sprites);
    EXPECT_GE(b.width, 0);
    EXPECT_LE(b.height, 8192 * 4);
    // Composing is done for every 50th string only, 30 of the 1500. The returned surface belongs
    // to the caller and is freed at once.
    if (i % 50 == 0) SDL_FreeSurface(eng::ComposeText(b, style));
  }
  SDL_FreeSurface(icon);
}

}  // namespace
