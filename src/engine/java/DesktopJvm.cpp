#include "engine/java/DesktopJvm.h"

#include <filesystem>
#include <system_error>

#include "engine/java/BridgeLog.h"
#include "engine/java/Jvm.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
bool gArchiveMapped = false;
}  // namespace

bool DesktopJvmMappedClassData() { return gArchiveMapped; }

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
  // The build leaves an empty one when it could not record it; the VM would drop its own base
  // archive too for a file it cannot read.
  if (fs::file_size(archive, ec) == 0 || ec) {
    if (why) *why = archive + " empty";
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
  const std::string cds = UsableClassDataArchive(s.classDataArchive, o.classPath, &skipped);
  // What the VM said about mapping the archive: it skips one it cannot use without a word.
  bool mapped = false;
  std::string refusal;
  if (!cds.empty()) {
    // auto: an archive the VM cannot map is skipped, never fatal.
    o.options.push_back("-XX:SharedArchiveFile=" + cds);
    o.options.push_back("-Xshare:auto");
    o.options.push_back("-Xlog:cds=info");
    o.startLines = [&](std::string_view line) {
      if (line.find("][cds") == std::string_view::npos) return false;
      if (line.find("Mapped dynamic region") != std::string_view::npos) mapped = true;
      if (line.find("][warning]") != std::string_view::npos && refusal.empty()) refusal = line;
      return line.find("][info][cds]") != std::string_view::npos;
    };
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
  const std::string took = std::to_string(static_cast<int>(Jvm::StartSeconds() * 1000)) + " ms";
  gArchiveMapped = mapped;
  if (cds.empty()) {
    javalog::Message("Java VM started in " + took);
  } else if (mapped) {
    javalog::Message("Java VM started in " + took + " with the class-data archive " + cds);
  } else {
    javalog::Warning("Java VM started in " + took + " without the class-data archive " + cds +
                     ": the VM did not map it (recorded under other VM flags, class path or Java build, or "
                     "damaged)" +
                     (refusal.empty() ? "" : "; " + refusal));
  }
  return true;
}

}  // namespace eng
