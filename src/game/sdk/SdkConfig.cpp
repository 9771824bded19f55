#include "game/sdk/SdkConfig.h"

#include <fstream>
#include <sstream>

#include "BuildPaths.h"
#include "game/sdk/SdkLog.h"

SdkConfig SdkConfig::Load(std::string_view name) {
  SdkConfig c;
  c.AdEnable = true;
  c.MaxLoad = 3;
  std::string path = std::string(HS_SOURCE_DIR) + "/assets/Settings/" + std::string(name) + ".json";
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
