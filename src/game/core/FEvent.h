#pragma once
// An event with a fixed argument list: FEvent<> (none) up to FEvent<T, T1, T2, T3>.
// A broadcast calls the listeners as they stood when it began, in the order they were added.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/Delegate.h"
#include "game/core/EventHelper.h"
#include "game/core/IResease.h"

template <class... Args>
class FEvent : public IResease {
 public:
  using Callback = Delegate<Args...>;

  FEvent() = default;
  explicit FEvent(Unlisted u) : IResease(u) {}

  void BroadcastMessage(const Args&... args) {
    // Holding the list keeps it alive and unchanged; changes made meanwhile build a new one.
    std::shared_ptr<const List> list = _action;
    if (!list) return;
    for (const Callback& cb : *list) cb(args...);
  }

  void AddEventListener(Callback cb) {
    auto next = _action ? std::make_shared<List>(*_action) : std::make_shared<List>();
    next->push_back(std::move(cb));
    _action = std::move(next);
  }
  template <class C, class M>
  void AddEventListener(C* obj, M C::*method) {
    AddEventListener(Callback(obj, method));
  }

  // Removes the most recently added occurrence; an absent listener removes nothing.
  void RemoveListener(const Callback& cb) {
    if (!_action) return;
    auto it = std::find(_action->rbegin(), _action->rend(), cb);
    if (it == _action->rend()) return;
    auto next = std::make_shared<List>(*_action);
    next->erase(next->begin() + (std::distance(it, _action->rend()) - 1));
    _action = next->empty() ? nullptr : std::move(next);
  }
  template <class C, class M>
  void RemoveListener(C* obj, M C::*method) {
    RemoveListener(Callback(obj, method));
  }

  void RemoveAllListeners() override { _action = nullptr; }

  EventHelper Register(Callback cb) {
    AddEventListener(cb);
    EventHelper h;
    h.obj = this;
    h.func = std::move(cb);
    return h;
  }
  template <class C, class M>
  EventHelper Register(C* obj, M C::*method) {
    return Register(Callback(obj, method));
  }

  void Resease(const std::any& func) override {
    if (auto* cb = std::any_cast<Callback>(&func)) RemoveListener(*cb);
  }

  size_t ListenerCount() const { return _action ? _action->size() : 0; }

 private:
  using List = std::vector<Callback>;
  std::shared_ptr<const List> _action;
};
