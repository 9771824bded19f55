#pragma once
// Logic object of a panel. One exists from the panel's open to its close; the panel manager owns it.
#include <memory>
#include <string>

#include "game/ui/UIParameter.h"

class UIControl;

// Declares the panel's name: the class name, which is also its template address.
#define HS_PANEL(Class)                             \
 public:                                            \
  static constexpr const char* kPanelName = #Class; \
  const char* PanelName() const override { return kPanelName; }

class BaseUI {
 public:
  virtual ~BaseUI() = default;

  bool AnimeOver = false;  // the opening animation has finished
  int Index = 0;           // stacking key: layer + load counter
  UIControl* uIControl = nullptr;

  virtual const char* PanelName() const = 0;
  std::string ToString() const { return PanelName(); }

  // Expires when the logic object is gone. A callback that may outlive the panel (a tween, a click
  // in the frame the panel closed) checks it before touching the panel.
  std::weak_ptr<void> Life() const { return life_; }

  virtual void Init(UIControl* ctrl, UIParameterPtr param) { uIControl = ctrl; }
  virtual void OnTweenComplete() { AnimeOver = true; }
  virtual void OnExit() {}

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
