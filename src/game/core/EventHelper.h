#pragma once
// The receipt of one registration; Resease() undoes exactly that registration.
#include <any>

#include "game/core/IResease.h"

class EventHelper {
 public:
  IResease* obj = nullptr;
  std::any func;
  void Resease() {
    if (obj) obj->Resease(func);
  }
};
