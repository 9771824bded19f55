#include "engine/java/BridgeLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace eng::javalog {
namespace {
std::mutex gMu;
std::function<void(char, std::string_view)> gSink;
void Write(const char* level, std::string_view text) {
  std::lock_guard lock(gMu);
  std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(text.size()), text.data());
  if (gSink) gSink(static_cast<char>(level[0] - 'a' + 'A'), text);
}
}  // namespace
void Message(std::string_view text) { Write("message", text); }
void Warning(std::string_view text) { Write("warning", text); }
void Error(std::string_view text) { Write("error", text); }
void SetSinkForTest(std::function<void(char, std::string_view)> sink) {
  std::lock_guard lock(gMu);
  gSink = std::move(sink);
}
}  // namespace eng::javalog
