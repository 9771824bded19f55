#pragma once

// Handed to the state operations; every caller passes none.
struct StateEvent {};

enum class EStateConst { Splash = 0, Login = 1, Game = 2 };

class IState {
 public:
  virtual ~IState() = default;
  virtual int GetStateId() const = 0;
  virtual void OnEnter(StateEvent* data) = 0;
  virtual void OnExecute(StateEvent* data) = 0;
  virtual void OnExit(StateEvent* data) = 0;
};
