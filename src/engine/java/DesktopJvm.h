#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildPaths.h"
#include "JvmPaths.h"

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
  // Class-data archive of the bridge and stand-in classes (recorded at build time); empty = none.
  // Used only when it is a non-empty file newer than every jar of the class path; otherwise the VM
  // starts without it.
  std::string classDataArchive = HS_JVM_CDS_ARCHIVE;
};

// The archive to map for `classPath`, or empty with the reason in `why` (absent, empty, stale, none set).
std::string UsableClassDataArchive(const std::string& archive, const std::vector<std::string>& classPath,
                                   std::string* why);

// Starts the in-process JVM with the bridge and stand-in jars. Safe to call more than once.
// Logs whether the VM mapped the class-data archive: one it cannot use costs start-up time silently.
bool StartDesktopJvm(const DesktopJvmSettings& settings, std::string* error = nullptr);

// Whether the VM this process started mapped the class-data archive.
bool DesktopJvmMappedClassData();

}  // namespace eng
