#pragma once
#include <cstdio>
#include <string_view>

namespace eng {

// Thin forwarder until the engine logger is available.
struct ViewLog {
  static void Message(std::string_view s) { std::fprintf(stderr, "[message] %.*s\n", (int)s.size(), s.data()); }
  static void Warning(std::string_view s) { std::fprintf(stderr, "[warning] %.*s\n", (int)s.size(), s.data()); }
  static void Error(std::string_view s) { std::fprintf(stderr, "[error] %.*s\n", (int)s.size(), s.data()); }
};

}  // namespace eng
