#pragma once
// Logic object of a panel. One exists from the panel's open to its close; the panel manager owns it.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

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

  virtual void Init(UIControl* ctrl, UIParameterPtr param) { uIControl = ctrl; }
  virtual void OnTweenComplete() { AnimeOver = true; }
  virtual void OnExit() {}

  // `fn` wrapped so that it runs only while this panel is open: the logic object is gone at the
  // close, its widgets at the end of that frame, and answers, adverts, loads, tweens and clicks can
  // all arrive in between or later. Any arguments are passed through.
  template <class F>
  auto Guard(F fn) const {
    return [life = Life(), fn = std::move(fn)](auto&&... args) {
      if (life.Alive()) fn(std::forward<decltype(args)>(args)...);
    };
  }
  // As above, with `orElse` run instead once the panel is gone (work the player has already paid
  // for, such as a watched video, is still delivered).
  template <class F, class G>
  auto Guard(F fn, G orElse) const {
    return [life = Life(), fn = std::move(fn), orElse = std::move(orElse)](auto&&... args) {
      if (life.Alive())
        fn(std::forward<decltype(args)>(args)...);
      else
        orElse(std::forward<decltype(args)>(args)...);
    };
  }

 protected:
  // The holder of this panel's template as its own type; sets uIControl. A template with another
  // holder is a programming error: logged, and null is returned.
  template <class Ctrl>
  Ctrl* Adopt(UIControl* ctrl) {
    uIControl = ctrl;
    auto* own = dynamic_cast<Ctrl*>(ctrl);
    if (!own) ReportWrongHolder();
    return own;
  }
  // The open argument as the panel's own parameter type, or null when it was opened without one.
  template <class P>
  static P* ParamAs(const UIParameterPtr& param) {
    return dynamic_cast<P*>(param.get());
  }

 private:
  // Alive while the logic object lives and, once it has a holder, while the holder does.
  class LifeCheck {
   public:
    LifeCheck(std::weak_ptr<const char> token, UIControl* holder)
        : token_(std::move(token)), holder_(holder), hadHolder_(holder != nullptr) {}
    bool Alive() const { return !token_.expired() && (!hadHolder_ || holder_); }

   private:
    std::weak_ptr<const char> token_;
    eng::Ref<UIControl> holder_;
    bool hadHolder_;
  };
  LifeCheck Life() const { return LifeCheck(life_, uIControl); }
  void ReportWrongHolder() const;

  std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};
