/*
 * Checks an ordered HTTP header list and the settings it is filled from. The header tests compare
 * whole entry lists, so a value in the wrong position fails as well as a wrong value. The settings
 * tests go from literal text to the shipped asset and then to a broken one in a temporary folder.
 * That last step changes the process-wide asset root, which has to be put back for the tests that
 * follow.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Settings.h"
#include "engine/core/Log.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaderSet.h"

namespace {

using Entries = std::vector<HttpHeaderSet::Entry>;

TEST(HttpHeaderSet, DefaultsInOrderAndLoginChangesKeepPositions) {
  AppConfig c;
  c.productId = "12345";
  c.channel = "other";
  c.versions = "2.3.4";
  HttpHeaderSet h;
  h.FillDefaults(c);
  // Only the first three values come from the config; Content-Type and userId 7979 are supplied by
  // the defaults themselves.
  EXPECT_EQ(h.Entries(), (Entries{{"productId", "12345"},
                                  {"channel", "other"},
                                  {"versions", "2.3.4"},
                                  {"Content-Type", "application/json"},
                                  {"userId", "7979"}}));
  // Setting a name that exists replaces its value in place, so channel stays second. The token has
  // no entry yet and is appended as the sixth.
  h.Set("userId", "880001");
  h.Set("channel", "store_a");
  h.SetSessionToken("tok-secret");
  EXPECT_EQ(h.Entries(), (Entries{{"productId", "12345"},
                                  {"channel", "store_a"},
                                  {"versions", "2.3.4"},
                                  {"Content-Type", "application/json"},
                                  {"userId", "880001"},
                                  {"Authorization", "Bearer tok-secret"}}));
  h.SetSessionToken("tok-2");
  EXPECT_EQ(*h.Get("Authorization"), "Bearer tok-2");
  EXPECT_EQ(h.size(), 6u);
  // An empty token removes the entry altogether, so Get returns null instead of a bare "Bearer "
  // value.
  h.SetSessionToken("");
  EXPECT_EQ(h.Get("Authorization"), nullptr);
}

TEST(HttpHeaderSet, LogLinesNeverShowTheToken) {
  HttpHeaderSet h;
  h.FillDefaults(AppConfig());
  h.SetSessionToken("tok-secret");
  auto lines = h.LogLines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "productId , 10001");
  EXPECT_EQ(lines[4], "userId , 7979");
  EXPECT_EQ(lines[5], "Authorization , ***");
  for (const auto& l : lines) EXPECT_EQ(l.find("tok-secret"), std::string::npos) << l;
  // The secret check ignores case: the entry is stored as Authorization, yet the lower-case
  // spelling counts too.
  EXPECT_TRUE(HttpHeaderSet::IsSecret("authorization"));
  EXPECT_FALSE(HttpHeaderSet::IsSecret("userId"));
}

TEST(AppConfig, SettingsTextWithDefaultsAndNormalisedHost) {
  AppConfig c;
  std::string error;
  ASSERT_TRUE(AppConfig::FromText(R"({"productId":"54321","uri":"https://game.example:9443/","extra":1})", c, &error))
      << error;
  EXPECT_EQ(c.productId, "54321");
  EXPECT_EQ(c.channel, "other");
  // The scheme and the trailing slash are dropped and the port is kept, leaving a bare host:port.
  EXPECT_EQ(c.uri, "game.example:9443");
  EXPECT_EQ(c.caFile, "var/server-cert.pem");
  EXPECT_EQ(c.CaFilePath(), std::string(HS_SOURCE_DIR) + "/var/server-cert.pem");

  // An unquoted number is not converted to a string; parsing fails and the error names the member.
  EXPECT_FALSE(AppConfig::FromText(R"({"productId":10001})", c, &error));
  EXPECT_EQ(error, "AppConfig: productId: expected string");
}

TEST(AppConfig, ShippedSettingsPointAtTheLocalServer) {
  AppConfig c = AppConfig::Load();
  EXPECT_EQ(c.uri, "127.0.0.1:8443");
  EXPECT_EQ(c.productId.size(), 5u);
  EXPECT_EQ(c.channel, "other");
  EXPECT_FALSE(c.versions.empty());
  EXPECT_EQ(c.caFile, "var/server-cert.pem");
}

}  // namespace

namespace {

// A settings asset that is not a valid AppConfig keeps the client on the defaults, with a warning.
TEST(AppConfig, BrokenOrMissingSettingsAssetFallsBackToDefaults) {
  const auto dir = std::filesystem::temp_directory_path() / ("hs-appconfig-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Settings");
  // The uri is well formed but productId is not a string. One bad member rejects the whole asset,
  // so elsewhere:1 must not show up in the result.
  std::ofstream(dir / "Settings" / "AppConfig.json") << R"({"productId": 10001, "uri": "elsewhere:1"})";
  const auto previous = eng::AssetPaths::Root();
  // The root has to change before the reload, so that the reload looks in the temporary folder.
  eng::AssetPaths::SetRoot(dir);
  eng::Settings::Reload();
  {
    eng::LogCapture log;
    AppConfig c = AppConfig::Load();
    EXPECT_EQ(c.uri, "127.0.0.1:8443");
    EXPECT_EQ(c.productId, "10001");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "productId: expected string"), 1);
    AppConfig missing = AppConfig::Load("NoSuchSettings");
    EXPECT_EQ(missing.channel, "other");
  }
  // Both steps are undone before the folder is deleted, so later tests read the normal settings
  // again.
  eng::AssetPaths::SetRoot(previous);
  eng::Settings::Reload();
  std::filesystem::remove_all(dir);
}

}  // namespace
