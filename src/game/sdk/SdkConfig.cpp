/*
 * Fills an SdkConfig from a JSON settings file and logs problems instead of passing them to the
 * caller.
 */
#include "game/sdk/SdkConfig.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetPaths.h"
#include "game/sdk/SdkLog.h"

SdkConfig SdkConfig::Load(std::string_view name) {
  SdkConfig c;
  // Set before the file is opened, so these two values hold when it cannot be read.
  c.AdEnable = true;
  c.MaxLoad = 3;
  std::string error;
  const std::string path = eng::AssetPaths::SettingsFile(name, &error).string();
  std::ifstream in(path);
  if (!in) {
    sdklog::Error("settings asset " + std::string(name) + " not found at " + path);
    return c;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (auto e = rec::DecodeRecordText(text.str(), c))
    sdklog::Error("settings asset " + std::string(name) + ": " + e->Text());
  return c;
}
