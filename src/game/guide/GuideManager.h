#pragma once
// Runs the tutorial: a chain of steps from the tutorial table, each showing the guide panel's
// cut-out on a control that a panel registered under the step id.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/core/Scheduler.h"
#include "game/core/Single.h"
#include "game/guide/GuideInfo.h"
#include "game/net/RetryPacer.h"

class CNew_guide_Config;
class GuidePanel;
struct LoginResponse;
struct NewGuideResponse;

class GuideManager : public Single<GuideManager> {
 public:
  static constexpr int TIME = 10;  // polls for a step's panel
  static constexpr float kSkipDelay = 5.0f;
  static constexpr int kFirstStep = 10001;
  static constexpr const char* kHistoryKey = "isStartGuide";

  bool isGuiding = false;
  std::map<int, GuideInfo> GuideDict;
  GuideInfo curGuide;
  int curGuideId = 0;
  float delaySecond = 0.1f;
  SchedulerPtr scheduler;       // waits for a step's panel
  SchedulerPtr delayscheduler;  // reveals the skip button
  int guideStartId = -1;        // -1: no tutorial to run

  void Init() override;
  void UnInit() override;
  void Update() override;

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
  void EndGuide(int) {}

  // The open (loaded) guide panel, or null.
  GuidePanel* Panel() const;

  // Observers of what is sent (the resume point recorded, analytics name and JSON); the sends
  // happen either way. For the desktop bot and headless checks.
  static inline std::function<void(int)> onRecord;
  static inline std::function<void(const std::string&, const std::string&)> onReport;

  // A resume point is on its way to the server (or waiting for the one before it).
  bool RecordSending() const { return records_->sending; }

  // Bus handlers, public so the start can be driven headless.
  void OnUIClose(const std::string& name);
  void OnLoginResponse(const LoginResponse& response);
  void OnGuideRecord(const NewGuideResponse& response);

 private:
  struct RecordQueue {
    std::optional<int> pending;
    bool sending = false;
  };
  void StartSkipTimer();
  void KeepAboveTarget();
  void PostRecord(int startId);
  static eng::Task SendRecords(std::shared_ptr<RecordQueue> q);
  void Unbind(eng::Button* btn);
  bool PanelReady(const std::string& name) const;
  bool BoxHoldsTheStart() const;
  static bool TargetHidden(const GuideInfo& step);

  // The tutorial starts once the splash has closed and the server's record is in, in either order:
  // a splash closed before any record arrived leaves the start to the record.
  void StartFromRecord();
  bool recordIn_ = false;
  void RequestGuideRecord();
  RetryPacer recordRetry_{1.f, 16.f, 6};
  bool startPending_ = false;

  bool panelOpening_ = false;
  int waitingId_ = 0;         // a step whose panel or target is not shown yet
  std::string waitingPanel_;  // empty: waiting for the target only
  std::shared_ptr<RecordQueue> records_ = std::make_shared<RecordQueue>();
  std::map<eng::Button*, std::pair<eng::Ref<eng::Button>, int>> bound_;  // button -> listener id
};
