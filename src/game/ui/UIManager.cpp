/*
 * Opens, stacks and closes panels by name. An open runs from OpenUI through the panel's factory to
 * OpenUIImpl, which enters a group for the logic and starts the template load; OnLoaded then
 * initialises holder and logic, restacks the panels and reopens the loadComplete gate. Closes and
 * lookups that arrive too early are parked in two tables, each served by a task that checks once a
 * frame. The tables are function statics, shared by whatever code in here asks for them.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <map>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/analytics/TaAConst.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/core/EventManager.h"
#include "game/ui/ProgressTarget.h"
#include "game/ui/SdkReport.h"

namespace {

// Insertion-ordered tables: a few dozen panels at most, and the order is observable (lookups serve
// the last qualifying name first).
template <class V>
using Ordered = std::vector<std::pair<std::string, V>>;

// The iterator dies when the table grows or loses an entry, so look the name up again after
// calling anything that may open or close panels.
template <class V>
auto FindIn(Ordered<V>& table, const std::string& name) {
  return std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == name; });
}
template <class V>
auto FindIn(const Ordered<V>& table, const std::string& name) {
  return std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == name; });
}

// Groups sit behind unique_ptr, so a PanelGroup* survives growth and shifting of the table; it
// dies when its own group is closed.
Ordered<std::unique_ptr<UIManager::PanelGroup>>& AllUIDict() {
  static Ordered<std::unique_ptr<UIManager::PanelGroup>> dict;
  return dict;
}
// Names whose close was asked for during their load. Being listed is what counts, not the bool.
Ordered<bool>& NeedCloseUIdict() {
  static Ordered<bool> dict;
  return dict;
}
Ordered<std::vector<UIManager::Callback>>& DelayCallBack() {
  static Ordered<std::vector<UIManager::Callback>> dict;
  return dict;
}

// Cuts an instance suffix so that the name matches the table keys: "MainPanel(Clone)" gives
// "MainPanel".
std::string NameOfInstance(const std::string& objectName) {
  auto p = objectName.find('(');
  return p == std::string::npos ? objectName : objectName.substr(0, p);
}

}  // namespace

std::map<std::string, UIManager::Factory>& Factories() {
  static std::map<std::string, UIManager::Factory> factories;
  return factories;
}

void UIManager::Init() {}

// Registering a name again replaces its factory instead of adding a second one.
void UIManager::RegisterPanel(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }

void UIManager::OpenUI(const std::string& name, UIParameterPtr param, bool multiShow, Callback cb) {
  auto it = Factories().find(name);
  if (it == Factories().end()) {
    eng::Log::Error("UIManager: no panel class registered as \"" + name + "\"");
    return;
  }
  OpenUIImpl(it->second(), std::move(param), multiShow, std::move(cb));
}

// Launches the first queued panel whose name has no group; entries whose name is still open are
// passed over. With A and B queued while A is open, B is launched and A waits until a close leads
// back here. Each launch clears loadComplete, which ends the loop until that load is finished.
void UIManager::OpenPending() {
  while (loadComplete) {
    auto next =
        std::find_if(pendingOpens.begin(), pendingOpens.end(), [this](const PendingOpen& p) { return !Group(p.name); });
    if (next == pendingOpens.end()) return;
    // Taken out of the queue before the open, so that a nested OpenPending cannot launch the same
    // entry twice.
    PendingOpen p = std::move(*next);
    pendingOpens.erase(next);
    OpenUIImpl(p.make(), std::move(p.param), false, std::move(p.cb));
  }
}

void UIManager::ResetForTests() {
  AllUIDict().clear();
  NeedCloseUIdict().clear();
  DelayCallBack().clear();
}

UIManager::PanelGroup* UIManager::Group(const std::string& name) {
  auto it = FindIn(AllUIDict(), name);
  return it == AllUIDict().end() ? nullptr : it->second.get();
}

const UIManager::PanelGroup* UIManager::FindGroup(const std::string& name) const {
  auto it = FindIn(AllUIDict(), name);
  return it == AllUIDict().end() ? nullptr : it->second.get();
}

bool UIManager::IsClosePending(const std::string& name) const {
  return FindIn(NeedCloseUIdict(), name) != NeedCloseUIdict().end();
}

size_t UIManager::DelayedLookupCount(const std::string& name) const {
  auto it = FindIn(DelayCallBack(), name);
  return it == DelayCallBack().end() ? 0 : it->second.size();
}

// The lookup is repeated once the cached object is gone; the result may be null.
eng::SceneObject* UIManager::Root() {
  if (!UIRoot) UIRoot = eng::Ref<eng::SceneObject>(eng::Scene::Current().Find("UIRoot"));
  return UIRoot.Get();
}

void UIManager::OpenUIImpl(std::unique_ptr<BaseUI> logic, UIParameterPtr param, bool multiShow, Callback cb) {
  eng::SceneObject* root = Root();
  if (!loadComplete && !multiShow) return;  // one panel is loading: only multiShow opens pass

  const std::string name = logic->PanelName();
  // A name that still has its object is just shown again: the new logic, parameter and callback
  // are discarded, and Init does not run a second time.
  if (PanelGroup* g = Group(name)) {
    if (eng::SceneObject* obj = g->uiObj.Get()) {
      obj->SetActive(true);
      return;
    }
  }

  loadComplete = false;
  // The group is entered before the load starts, so that a CloseUI during the load finds the name
  // and can park the close.
  if (!Group(name)) {
    AllUIDict().emplace_back(name, std::make_unique<PanelGroup>(eng::Ref<eng::SceneObject>(), std::move(param),
                                                                std::move(logic), std::move(cb)));
  }
  // The load may outlast the manager; its result is then ignored.
  eng::Ref<UIManager> self(this);
  eng::AssetLoader::Instantiate(name, root, [self, name](eng::SceneObject* obj) {
    if (UIManager* m = self.Get()) {
      if (obj)
        m->OnLoaded(obj, name);
      else
        m->OnLoadFailed(name);
    }
  });
}

// A template that cannot be loaded must not freeze every later panel: report it, forget the name
// and reopen the gate.
void UIManager::OnLoadFailed(const std::string& name) {
  eng::Log::Error("UIManager: panel template \"" + name + "\" could not be loaded");
  auto& dict = AllUIDict();
  auto it = FindIn(dict, name);
  if (it != dict.end() && it->second->state == PanelState::isLoading && !it->second->uiObj) dict.erase(it);
  // A parked close must go too, or DelayCloseUI would keep waiting for a panel that never loads.
  auto pending = FindIn(NeedCloseUIdict(), name);
  if (pending != NeedCloseUIdict().end()) NeedCloseUIdict().erase(pending);
  loadComplete = true;
  OpenPending();
}

void UIManager::OnLoaded(eng::SceneObject* obj, const std::string& requested) {
  const std::string name = NameOfInstance(obj->Name());
  if (!obj->ActiveInHierarchy()) obj->SetActive(true);
  if (PanelGroup* g = Group(name)) {
    auto* ctrl = obj->GetComponent<UIControl>();
    if (!ctrl) {
      // A template without its holder is a programming error; say which one.
      eng::Log::Error("UIManager: template \"" + name + "\" has no UIControl on its root");
    }
    g->uiObj = eng::Ref<eng::SceneObject>(obj);
    // The counter rises with each load, so of two panels on one layer the later one lies on top.
    // With the counter at 3, a POP panel gets 3 + 500 = 503; the next UI panel gets 4 + 100 = 104
    // and stays below it.
    UILayerIndex += 1;
    g->uiBase->Index = UILayerIndex + (ctrl ? static_cast<int>(ctrl->Index) : static_cast<int>(UIControl::EUItype::UI));
    // The holder goes first, so the backdrop and shield exist and the animated content is scaled
    // to 0 when the panel's own Init runs.
    if (ctrl) ctrl->Init(g->uiBase.get());
    g->uiBase->Init(ctrl, g->uIParameter);
    // Set before openCb runs, so the callback can already get this panel through GetUI.
    g->state = PanelState::loadComplete;
    if (g->openCb) {
      // Copied because the callback may close the panel, which destroys the group and its openCb.
      auto cb = g->openCb;
      cb();
    }
  }
  DictionarySort();
  // With a single load under way the gate is shut up to this point, so an OpenUI from the panel's
  // Init or openCb passes only with multiShow.
  loadComplete = true;
  COpenUI record;
  record.open_name = name;
  SdkReport::Track(TaAConst::OPEN_UI, record);
  eng::Log::Message("(自定义)" + name + "界面打开埋点");
  OpenPending();
}

// Hands out sibling slots from the end, highest stacking key first. With 5 children and keys 503,
// 104 and 102, the panels get slots 4, 3 and 2. Panels still loading take no slot.
void UIManager::DictionarySort() {
  auto& dict = AllUIDict();
  if (dict.empty()) return;
  eng::SceneObject* root = Root();
  if (!root) return;
  std::vector<PanelGroup*> order;
  order.reserve(dict.size());
  for (auto& e : dict) order.push_back(e.second.get());
  std::stable_sort(order.begin(), order.end(),
                   [](const PanelGroup* a, const PanelGroup* b) { return a->uiBase->Index > b->uiBase->Index; });
  int position = static_cast<int>(root->ChildCount());
  for (PanelGroup* g : order) {
    if (g->state != PanelState::loadComplete) continue;
    --position;
    if (eng::SceneObject* obj = g->uiObj.Get()) obj->SetSiblingIndex(std::max(position, 0));
  }
}

void UIManager::CloseUI(const std::string& uiname) {
  // A loading panel has no widgets to release yet, so its name is parked once and DelayCloseUI
  // closes it after the load.
  if (PanelGroup* g = Group(uiname); g && g->state == PanelState::isLoading) {
    if (FindIn(NeedCloseUIdict(), uiname) == NeedCloseUIdict().end()) NeedCloseUIdict().emplace_back(uiname, true);
    DelayCloseCheck();
    return;
  }
  if (NeedCloseUIdict().empty() && delayCloseFunc.IsRunning()) {
    delayCloseFunc.Stop();
    delayCloseFunc = {};
  }
  CloseNow(uiname);
}

// Closes loaded panels whose layer lies strictly between the two bounds, topmost first, and
// returns how many. From UI (100) to TOOL (5000), POP and TOP panels go while UI and TOOL panels
// stay.
int UIManager::CloseAbove(UIControl::EUItype layer, UIControl::EUItype ceiling) {
  std::vector<std::pair<int, std::string>> doomed;  // stacking index, name
  for (auto& [name, g] : AllUIDict()) {
    if (g->state != PanelState::loadComplete) continue;
    const UIControl* ctrl = g->uiBase->uIControl;
    const int at = static_cast<int>(ctrl ? ctrl->Index : UIControl::EUItype::UI);
    if (at > static_cast<int>(layer) && at < static_cast<int>(ceiling)) doomed.emplace_back(g->uiBase->Index, name);
  }
  // A closing panel may close or open others: each name is looked up again.
  std::sort(doomed.begin(), doomed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  int closed = 0;
  for (const auto& [index, name] : doomed) {
    if (!Group(name)) continue;
    CloseUI(name);
    ++closed;
  }
  return closed;
}

void UIManager::CloseNow(const std::string& uiname) {
  auto& dict = AllUIDict();
  auto it = FindIn(dict, uiname);
  if (it != dict.end()) {
    // Take the registration out first: OnExit may open or close other panels.
    std::unique_ptr<PanelGroup> g = std::move(it->second);
    dict.erase(it);
    // The name is already free here, so lookups made by OnExit no longer find this panel.
    g->uiBase->OnExit();
    if (eng::SceneObject* obj = g->uiObj.Get()) {
      eng::AssetLoader::Release(obj);
    }
  }
  // The logic object is destroyed by now, so listeners to the close get just the name. A name
  // without a group is reported as well.
  ReportClose(uiname);
}

void UIManager::ReportClose(const std::string& uiname) {
  CCloseUI record;
  record.close_name = uiname;
  SdkReport::Track(TaAConst::CLOSE_UI, record);
  eng::Log::Message("(自定义)界面关闭埋点");
  EventManager::OnUIClose.BroadcastMessage(uiname);
  OpenPending();  // a box waiting for this one to close
}

void UIManager::DelayCloseCheck() {
  if (!delayCloseFunc.IsRunning()) delayCloseFunc = StartTask(DelayCloseUI());
}

eng::Task UIManager::DelayCloseUI() {
  while (!NeedCloseUIdict().empty()) {
    eng::Log::Message("DelayCloseUI");
    // Names are collected first because CloseNow can change both tables, which would break a loop
    // running over them.
    std::vector<std::string> ready;
    for (auto& [name, _] : NeedCloseUIdict()) {
      PanelGroup* g = Group(name);
      if (g && g->state == PanelState::loadComplete) ready.push_back(name);
    }
    for (const auto& name : ready) {
      auto it = FindIn(NeedCloseUIdict(), name);
      if (it != NeedCloseUIdict().end()) NeedCloseUIdict().erase(it);
      CloseNow(name);
    }
    co_await eng::NextFrame();
  }
  delayCloseFunc = {};
}

// For a loaded panel, runs the callback at once and returns the logic. Otherwise returns null and
// keeps the callback until the panel has loaded.
BaseUI* UIManager::GetUI(const std::string& uiName, Callback callBack) {
  if (PanelGroup* g = Group(uiName); g && g->state == PanelState::loadComplete) {
    if (!callBack) return g->uiBase.get();
    callBack();
    // The callback may have closed the panel (a full splash bar does): look it up again.
    g = Group(uiName);
    return g && g->state == PanelState::loadComplete ? g->uiBase.get() : nullptr;
  }
  StartDelayGetUI(uiName, std::move(callBack));
  return nullptr;
}

void UIManager::StartDelayGetUI(const std::string& uiName, Callback callBack) {
  if (callBack) {
    // Callbacks for one name share an entry and run in the order they were asked for.
    auto it = FindIn(DelayCallBack(), uiName);
    if (it == DelayCallBack().end()) {
      DelayCallBack().emplace_back(uiName, std::vector<Callback>{});
      it = std::prev(DelayCallBack().end());
    }
    it->second.push_back(std::move(callBack));
  }
  if (!delayGetFunc.IsRunning()) delayGetFunc = StartTask(DelayGetUI());
}

eng::Task UIManager::DelayGetUI() {
  while (!DelayCallBack().empty()) {
    auto& table = DelayCallBack();
    auto found = table.end();
    // The scan goes on after a hit, so the last loaded name wins: with A, B and C waiting and A
    // and C loaded, C is served.
    for (auto it = table.begin(); it != table.end(); ++it) {
      PanelGroup* g = Group(it->first);
      if (g && g->state == PanelState::loadComplete) found = it;
    }
    if (found != table.end()) {
      // Moved out before the erase, since callbacks may add entries to the table while they run.
      std::vector<Callback> callbacks = std::move(found->second);
      table.erase(found);
      // Cleared before the callbacks, so that a lookup made by one of them can start a new task.
      delayGetFunc = {};
      for (auto& cb : callbacks) cb();
      co_return;
    }
    co_await eng::NextFrame();
  }
  delayGetFunc = {};
}

// Needs the opening animation to be over as well. A panel hidden by HideUI still counts, because
// the active flag is not checked.
bool UIManager::IsShowPanel(const std::string& uiname) {
  PanelGroup* g = Group(uiname);
  return g && g->uiObj && g->state == PanelState::loadComplete && g->uiBase->AnimeOver;
}

// Already true while the panel is still scaling in, as AnimeOver is not consulted.
bool UIManager::IsShowPanel(const std::string& uiname, bool /*needWaitAnime*/) {
  PanelGroup* g = Group(uiname);
  return g && g->uiObj && g->state == PanelState::loadComplete;
}

// Just deactivates the widgets: group and logic stay, and a later OpenUI shows the same panel
// again.
void UIManager::HideUI(const std::string& uiname) {
  PanelGroup* g = Group(uiname);
  if (!g) return;
  if (eng::SceneObject* obj = g->uiObj.Get(); obj && obj->ActiveInHierarchy()) obj->SetActive(false);
}

void UIManager::SetProgress(float value) {
  // Before the loading screen is there, the value waits in the callback; the inner GetUI then
  // fetches the panel, and a null or unsuitable one is skipped.
  GetUI(ProgressTarget::kPanelName, [this, value] {
    if (auto* splash = dynamic_cast<ProgressTarget*>(GetUI(ProgressTarget::kPanelName))) splash->SetProgress(value);
  });
}

void UIManager::SetTips(int value) {
  GetUI(ProgressTarget::kPanelName, [this, value] {
    if (auto* splash = dynamic_cast<ProgressTarget*>(GetUI(ProgressTarget::kPanelName))) splash->SetTips(value);
  });
}
