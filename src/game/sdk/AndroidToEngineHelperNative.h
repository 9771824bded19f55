#pragma once
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/java/JavaClass.h"
#include "game/core/SingletonTemplate.h"

// A value put into a Java JSON object; every kind travels as its text form. monostate is a missing
// value, which fails the conversion.
using SdkJsonValue = std::variant<std::monostate, std::string, int, int64_t, double, bool>;
// Entries whose order the receiver sees (a map enumerates by key).
using SdkJsonEntries = std::vector<std::pair<std::string, SdkJsonValue>>;

// The host app's utility class.
class AndroidToEngineHelperNative : public SingletonTemplate<AndroidToEngineHelperNative> {
 public:
  void InitAppLogConfig(const std::string& appId, const std::string& channel);
  eng::JavaObject CreateAndroidObject(const std::string& className);
  eng::JavaObject CreateJsonObject();
  // Puts every entry in the map's order; throws std::invalid_argument naming a key without a value.
  eng::JavaObject CreateJsonObject(const std::map<std::string, SdkJsonValue>* values);
  eng::JavaObject CreateJsonObject(const SdkJsonEntries& values);
  int dpToPx(float dp);
  int pxToDp(float px);

  static std::string TextOf(const SdkJsonValue& v);

  eng::JavaClass helper;

 private:
  friend class SingletonTemplate<AndroidToEngineHelperNative>;
  AndroidToEngineHelperNative();
  template <class Entries>
  eng::JavaObject Fill(const Entries& values);
};

// The device-identity vendor's entry class.
class ShuziNative : public SingletonTemplate<ShuziNative> {
 public:
  void ShuZiInit(const eng::JavaObject& activity, const std::string& appId);
  eng::JavaObject getQueryID(const eng::JavaObject& activity, const std::string& channel, const std::string& message,
                             int number, std::shared_ptr<class ShuziNativeListener> listener);
  std::string getQueryID(const eng::JavaObject& activity, const std::string& channel, const std::string& message);

  eng::JavaClass vendor;

 private:
  friend class SingletonTemplate<ShuziNative>;
  ShuziNative();
};
