#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Where the desktop stand-in keeps its files: `<dataDir>/standin.properties` (answers),
// `<dataDir>/standin/` (guest id, event log) and `<dataDir>/sdk-token.key` (login-token secret).
struct DesktopJvmSettings {
  std::string dataDir = std::string(HS_SOURCE_DIR) + "/var";
  std::vector<std::string> extraOptions;
  // Leave SIGINT/SIGTERM to the game's own quit handling (-Xrs). Tests that run the VM's JNI
  // checker turn it off: the checker misreports signal handlers under -Xrs.
  bool gameOwnsSignals = true;
  std::function<void(std::string_view)> vmOutput;
};

// Starts the in-process JVM with the bridge and stand-in jars. Safe to call more than once.
bool StartDesktopJvm(const DesktopJvmSettings& settings, std::string* error = nullptr);

}  // namespace eng
