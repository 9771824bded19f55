/*
 * Adds nothing to SingleBase; creation, lookup and teardown are inherited unchanged.
 */
#pragma once
#include "game/core/SingleBase.h"

template <class T>
class SingletonMono : public SingleBase<T> {};
