#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace eng {

// Settings assets: assets/Settings/<Name>.json, read once and kept for the run.
class Settings {
 public:
  // The parsed file, or an empty object (with an error logged once) when missing or malformed.
  static const nlohmann::json& Get(std::string_view name);
  static bool Exists(std::string_view name);
  // Forget cached files (tests that switch the asset root).
  static void Reload();
};

}  // namespace eng
