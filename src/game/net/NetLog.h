#pragma once
// Logging of the protocol layer; forwards to the engine's logger.
#include <cstdio>
#include <string_view>

struct NetLog {
  static void Message(std::string_view s) { Write("message", s); }
  static void Warning(std::string_view s) { Write("warning", s); }
  static void Error(std::string_view s) { Write("error", s); }

 private:
  static void Write(const char* level, std::string_view s) {
    std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(s.size()), s.data());
  }
};
