#pragma once
// The bridge logs through the engine's logger.
#include <functional>
#include <string_view>

namespace eng::javalog {
void Message(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
// Test hook: receives every line ('M', 'W' or 'E', text) besides stderr; empty to remove.
void SetSinkForTest(std::function<void(char, std::string_view)> sink);
}  // namespace eng::javalog
