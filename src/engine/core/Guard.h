#pragma once
// Runs one callback of the frame so that an exception escaping it is logged and the frame goes on:
// one broken handler must not take the whole game down.
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

template <class F>
void Guarded(const char* what, F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " failed: unknown error");
  }
}

}  // namespace eng
