/*
 * Writes log lines and builds their colour tags and composite text; Format scans its input once,
 * so braces inside an inserted argument are not expanded.
 */
#include "game/core/DebugHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

void DebugHelper::LogText(const std::string& text) { eng::Log::Message(text); }

std::string DebugHelper::ColorTag(const eng::Color& color) {
  // Clamps before scaling: 0.5 gives 127.5, rounded to 128 and printed as 80, while 1.5 gives FF.
  auto byte = [](float c) { return int(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); };
  char buf[32];
  std::snprintf(buf, sizeof buf, "<color=#%02X%02X%02X>", byte(color.r), byte(color.g), byte(color.b));
  return buf;
}

std::string DebugHelper::Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view inside = format.substr(i + 1, close - i - 1);
        // Only the part before a comma or colon selects the argument, so {0:F2} inserts argument 0
        // unformatted.
        std::string_view number = inside.substr(0, inside.find_first_of(",:"));
        size_t index = 0;
        bool ok =
            !number.empty() && std::all_of(number.begin(), number.end(), [](char d) { return d >= '0' && d <= '9'; });
        if (ok) {
          for (char d : number) index = index * 10 + size_t(d - '0');
          if (index < args.size()) {
            out += args[index];
            i = close;
            continue;
          }
        }
      }
    }
    // With two arguments, {5} ends up here: its brace is copied and the rest follows as plain
    // text.
    out += c;
  }
  return out;
}
