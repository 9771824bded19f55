#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/net/RecordJson.h"
#include "game/sdk/AndroidToEngineHelperNative.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/SdkLog.h"

// Sends analytics events through the SDK (main thread).
class TaAPIHelper {
 public:
  using Properties = std::map<std::string, SdkJsonValue>;

  // The record's JSON text under `name`. Errors of the SDK call reach the caller.
  template <class T>
  static void Track(const std::string& name, const T& record) {
    std::string text = rec::ToJsonText(record);
    NorvRNative::Instance()->SSTrack(name, text);
    sdklog::Message("埋点 事件" + name + ":" + text);
  }
  // Every value as text in a Java JSON object; any failure is logged and the event dropped.
  static void Track(const std::string& eventName, const Properties& properties);

  // User and super properties are not kept by this game's analytics service.
  static void BeginTrack(const std::string&) {}
  static void EndTrack(const std::string&) {}
  static void UserSet(const std::string&, const SdkJsonValue&, bool) {}
  static void UserSet(const Properties&, bool) {}
  static void UserAdd(const Properties&, bool) {}
  static void UserAdd(const std::string&, const SdkJsonValue&, bool) {}
  static void UserSetOnce(const Properties&, bool) {}
  static void UserSetOnce(const std::string&, const SdkJsonValue&, bool) {}
  static void UserUnset(const std::string&) {}
  static void UserUnset(const std::vector<std::string>&) {}
  static void SetSuperProperties(const Properties&, bool) {}
  static void SetSuperProperties(const std::string&, const SdkJsonValue&, bool) {}
  static void UnsetSuperProperty(const std::string&) {}
};
