#pragma once
#include <functional>
#include <string>

#include "game/analytics/TaAPIHelper.h"

// An event name with its property record, sent later with Track().
class TAEventBase {
 public:
  template <class T>
  TAEventBase(std::string name, T info)
      : name(std::move(name)), json_([info = std::move(info)] { return rec::ToJsonText(info); }) {}

  void Track() const;

  std::string name;

 private:
  std::function<std::string()> json_;
};
