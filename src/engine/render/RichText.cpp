/*
 * Turns marked-up label text into a flat list of styled runs and sprites. ParseRichText scans left
 * to right, gathering plain characters in a buffer and keeping open colours and sizes on stacks
 * and bold as a depth count. A recognised tag that affects style first flushes the buffer under
 * the old style, then changes it. StripRichText runs the same parser and joins the text, so both
 * agree on what counts as a tag.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <charconv>

namespace eng {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
  return s;
}

// The whole trimmed string must be a number: "12px" or a value too large for int returns false.
bool ParseInt(std::string_view s, int* out) {
  s = Trim(s);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

struct Style {
  Color color;
  int size = 0;
  bool bold = false;
};

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view text, Color base) {
  std::vector<RichRun> runs;
  // The bottom entry of each stack is the label's own style and is never popped, so back() stays
  // valid even after surplus closing tags.
  std::vector<Color> colors{base};
  std::vector<int> sizes{0};
  int boldDepth = 0;
  std::string pending;

  auto flush = [&] {
    if (pending.empty()) return;
    RichRun r;
    r.text = std::move(pending);
    r.color = colors.back();
    r.size = sizes.back();
    r.bold = boldDepth > 0;
    // Text whose style ends up unchanged rejoins its neighbour: "a<b></b>b" gives one run "ab".
    if (!runs.empty() && !runs.back().IsSprite() && runs.back().color == r.color && runs.back().size == r.size &&
        runs.back().bold == r.bold) {
      runs.back().text += r.text;
    } else {
      runs.push_back(std::move(r));
    }
    pending.clear();
  };

  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      pending.push_back(text[i++]);
      continue;
    }
    size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) {
      pending.append(text.substr(i));
      break;
    }
    std::string_view tag = text.substr(i + 1, close - i - 1);
    bool handled = true;
    if (tag.starts_with("color=")) {
      if (auto c = Color::FromHex(Trim(tag.substr(6)))) {
        flush();
        // The tag's alpha is scaled by the label's, so an opaque tag colour in a label at 0.5
        // comes out at 0.5.
        colors.push_back(Color{c->r, c->g, c->b, c->a * base.a});
      } else {
        handled = false;
      }
    } else if (tag == "/color") {
      flush();
      if (colors.size() > 1) colors.pop_back();
    } else if (tag.starts_with("size=")) {
      int n = 0;
      if (ParseInt(tag.substr(5), &n) && n > 0) {
        flush();
        sizes.push_back(std::min(n, kMaxRichTextSize));
      } else {
        handled = false;
      }
    } else if (tag == "/size") {
      flush();
      if (sizes.size() > 1) sizes.pop_back();
    } else if (tag == "b") {
      flush();
      ++boldDepth;
    } else if (tag == "/b") {
      flush();
      if (boldDepth > 0) --boldDepth;
    } else if (tag.starts_with("sprite")) {
      std::string_view rest = tag.substr(6);
      RichRun r;
      r.color = colors.back();
      r.size = sizes.back();
      int index = 0;
      if (rest.starts_with("=") && ParseInt(rest.substr(1), &index) && index >= 0) {
        r.spriteIndex = index;
      } else if (rest.starts_with(" ")) {
        rest = Trim(rest);
        if (rest.starts_with("name=") && !Trim(rest.substr(5)).empty()) {
          r.spriteName = std::string(Trim(rest.substr(5)));
        } else if (rest.starts_with("index=") && ParseInt(rest.substr(6), &index) && index >= 0) {
          r.spriteIndex = index;
        }
      }
      if (r.IsSprite()) {
        flush();
        runs.push_back(std::move(r));
      } else {
        handled = false;
      }
    } else {
      handled = false;
    }
    if (handled) {
      i = close + 1;
    } else {
      // Only the '<' becomes text and scanning resumes right after it, so "<<b>" yields a literal
      // "<" and then bold.
      pending.push_back('<');
      ++i;
    }
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const RichRun& r : ParseRichText(text, Color::White())) out += r.text;
  return out;
}

}  // namespace eng
