#pragma once
// The bridge logs through the engine's logger.
#include <string_view>

namespace eng::javalog {
void Message(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace eng::javalog
