#pragma once
// Analytics and SDK milestones from game code. A failing SDK call (no VM, a Java exception) is
// logged and dropped: a report must never stop the game.
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/sdk/NorvRNative.h"

namespace SdkReport {

template <class T>
void Track(const std::string& name, const T& record) {
  try {
    TaAPIHelper::Track(name, record);
  } catch (const std::exception& e) {
    eng::Log::Warning("track: " + name + " not sent: " + e.what());
  }
}

inline void SSTrack(const std::string& name) {
  try {
    NorvRNative::Instance()->SSTrack(name);
  } catch (const std::exception& e) {
    eng::Log::Warning("track: " + name + " not sent: " + e.what());
  }
}

}  // namespace SdkReport
