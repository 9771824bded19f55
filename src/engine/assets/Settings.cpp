/*
 * Loads settings files on first request and serves them from a cache guarded by a mutex. A failed
 * load is cached as an empty object too, so that file isn't tried again until Reload.
 */
#include "engine/assets/Settings.h"

#include <fstream>
#include <map>
#include <mutex>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
std::mutex gMutex;
std::map<std::string, nlohmann::json, std::less<>> gCache;
}  // namespace

const nlohmann::json& Settings::Get(std::string_view name) {
  // Held while reading, so two threads asking for the same name don't both parse it.
  std::lock_guard lock(gMutex);
  if (auto it = gCache.find(name); it != gCache.end()) return it->second;
  std::string error;
  auto path = AssetPaths::SettingsFile(name, &error);
  nlohmann::json value = nlohmann::json::object();
  if (path.empty()) {
    Log::Error(error);
  } else {
    std::ifstream in(path);
    if (!in) {
      Log::Warning("settings asset " + std::string(name) + " not found at " + path.string());
    } else {
      // Parses without exceptions and allows comments in the file; a syntax error gives a
      // discarded value.
      value = nlohmann::json::parse(in, nullptr, false, true);
      if (value.is_discarded()) {
        Log::Error("settings asset " + std::string(name) + " is not valid JSON");
        value = nlohmann::json::object();
      }
    }
  }
  // Map entries don't move, so returned references stay valid through later loads, until Reload
  // clears the map.
  return gCache.emplace(std::string(name), std::move(value)).first->second;
}

bool Settings::Exists(std::string_view name) {
  auto path = AssetPaths::SettingsFile(name);
  return !path.empty() && std::filesystem::exists(path);
}

void Settings::Reload() {
  std::lock_guard lock(gMutex);
  gCache.clear();
}

}  // namespace eng
