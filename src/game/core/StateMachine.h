#pragma once
// Walks the game through its states. A change to the class of the current state is ignored.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "game/core/FEvent.h"
#include "game/core/GameStates.h"
#include "game/core/IState.h"
#include "game/core/SingletonTemplate.h"

// A state class, with the means to make a fresh instance of it.
struct StateType {
  std::type_index type;
  std::unique_ptr<IState> (*make)();
  template <class T>
  static StateType Of() {
    return {typeid(T), [] { return std::unique_ptr<IState>(new T()); }};
  }
};

class StateMachine : public SingletonTemplate<StateMachine> {
 public:
  template <class T>
  static void InitState(StateEvent* data) {
    Instance()->ChangeState<T>(data, nullptr);
  }
  template <class T>
  void ChangeState(StateEvent* data, StateEvent* previousData) {
    ChangeState(StateType::Of<T>(), data, previousData);
  }
  void ChangeState(const StateType& type, StateEvent* data, StateEvent* previousData);
  void Tick();

  IState* CurrentState() const { return currentState.get(); }
  IState* PreviousState() const { return previousState.get(); }
  bool IsStop() const { return isStop; }
  void SetIsStop(bool stop) { isStop = stop; }

  // (previous, current) after every change. Not on the bus: ClearAllEvent leaves it alone.
  FEvent<IState*, IState*> OnChangeState{IResease::Unlisted{}};

 private:
  std::unique_ptr<IState> currentState;
  std::unique_ptr<IState> previousState;
  StateEvent* dataEvent = nullptr;
  bool isStop = false;
  // States replaced while a change is still under way (an OnEnter that changes state again) stay
  // alive until the outermost change returns: their code may still be on the stack.
  std::vector<std::unique_ptr<IState>> retired_;
  int changing_ = 0;
};
