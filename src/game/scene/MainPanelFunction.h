#pragma once
// The four plot actions shared by the bubbles on the main panel and taps on the world plots.
#include <string>

class MainPanelFunction {
 public:
  static void OpenUnlockPanel();
  static void OpenPlantPanel(int index);
  static void OpenAcceleratePanel(int crop_id);
  static void HarvestPlant(int idx, const std::string& cropName);
};
