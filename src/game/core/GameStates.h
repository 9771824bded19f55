#pragma once
// The three game states. Their entry actions belong to the start-up code, which sets EnterAction
// before the first change; a state without one does nothing on entry.
#include <functional>

#include "game/core/IState.h"

template <EStateConst Id>
class GameState : public IState {
 public:
  static inline std::function<void(StateEvent*)> EnterAction;
  int GetStateId() const override { return int(Id); }
  void OnEnter(StateEvent* data) override {
    if (EnterAction) EnterAction(data);
  }
  void OnExecute(StateEvent*) override {}
  void OnExit(StateEvent*) override {}
};

class Splash : public GameState<EStateConst::Splash> {};
class Login : public GameState<EStateConst::Login> {};
class Game : public GameState<EStateConst::Game> {};
