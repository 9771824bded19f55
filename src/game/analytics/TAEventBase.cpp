/*
 * Turns the stored record into JSON text, sends it and logs it.
 */
#include "game/analytics/TAEventBase.h"

void TAEventBase::Track() const {
  std::string text = json_ ? json_() : "{}";
  NorvRNative::Instance()->SSTrack(name, text);
  sdklog::Message("json :" + text);
}
