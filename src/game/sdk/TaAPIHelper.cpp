/*
 * Sends a property map as a Java JSON object; a std::exception on the way is logged and goes no
 * further.
 */
#include "game/sdk/TaAPIHelper.h"

#include <exception>

void TaAPIHelper::Track(const std::string& eventName, const Properties& properties) {
  try {
    eng::JavaObject obj = AndroidToEngineHelperNative::Instance()->CreateJsonObject(&properties);
    NorvRNative::Instance()->SSTrack(eventName, obj);
  } catch (const std::exception& e) {
    sdklog::Error(std::string("埋点失败:") + e.what());
  }
}
