#include "game/guide/GuideManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/analytics/TaAConst.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/ConfigTables.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/EventManager.h"
#include "game/core/StringUtil.h"
#include "game/core/launch/Launcher.h"
#include "game/guide/GuidePanel.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIManager.h"

namespace {
const char* kGuidePanel = "GuidePanel";

// Analytics must never stop the tutorial.
template <class T>
void Report(const char* name, const T& record) {
  if (GuideManager::onReport) GuideManager::onReport(name, rec::ToJsonText(record));
  try {
    TaAPIHelper::Track(name, record);
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("tutorial report ") + name + " failed: " + e.what());
  }
}

// "OrderCompletePanel(Clone)" -> "OrderCompletePanel"
std::string NameOfPanel(const std::string& objectName) { return objectName.substr(0, objectName.find('(')); }

bool HistoryHas(const std::string& history, int id) {
  const std::string key = std::to_string(id);
  size_t start = 0;
  while (start <= history.size()) {
    size_t end = history.find('_', start);
    if (end == std::string::npos) end = history.size();
    if (history.compare(start, end - start, key) == 0) return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

void GuideManager::Init() {
  EventManager::OnUIClose.AddEventListener(this, &GuideManager::OnUIClose);
  EventManager::RegSprotoEvent<LoginResponse>(this, &GuideManager::OnLoginResponse);
}

void GuideManager::UnInit() {
  EventManager::OnUIClose.RemoveListener(this, &GuideManager::OnUIClose);
  EventManager::UnRegSprotoEvent<LoginResponse>(this, &GuideManager::OnLoginResponse);
  recordRetry_.Cancel();
  if (scheduler) scheduler->StopScheduler();
  if (delayscheduler) delayscheduler->StopScheduler();
}

void GuideManager::OnLoginResponse(const LoginResponse&) {
  recordRetry_.Reset();
  RequestGuideRecord();
}

// Without its record a new player would never get the tutorial: a failed or unreadable answer is
// asked for again, paced.
void GuideManager::RequestGuideRecord() {
  net::Get<NewGuideResponse>(
      NetConst::NEW_GUIDE, [this](const NewGuideResponse& r) { OnGuideRecord(r); },
      [this](const std::string& error) {
        if (recordIn_) return;
        if (!recordRetry_.Next([this] { RequestGuideRecord(); }))
          eng::Log::Error("tutorial record unavailable: " + error);
      });
}

void GuideManager::OnGuideRecord(const NewGuideResponse& response) {
  if (!response.is_guided) guideStartId = response.start_id;
  recordIn_ = true;
  // The first record arriving after the splash has closed (a slow answer) still starts the tutorial.
  if (startPending_) StartFromRecord();
}

void GuideManager::OnUIClose(const std::string& name) {
  if (name == kGuidePanel) panelOpening_ = false;
  if (name != "SplashPanel" || Launcher::IsWhitePack()) return;
  startPending_ = !recordIn_;
  if (!startPending_) StartFromRecord();
}

void GuideManager::StartFromRecord() {
  startPending_ = false;
  if (guideStartId == -1) return;
  if (guideStartId == 0) {
    CUserGuideStart record;
    record.user_guide_start_time = StringUtil::GetDateTime();
    Report(TaAConst::USER_GUIDE_START, record);
    DoGuide(kFirstStep);
  } else {
    DoGuide(guideStartId);
  }
}

GuidePanel* GuideManager::Panel() const {
  if (!UIManager::HasInstance()) return nullptr;
  const UIManager::PanelGroup* g = UIManager::Instance()->FindGroup(kGuidePanel);
  if (!g || g->state != UIManager::PanelState::loadComplete) return nullptr;
  return dynamic_cast<GuidePanel*>(g->uiBase.get());
}

void GuideManager::DoGuide(int id) {
  auto it = GuideDict.find(id);
  if (it == GuideDict.end() || !it->second.config) {
    eng::Log::Error("配置表出错 (tutorial step " + std::to_string(id) + ")");
    return;
  }
  waitingId_ = 0;
  StartSkipTimer();
  // A cut-out over a hidden control shows nothing to tap: the step waits until the control is
  // shown (a late answer or layout), as for a step's panel; the skip button comes back meanwhile.
  if (TargetHidden(it->second) || BoxHoldsTheStart()) {
    isGuiding = true;
    waitingId_ = id;
    waitingPanel_.clear();
    return;
  }

  CUserGuide report;
  report.guide_id = id;
  report.guide_state = HistoryHas(eng::Prefs::Shared().GetString(kHistoryKey), id) ? 1 : 0;
  Report(TaAConst::USER_GUIDE, report);

  isGuiding = true;
  curGuide = it->second;
  curGuideId = id;
  SaveCache();

  if (GuidePanel* p = Panel()) {
    p->ShowGuide(curGuide);
    KeepAboveTarget();
  } else if (!panelOpening_) {
    panelOpening_ = true;
    UIManager::Instance()->OpenUI<GuidePanel>(std::make_shared<GuideParameter>(curGuide), true, [this] {
      // A later step may have been asked for while the panel was loading.
      GuidePanel* p = Panel();
      if (p && isGuiding && p->info.config != curGuide.config) p->ShowGuide(curGuide);
      KeepAboveTarget();
    });
  }
  AddClick();
}

void GuideManager::StartSkipTimer() {
  if (delayscheduler) delayscheduler->StopScheduler();
  delayscheduler = Scheduler::Get(this, 1, 0, [this] {
    if (GuidePanel* p = Panel()) p->ShowSkipButton();
  });
  delayscheduler->SetDaley(kSkipDelay)->StartScheduler();
}

void GuideManager::SaveCache() {
  eng::Prefs& prefs = eng::Prefs::Shared();
  std::string history = prefs.GetString(kHistoryKey);
  const std::string id = std::to_string(curGuideId);
  prefs.SetString(kHistoryKey, history.empty() ? id : id + "_" + history);
  PostRecord(curGuide.config ? curGuide.config->guide_restart_id : curGuideId);
}

// One record in flight at a time, the newest waiting: concurrent posts could reach the server out
// of order and leave an older resume point stored.
void GuideManager::PostRecord(int startId) {
  if (onRecord) onRecord(startId);
  records_->pending = startId;
  if (records_->sending) return;
  records_->sending = true;
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net, SendRecords(records_));
}

// The queue is shared with the task, which may outlive the manager.
eng::Task GuideManager::SendRecords(std::shared_ptr<RecordQueue> q) {
  struct Done {
    RecordQueue* q;
    ~Done() { q->sending = false; }  // also when the task is stopped
  } done{q.get()};
  while (q->pending) {
    NewGuideRequest request;
    request.start_id = *q->pending;
    q->pending.reset();
    co_await NetTools::HttpPostConnectEx<NewGuideResponse>(NetConst::NEW_GUIDE, request);
  }
}

void GuideManager::AddClick() {
  eng::Button* btn = curGuide.btn.Get();
  if (!btn || !curGuide.config || curGuide.config->guide_need_wait == 1) return;
  Unbind(btn);
  // The listener stays on the button after its step; it moves only a step that names this button,
  // so a later step highlighting the same control is not passed by a tap on it.
  eng::Ref<eng::Button> self(btn);
  int listener = btn->onClick.AddListener([this, self] {
    if (curGuide.btn.Get() == self.Get()) NextGuide();
  });
  bound_[btn] = {eng::Ref<eng::Button>(btn), listener};
}

void GuideManager::Unbind(eng::Button* btn) {
  auto it = bound_.find(btn);
  if (it == bound_.end()) return;
  if (eng::Button* live = it->second.first.Get()) live->onClick.RemoveListener(it->second.second);
  bound_.erase(it);
}

void GuideManager::NextGuide() {
  if (curGuide.config && curGuide.config->guide_need_wait != 1) ContinueGuide();
}

void GuideManager::ContinueGuide() {
  if (!isGuiding || !curGuide.config) return;
  if (GuidePanel* p = Panel()) p->Reset();
  CheckDelay(curGuide.config->guide_next);
}

// Panels of one layer stack in the order they were opened, so a panel opened after the guide panel
// (the order completion, also on the top layer) would cover the dimmer, the bubble and the continue
// button. The guide panel takes a fresh place in its layer, as if opened now, just above the panel
// that holds the step's target; panels opened later still stack over it.
void GuideManager::KeepAboveTarget() {
  if (!UIManager::HasInstance()) return;
  UIManager* ui = UIManager::Instance();
  eng::SceneObject* root = ui->Root();
  const UIManager::PanelGroup* guide = ui->FindGroup(kGuidePanel);
  eng::RectTransform* t = curGuide.pos.Get();
  if (!root || !guide || !guide->uiObj || !t) return;
  eng::SceneObject* holder = t->Owner();
  while (holder && holder->Parent() != root) holder = holder->Parent();
  eng::SceneObject* mine = guide->uiObj.Get();
  if (!holder || holder == mine || holder->SiblingIndex() < mine->SiblingIndex()) return;
  const UIManager::PanelGroup* under = ui->FindGroup(NameOfPanel(holder->Name()));
  if (!under || !under->uiBase || under->uiBase->Index < guide->uiBase->Index) return;
  auto* ctrl = mine->GetComponent<UIControl>();
  ui->UILayerIndex += 1;
  guide->uiBase->Index = ui->UILayerIndex + static_cast<int>(ctrl ? ctrl->Index : UIControl::EUItype::TOP);
  mine->SetSiblingIndex(holder->SiblingIndex());  // takes its place: the holder moves below
}

bool GuideManager::TargetHidden(const GuideInfo& step) {
  eng::RectTransform* t = step.pos.Get();
  return t && !t->Owner()->ActiveInHierarchy();
}

// The tutorial's panel shares the message boxes' layer and, opened later, would dim over a box that
// is already waiting for an answer (a table's reload box), leaving it out of reach: the tutorial
// starts once the box has been answered. Steps of a running tutorial may point into a box.
bool GuideManager::BoxHoldsTheStart() const {
  if (Panel() || panelOpening_ || !UIManager::HasInstance()) return false;
  // Still scaling in or loading counts: the tutorial's panel would open above it all the same.
  const UIManager* ui = UIManager::Instance();
  return ui->FindGroup(CommonTipsPanel::kPanelName) && !ui->IsClosePending(CommonTipsPanel::kPanelName);
}

bool GuideManager::PanelReady(const std::string& name) const {
  return UIManager::HasInstance() && UIManager::Instance()->IsShowPanel(name);
}

void GuideManager::CheckDelay(int id) {
  waitingId_ = 0;
  if (id == 0) {
    if (scheduler) scheduler->StopScheduler();
    if (delayscheduler) delayscheduler->StopScheduler();
    PostRecord(-1);
    isGuiding = false;
    CUserGuideEnd record;
    record.user_guide_end_time = StringUtil::GetDateTime();
    Report(TaAConst::USER_GUIDE_END, record);
    // Every registered step's button; buttons of panels closed meanwhile are already gone.
    auto bound = bound_;
    for (auto& [btn, entry] : bound) Unbind(btn);
    UIManager::Instance()->CloseUI(kGuidePanel);
    return;
  }
  auto it = GuideDict.find(id);
  std::string panelName = (it != GuideDict.end() && it->second.config) ? it->second.config->guide_panel_name : "";
  if (panelName.empty()) {
    DoGuide(id);
    return;
  }
  if (scheduler) scheduler->StopScheduler();
  if (PanelReady(panelName)) {
    DoGuide(id);
    return;
  }
  // The remaining checks, delaySecond apart; when none succeeds the tutorial waits for game code.
  auto self = std::make_shared<std::weak_ptr<Scheduler>>();
  scheduler = Scheduler::Get(this, TIME - 1, delaySecond, [this, id, panelName, self] {
    if (!PanelReady(panelName)) return;
    if (auto s = self->lock()) s->StopScheduler();
    DoGuide(id);
  });
  *self = scheduler;
  // Not shown within the checks (a slow answer or load): the step starts when its panel does show,
  // and the skip button comes back, so the player is never held behind an overlay with no hole.
  scheduler->SetComplate([this, id, panelName] {
    waitingId_ = id;
    waitingPanel_ = panelName;
    StartSkipTimer();
  });
  scheduler->SetDaley(delaySecond)->StartScheduler();
}

void GuideManager::Update() {
  if (!isGuiding) return;
  if (waitingId_ != 0) {
    if (!waitingPanel_.empty() && !PanelReady(waitingPanel_)) return;
    auto waiting = GuideDict.find(waitingId_);
    if (waiting != GuideDict.end() && TargetHidden(waiting->second)) return;
    if (BoxHoldsTheStart()) return;
    const int id = waitingId_;
    waitingId_ = 0;
    DoGuide(id);
    return;
  }
  // The panel that the next step explains was opened another way (the order strip opens the order
  // too): what this step asks for is done, and its target may now lie under that panel.
  const New_guide_Info* row = curGuide.config.get();
  if (!row || !curGuide.btn || row->guide_need_wait == 1) return;
  auto next = GuideDict.find(row->guide_next);
  if (next == GuideDict.end() || !next->second.config) return;
  const std::string& panel = next->second.config->guide_panel_name;
  if (!panel.empty() && PanelReady(panel)) ContinueGuide();
}
