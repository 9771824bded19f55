#include "engine/java/DesktopJvm.h"

#include <filesystem>
#include <system_error>

#include "engine/java/BridgeLog.h"
#include "engine/java/Jvm.h"

namespace eng {

namespace fs = std::filesystem;

std::string UsableClassDataArchive(const std::string& archive, const std::vector<std::string>& classPath,
                                   std::string* why) {
  std::error_code ec;
  if (archive.empty()) {
    if (why) *why = "none set";
    return {};
  }
  const auto made = fs::last_write_time(archive, ec);
  if (ec || !fs::is_regular_file(archive, ec)) {
    if (why) *why = archive + " absent";
    return {};
  }
  for (const auto& jar : classPath) {
    const auto built = fs::last_write_time(jar, ec);
    if (ec) {
      if (why) *why = jar + " absent";
      return {};
    }
    // An older archive would be refused by the VM anyway, with a warning on every launch.
    if (built > made) {
      if (why) *why = archive + " is older than " + jar;
      return {};
    }
  }
  return archive;
}

bool StartDesktopJvm(const DesktopJvmSettings& s, std::string* error) {
  if (Jvm::IsRunning()) return true;
  JvmOptions o;
  o.classPath = Jvm::DesktopClassPath();
  o.options = {
      "-Dhomestead.standin.settings=" + s.dataDir + "/standin.properties",
      "-Dhomestead.standin.data=" + s.dataDir + "/standin",
      "-Dhomestead.standin.secret=" + s.dataDir + "/sdk-token.key",
      "-Dhomestead.standin.ca=" + s.dataDir + "/server-cert.pem",
      "-Dfile.encoding=UTF-8",
  };
  if (s.gameOwnsSignals) o.options.push_back("-Xrs");
  std::string skipped;
  if (std::string cds = UsableClassDataArchive(s.classDataArchive, o.classPath, &skipped); !cds.empty()) {
    // auto: an archive the VM cannot map is skipped with a warning, never fatal.
    o.options.push_back("-XX:SharedArchiveFile=" + cds);
    o.options.push_back("-Xshare:auto");
  } else {
    javalog::Message("Java class-data archive not used (" + skipped + ")");
  }
  o.options.insert(o.options.end(), s.extraOptions.begin(), s.extraOptions.end());
  o.vmOutput = s.vmOutput;
  std::string why;
  if (!Jvm::StartEmbedded(o, &why)) {
    javalog::Error("Java VM did not start: " + why);
    if (error) *error = why;
    return false;
  }
  javalog::Message("Java VM started in " + std::to_string(static_cast<int>(Jvm::StartSeconds() * 1000)) + " ms");
  return true;
}

}  // namespace eng
