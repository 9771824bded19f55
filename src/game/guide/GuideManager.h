#pragma once
// Runs the tutorial: a chain of steps from the tutorial table, each showing the guide panel's
// cut-out on a control that a panel registered under the step id.
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/Single.h"
#include "game/core/Scheduler.h"
#include "game/guide/GuideInfo.h"

class CNew_guide_Config;
class GuidePanel;
struct LoginResponse;
struct NewGuideResponse;

class GuideManager : public Single<GuideManager> {
 public:
  static constexpr int TIME = 10;     // polls for a step's panel
  static constexpr float kSkipDelay = 5.0f;

  bool isGuiding = false;
  std::map<int, GuideInfo> GuideDict;
  GuideInfo curGuide;
  int curGuideId = 0;
  float delaySecond = 0.1f;
  SchedulerPtr scheduler;       // waits for a step's panel
  SchedulerPtr delayscheduler;  // reveals the skip button
  eng::Ref<eng::Component> panelHost;  // keeps `panel` valid: the guide panel's holder
  GuidePanel* panel = nullptr;
  int guideStartId = -1;        // -1: no tutorial to run

  void Init() override;
  void UnInit() override;

  void InitGuideConfig(const CNew_guide_Config& config);
  // Registers or replaces a step's target. An id already known keeps its table row, so a panel
  // created again renews its target without losing the step's settings.
  void RegGuideInfo(int id, GuideInfo info);
  void DoGuide(int id);
  void ContinueGuide();
  void NextGuide();
  void CheckDelay(int id);
  void AddClick();
  void SaveCache();
  void EndGuide(int guideId) {}

  // The open guide panel, or null.
  GuidePanel* Panel() const;
  // Called by the guide panel as it opens and closes.
  void SetPanel(GuidePanel* p);

  static constexpr const char* kHistoryKey = "isStartGuide";

 private:
  void OnUIClose(std::string name);
  void OnLoginResponse(LoginResponse response);
  void OnGuideRecord(const NewGuideResponse& response);
  void PostRecord(int startId);
  void RemoveClick(int id);
  void UnbindAll();

  std::map<int, int> boundClicks_;      // step id -> listener id on its button
  std::map<int, eng::Ref<eng::Button>> boundButtons_;
};
