#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Addresses name assets: "Icon/coin.png" is the file assets/Icon/coin.png; an address without an
// extension ("MainPanel") is the template assets/Templates/MainPanel.json.
class AssetPaths {
 public:
  static const std::filesystem::path& Root();
  static void SetRoot(std::filesystem::path root);

  // The asset folder a start uses: the command line's, else the environment's (kRootVariable),
  // else the build's default; `from` names which one. Refused with a reason when that folder holds
  // no templates and settings, so a packaged build never runs on a guessed path.
  static constexpr const char* kRootVariable = "HOMESTEAD_ASSETS";
  static std::filesystem::path DefaultRoot();
  static bool ChooseRoot(std::string_view option, const char* environment, std::filesystem::path* root,
                         std::string* from, std::string* error);

  static bool IsTemplate(std::string_view address);
  // Addresses reach the loader from server data too, so anything that could leave the asset folder
  // (absolute paths, "..", backslashes, control characters) is refused with a reason.
  static bool IsValid(std::string_view address, std::string* why = nullptr);
  // The file for an address; empty with `error` set when the address is not valid.
  static std::filesystem::path Resolve(std::string_view address, std::string* error = nullptr);
  static std::filesystem::path SettingsFile(std::string_view name, std::string* error = nullptr);
};

}  // namespace eng
