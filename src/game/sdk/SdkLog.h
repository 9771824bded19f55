#pragma once
// The SDK layer logs through the engine's logger.
#include <string>
#include <string_view>

#include "engine/java/BridgeLog.h"

namespace sdklog {
inline void Message(std::string_view t) { eng::javalog::Message(t); }
inline void Warning(std::string_view t) { eng::javalog::Warning(t); }
inline void Error(std::string_view t) { eng::javalog::Error(t); }
}  // namespace sdklog
