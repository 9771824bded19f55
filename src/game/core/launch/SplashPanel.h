#pragma once
// The loading screen: fades in, shows the start-up progress and a hint, fills its bar on its own in
// about a second and closes once both the bar is full and the homestead has loaded.
#include <map>
#include <string>

#include "game/core/Scheduler.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ProgressTarget.h"
#include "game/ui/UIControl.h"

namespace eng {
class Image;
class Slider;
class Text;
}  // namespace eng

class SplashPanelCtrl : public UIControl {
 public:
  SplashPanelCtrl() { UseLayerSettings(EUItype::UI, {1.1f, 1.1f, 0}, 0.3f, 0.2f); }
  eng::Ref<eng::Slider> progress_sldr;
  eng::Ref<eng::SceneObject> fade_obj;
  eng::Ref<eng::SceneObject> splash_obj;
  eng::Ref<eng::Image> fade_img;
  eng::Ref<eng::Image> icon_img;
  eng::Ref<eng::Text> tips_txt;
  eng::Ref<eng::Text> tips2_txt;
};

class SplashPanel : public BaseUI, public ProgressTarget {
  HS_PANEL(SplashPanel)

 public:
  SplashPanel();
  ~SplashPanel() override;

  SplashPanelCtrl* mCtrl = nullptr;
  SchedulerPtr scheduler;
  bool fadeComplete = false;
  bool loadOver = false;
  bool isFirst = false;
  std::map<int, std::string> tipsDict;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void SetProgress(float param) override;
  void SetTips(int id) override;
  void ShowAutoProgress();
  void ClosePanel();
  void OnExit() override;

  float Progress() const;

 private:
  void StopAuto();
  bool BarFull() const;
  void SetBar(float v);
  void Close();
};
