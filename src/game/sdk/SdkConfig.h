#pragma once
#include <string>
#include <string_view>

#include "game/net/RecordJson.h"

// The SDK settings asset "SdkConfig".
struct SdkConfig {
  HS_FIELDS(SdkConfig, (std::string, WxAppId), (std::string, product_id), (std::string, product_name),
            (std::string, sdk_version), (bool, AdEnable), (int, MaxLoad))

  // Reads assets/Settings/<name>.json; a missing or malformed asset is logged and leaves defaults.
  static SdkConfig Load(std::string_view name = "SdkConfig");
};
