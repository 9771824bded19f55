#include <gtest/gtest.h>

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
  for (const char* bad : {"", "/etc/passwd", "../secret.png", "Icon/../../x.png", "Icon//coin.png", "Icon\\coin.png",
                          "./Icon/coin.png", "Icon/coin.png/", "a\nb"}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_TRUE(AssetPaths::Resolve(bad, &error).empty());
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_TRUE(AssetPaths::SettingsFile("../Display", &error).empty());
  EXPECT_TRUE(AssetPaths::SettingsFile("Sub/Display", &error).empty());
}
