/*
 * Forwards each bridge message to the engine's Log at the matching severity.
 */
#include "engine/java/BridgeLog.h"

#include "engine/core/Log.h"

namespace eng::javalog {
void Message(std::string_view text) { Log::Message(text); }
void Warning(std::string_view text) { Log::Warning(text); }
void Error(std::string_view text) { Log::Error(text); }
}  // namespace eng::javalog
