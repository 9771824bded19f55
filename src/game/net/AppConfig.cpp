/*
 * Supplies the run's server configuration from the settings asset, from JSON text or from a
 * caller. Load and FromText both end in Check, which repairs the uri but only warns about a bad
 * productId, while Use stores what it is given. Get loads once and keeps the result in a static
 * shared with Use.
 */
#include "game/net/AppConfig.h"

#include <filesystem>
#include <optional>

#include "BuildPaths.h"
#include "engine/assets/Settings.h"
#include "engine/core/Log.h"

AppConfig::AppConfig() : channel("other"), versions("1.0.0"), uri("127.0.0.1:8443"), caFile("var/server-cert.pem") {
  productId = "10001";
}

namespace {
bool FiveDigits(const std::string& s) {
  if (s.size() != 5) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

void Check(AppConfig& c) {
  if (!FiveDigits(c.productId))
    eng::Log::Warning("AppConfig: productId \"" + c.productId + "\" is not five decimal digits");
  if (c.uri.empty()) {
    eng::Log::Warning("AppConfig: uri is empty; using 127.0.0.1:8443");
    c.uri = "127.0.0.1:8443";
  }
  // The address is "https://" + uri + path; a scheme written into the setting would be doubled.
  if (c.uri.rfind("https://", 0) == 0) c.uri.erase(0, 8);
  while (!c.uri.empty() && c.uri.back() == '/') c.uri.pop_back();
}
}  // namespace

bool AppConfig::FromText(std::string_view text, AppConfig& out, std::string* error) {
  // Decoded into a local, so out keeps its old value when the text is refused.
  AppConfig c;
  if (auto e = rec::DecodeRecordText(text, c)) {
    if (error) *error = "AppConfig: " + e->Text();
    return false;
  }
  Check(c);
  out = std::move(c);
  return true;
}

AppConfig AppConfig::Load(std::string_view name) {
  AppConfig c;
  const nlohmann::json& j = eng::Settings::Get(name);
  if (auto e = rec::FromJson(j, c)) {
    eng::Log::Warning("AppConfig: " + e->Text() + "; using the defaults");
    // Whatever the failed read left in c is discarded.
    c = AppConfig();
  }
  Check(c);
  return c;
}

namespace {
std::optional<AppConfig>& Current() {
  static std::optional<AppConfig> current;
  return current;
}
}  // namespace

const AppConfig& AppConfig::Get() {
  auto& c = Current();
  if (!c) c = Load();
  return *c;
}

// References handed out by Get() stay valid and show the new values, since the stored object is
// assigned in place.
void AppConfig::Use(AppConfig config) { Current() = std::move(config); }

std::string AppConfig::CaFilePath() const {
  if (caFile.empty()) return {};
  std::filesystem::path p(caFile);
  if (p.is_relative()) p = std::filesystem::path(HS_SOURCE_DIR) / p;
  return p.string();
}
