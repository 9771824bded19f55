#pragma once
// The one place where panels are opened, looked up, stacked, animated in, hidden and closed.
// A panel is known by its name: its logic class name, which is also its template address.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/core/Single.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

class UIManager : public Single<UIManager> {
 public:
  using Callback = std::function<void()>;

  enum class PanelState { isLoading = 0, loadComplete = 1 };

  struct PanelGroup {
    PanelGroup(eng::Ref<eng::SceneObject> o, UIParameterPtr p, std::unique_ptr<BaseUI> uI, Callback cb)
        : uiObj(std::move(o)), uIParameter(std::move(p)), uiBase(std::move(uI)), openCb(std::move(cb)) {}
    eng::Ref<eng::SceneObject> uiObj;
    UIParameterPtr uIParameter;
    std::unique_ptr<BaseUI> uiBase;
    PanelState state = PanelState::isLoading;
    Callback openCb;
  };

  float PanelHeight = 0;
  float PanelWidth = 0;
  int UILayerIndex = 0;
  bool loadComplete = true;  // the open gate

  void Init() override;

  template <class T>
  void OpenUI(UIParameterPtr param = nullptr, bool multiShow = false, Callback cb = nullptr) {
    OpenUIImpl(std::make_unique<T>(), std::move(param), multiShow, std::move(cb));
  }

  // Opens a panel known only by name; its class must have been registered.
  void OpenUI(const std::string& name, UIParameterPtr param = nullptr, bool multiShow = false, Callback cb = nullptr);

  using Factory = std::function<std::unique_ptr<BaseUI>()>;
  template <class T>
  static bool RegisterPanel() {
    RegisterPanel(T::kPanelName, [] { return std::make_unique<T>(); });
    return true;
  }
  static void RegisterPanel(const std::string& name, Factory factory);

  // For failure and retry boxes, which must never be lost: opens now, or right after the panel
  // that is loading has finished, instead of being dropped by the open gate; while a box of the
  // same kind is open, right after it has closed (an open one would swallow it).
  template <class T>
  void OpenUIWhenReady(UIParameterPtr param, Callback cb = nullptr) {
    if (loadComplete && !FindGroup(T::kPanelName)) {
      OpenUI<T>(std::move(param), false, std::move(cb));
      return;
    }
    pendingOpens.push_back({[] { return std::make_unique<T>(); }, std::move(param), std::move(cb), T::kPanelName});
  }

  template <class T>
  T* GetUI(Callback callBack = nullptr) {
    return dynamic_cast<T*>(GetUI(T::kPanelName, std::move(callBack)));
  }
  BaseUI* GetUI(const std::string& uiName, Callback callBack = nullptr);

  template <class T>
  void HideUI() {
    HideUI(std::string(T::kPanelName));
  }
  void HideUI(const std::string& uiname);

  template <class T>
  bool IsShowPanel() {
    return IsShowPanel(std::string(T::kPanelName));
  }
  bool IsShowPanel(const std::string& uiname);
  bool IsShowPanel(const std::string& uiname, bool needWaitAnime);

  void CloseUI(const std::string& uiname);
  // Closes every open panel on a layer above `layer` and below `ceiling` (the tips layer stays by
  // default), top-most first; returns how many. Panels still loading are left to open.
  int CloseAbove(UIControl::EUItype layer, UIControl::EUItype ceiling = UIControl::EUItype::TOOL);

  void SetProgress(float value);
  void SetTips(int value);

  // Read-only views for callers and tests.
  const PanelGroup* FindGroup(const std::string& name) const;
  bool IsClosePending(const std::string& name) const;
  size_t DelayedLookupCount(const std::string& name) const;
  bool DelayedLookupRunning() const { return delayGetFunc.IsRunning(); }
  eng::SceneObject* Root();

  // Panels of the run live in class-wide tables; a fresh run (tests) starts from empty ones.
  static void ResetForTests();

 private:
  void OpenUIImpl(std::unique_ptr<BaseUI> logic, UIParameterPtr param, bool multiShow, Callback cb);
  void OnLoaded(eng::SceneObject* obj, const std::string& requested);
  void OnLoadFailed(const std::string& name);
  void DictionarySort();
  void CloseNow(const std::string& uiname);
  void ReportClose(const std::string& uiname);
  void DelayCloseCheck();
  eng::Task DelayCloseUI();
  void StartDelayGetUI(const std::string& uiName, Callback callBack);
  eng::Task DelayGetUI();
  PanelGroup* Group(const std::string& name);

  void OpenPending();

  struct PendingOpen {
    Factory make;
    UIParameterPtr param;
    Callback cb;
    std::string name;
  };
  std::vector<PendingOpen> pendingOpens;
  eng::Ref<eng::SceneObject> UIRoot;
  eng::TaskHandle delayCloseFunc;
  eng::TaskHandle delayGetFunc;
};
