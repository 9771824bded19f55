/*
 * Checks how asset addresses become file paths and how the asset root is chosen at start. A bare
 * name stands for a template, while a path with an extension is used below the root as it is. Bad
 * addresses give an empty path and an error text. The root tests build real folders, because a
 * candidate must contain the expected subfolders to be accepted.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetPaths.h"

using eng::AssetPaths;

TEST(AssetPaths, ResolvesFilesAndTemplates) {
  auto root = AssetPaths::Root();
  EXPECT_EQ(AssetPaths::Resolve("Icon/coin.png"), root / "Icon/coin.png");
  EXPECT_EQ(AssetPaths::Resolve("MainPanel"), root / "Templates/MainPanel.json");
  EXPECT_EQ(AssetPaths::Resolve("Crop_20001_Grow"), root / "Templates/Crop_20001_Grow.json");
  EXPECT_EQ(AssetPaths::SettingsFile("Display"), root / "Settings/Display.json");
  EXPECT_TRUE(AssetPaths::IsTemplate("NPC_01"));
  EXPECT_FALSE(AssetPaths::IsTemplate("Audio/BGM_W.ogg"));
}

TEST(AssetPaths, RefusesAddressesThatLeaveTheAssetFolder) {
  // Not all of these leave the folder: a doubled slash, a leading dot or a trailing slash are
  // refused too, so a file has a single accepted spelling.
  for (const char* bad : {"", "/etc/passwd", "../secret.png", "Icon/../../x.png", "Icon//coin.png", "Icon\\coin.png",
                          "./Icon/coin.png", "Icon/coin.png/", "a\nb"}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_TRUE(AssetPaths::Resolve(bad, &error).empty());
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_TRUE(AssetPaths::SettingsFile("../Display", &error).empty());
  // Settings take a bare name, so even a harmless subfolder is refused.
  EXPECT_TRUE(AssetPaths::SettingsFile("Sub/Display", &error).empty());
}

TEST(AssetPaths, StartChoosesTheCommandLineThenTheEnvironmentThenTheBuild) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path base = fs::temp_directory_path() / ("hs_assetroot_" + std::to_string(::getpid()));
  const fs::path packaged = base / "packaged", installed = base / "installed", broken = base / "broken";
  for (const fs::path& p : {packaged, installed})
    for (const char* part : {"Templates", "Settings"}) fs::create_directories(p / part);
  fs::create_directories(broken / "Templates");  // no Settings/
  struct Case {
    const char* name;
    std::string option;
    // Null means the variable is not set; an empty string must lead to the same choice.
    const char* environment;
    fs::path root;  // empty: refused
    std::string from;
  };
  const Case cases[] = {
      {"command line first", packaged.string(), installed.c_str(), packaged, "--assets"},
      {"then the environment", "", installed.c_str(), installed, AssetPaths::kRootVariable},
      {"an empty variable counts as unset", "", "", AssetPaths::DefaultRoot(), "the build's default"},
      {"then the build's folder", "", nullptr, AssetPaths::DefaultRoot(), "the build's default"},
      {"a folder without settings", broken.string(), nullptr, {}, ""},
      {"a folder that is not there", (base / "none").string(), nullptr, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path root;
    std::string from, error;
    const bool ok = AssetPaths::ChooseRoot(c.option, c.environment, &root, &from, &error);
    // An empty expected root marks a refusal, so one table covers both outcomes.
    EXPECT_EQ(ok, !c.root.empty()) << error;
    if (ok) {
      // The chosen root is absolute, so it keeps its meaning if the working directory changes.
      EXPECT_EQ(root, fs::absolute(c.root));
      EXPECT_EQ(from, c.from);
    } else {
      // A bad folder from the command line is an error and not a reason to fall back to the next
      // source.
      EXPECT_NE(error.find(c.option), std::string::npos) << error;  // names the folder it refused
      EXPECT_NE(error.find("--assets"), std::string::npos) << error;
    }
  }
  std::error_code ec;
  fs::remove_all(base, ec);
}
