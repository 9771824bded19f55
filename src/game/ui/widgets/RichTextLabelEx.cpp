/*
 * Decides whether a label's text is a number and, if so, shows it shortened. ParseNumber copies
 * the accepted characters without commas and lets strtod convert the copy; SetText shows anything
 * it rejects unchanged, and d then keeps the last number.
 */
#include "game/ui/widgets/RichTextLabelEx.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "game/core/StringUtil.h"

std::optional<double> RichTextLabelEx::ParseNumber(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  std::string t;
  bool digits = false, dot = false, exp = false;
  for (size_t i = b; i < e; ++i) {
    char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      t += c;
    } else if ((c == '+' || c == '-') && (i == b || ((s[i - 1] == 'e' || s[i - 1] == 'E') && exp))) {
      t += c;
    } else if (c == ',' && digits && !dot && !exp) {
      // Commas are dropped wherever they follow a digit in the whole part, without checking groups
      // of three: "1,280" gives 1280 and "1,2" gives 12.
      continue;  // thousands separators
    } else if (c == '.' && !dot && !exp) {
      dot = true;
      t += c;
    } else if ((c == 'e' || c == 'E') && digits && !exp) {
      exp = true;
      t += c;
    } else {
      return std::nullopt;
    }
  }
  // Turns away unfinished exponents such as "2e" and "2e+". Having seen a digit means t is not
  // empty, so back() is valid.
  if (!digits || t.back() == 'e' || t.back() == 'E' || t.back() == '+' || t.back() == '-') return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // "1e999" overflows to infinity and is therefore treated as plain text.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

void RichTextLabelEx::SetText(const std::string& s) {
  if (auto v = ParseNumber(s)) {
    d = *v;
    Text::SetText(StringUtil::Numdispose(d));
  } else {
    Text::SetText(s);
  }
}
