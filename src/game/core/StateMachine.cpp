/*
 * Swaps the state object in a fixed order: the old state's exit, the making of the new one, its
 * enter, then the broadcast.
 */
#include "game/core/StateMachine.h"

#include <typeinfo>

void StateMachine::ChangeState(const StateType& type, StateEvent* data, StateEvent* previousData) {
  if (currentState && std::type_index(typeid(*currentState)) == type.type) return;
  ++changing_;
  if (previousState) retired_.push_back(std::move(previousState));
  previousState = std::move(currentState);
  IState* previous = previousState.get();
  if (previous) previous->OnExit(previousData);
  currentState = type.make();
  IState* current = currentState.get();
  // Kept as a raw pointer and handed to OnExecute on later ticks, so the event must outlive the
  // state it was given to.
  dataEvent = data;
  current->OnEnter(data);
  if (OnChangeState.ListenerCount() > 0) OnChangeState.BroadcastMessage(previous, current);
  if (--changing_ == 0) retired_.clear();
}

void StateMachine::Tick() {
  if (currentState && !isStop) currentState->OnExecute(dataEvent);
}
