/*
 * Turns asset addresses and settings names into file paths below one process-wide root folder.
 * ChooseRoot only picks and checks a folder; the root in use changes when SetRoot is called, and
 * later Resolve and SettingsFile calls pick that up. Both pass their input through IsValid first
 * and return an empty path when it is refused.
 */
#include "engine/assets/AssetPaths.h"

#include "BuildPaths.h"

namespace eng {

namespace {
// Built on first use, so the default applies until SetRoot replaces it.
std::filesystem::path& RootRef() {
  static std::filesystem::path root = AssetPaths::DefaultRoot();
  return root;
}
}  // namespace

const std::filesystem::path& AssetPaths::Root() { return RootRef(); }
void AssetPaths::SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }

std::filesystem::path AssetPaths::DefaultRoot() { return std::filesystem::path(HS_SOURCE_DIR) / "assets"; }

bool AssetPaths::ChooseRoot(std::string_view option, const char* environment, std::filesystem::path* root,
                            std::string* from, std::string* error) {
  std::filesystem::path chosen;
  std::string source;
  if (!option.empty()) {
    chosen = std::filesystem::path(option);
    source = "--assets";
  } else if (environment && *environment) {
    chosen = std::filesystem::path(environment);
    source = kRootVariable;
  } else {
    chosen = DefaultRoot();
    source = "the build's default";
  }
  std::error_code ec;
  for (const char* part : {"Templates", "Settings"}) {
    // The error_code overload makes a folder that can't be examined count as absent instead of
    // throwing.
    if (!std::filesystem::is_directory(chosen / part, ec)) {
      if (error) *error = "no asset folder at " + chosen.string() + " (from " + source + "): it has no " + part + "/";
      return false;
    }
  }
  if (root) *root = std::filesystem::absolute(chosen, ec);
  // absolute() yields an empty path on failure, so the path is then kept as it was given.
  if (ec && root) *root = chosen;
  if (from) *from = source;
  return true;
}

bool AssetPaths::IsTemplate(std::string_view address) {
  // Only the part after the last slash decides: "v1.2/Panel" is a template, "Icon/coin.png" is
  // not.
  size_t slash = address.rfind('/');
  std::string_view last = slash == std::string_view::npos ? address : address.substr(slash + 1);
  return last.find('.') == std::string_view::npos;
}

bool AssetPaths::IsValid(std::string_view a, std::string* why) {
  auto no = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (a.empty()) return no("empty address");
  if (a.front() == '/') return no("absolute path");
  // Unsigned, because where char is signed the bytes of UTF-8 text above 0x7F would be negative
  // and fail the c < 0x20 test.
  for (unsigned char c : a) {
    if (c < 0x20 || c == '\\' || c == 0x7F) return no("forbidden character");
  }
  size_t start = 0;
  // The <= gives a trailing slash one more pass: for "a/" start becomes 2, the size, and the empty
  // last part is refused.
  while (start <= a.size()) {
    size_t end = a.find('/', start);
    std::string_view part = a.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return no("empty or relative path component");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::filesystem::path AssetPaths::Resolve(std::string_view address, std::string* error) {
  std::string why;
  if (!IsValid(address, &why)) {
    if (error) *error = "bad asset address \"" + std::string(address) + "\": " + why;
    return {};
  }
  if (IsTemplate(address)) return Root() / "Templates" / (std::string(address) + ".json");
  return Root() / std::string(address);
}

std::filesystem::path AssetPaths::SettingsFile(std::string_view name, std::string* error) {
  std::string why;
  // Settings names are single file names, so a slash that IsValid accepts is refused here.
  if (!IsValid(name, &why) || name.find('/') != std::string_view::npos) {
    if (error) *error = "bad settings name \"" + std::string(name) + "\"";
    return {};
  }
  return Root() / "Settings" / (std::string(name) + ".json");
}

}  // namespace eng
