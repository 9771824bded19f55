/*
 * Gives a component singleton a second accessor that creates on demand like Instance().
 */
#pragma once
#include "game/core/SingleBase.h"

template <class T>
class Single : public SingleBase<T> {
 public:
  static T* GetInstance() { return SingleBase<T>::Instance(); }
};
