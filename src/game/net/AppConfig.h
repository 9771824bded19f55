#pragma once
// The client's identity at the game server and where that server is; the settings asset "AppConfig".
#include <string>
#include <string_view>

#include "game/net/RecordJson.h"

class AppConfig {
 public:
  HS_FIELDS(AppConfig, (std::string, productId),  // five decimal digits
            (std::string, channel), (std::string, versions),
            (std::string, uri),     // host[:port] of the game server, without scheme
            (std::string, caFile))  // extra trust anchor for the server's certificate; relative to the checkout

  AppConfig();

  // The configuration of this run: the settings asset, read on first use, unless Use() replaced it.
  static const AppConfig& Get();
  // Replaces the run's configuration (tests, tools pointing at another server).
  static void Use(AppConfig config);

  // Reads the settings asset (assets/Settings/<name>.json). Missing or malformed members keep the
  // defaults above, with a warning naming the member.
  static AppConfig Load(std::string_view name = "AppConfig");
  // Same rules, from JSON text (tests, tools). Returns false with `error` on text that is not a record.
  static bool FromText(std::string_view text, AppConfig& out, std::string* error = nullptr);

  // caFile as a path usable by the HTTP client (relative paths are taken from the checkout root).
  std::string CaFilePath() const;
};
