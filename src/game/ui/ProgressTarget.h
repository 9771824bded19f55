#pragma once
// What the start-up steps need of the loading screen: its bar and its tip line. The loading panel
// ("SplashPanel") implements it; the panel manager forwards to it once it has loaded.
class ProgressTarget {
 public:
  static constexpr const char* kPanelName = "SplashPanel";

  virtual ~ProgressTarget() = default;
  virtual void SetProgress(float value) = 0;  // 0..1
  virtual void SetTips(int id) = 0;
};
