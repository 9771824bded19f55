#include "engine/java/BridgeLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace eng::javalog {
namespace {
std::mutex gMu;
void Write(const char* level, std::string_view text) {
  std::lock_guard lock(gMu);
  std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(text.size()), text.data());
}
}  // namespace
void Message(std::string_view text) { Write("info", text); }
void Warning(std::string_view text) { Write("warn", text); }
void Error(std::string_view text) { Write("error", text); }
}  // namespace eng::javalog
