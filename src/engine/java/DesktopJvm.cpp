#include "engine/java/DesktopJvm.h"

#include "engine/java/BridgeLog.h"
#include "engine/java/Jvm.h"

namespace eng {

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
