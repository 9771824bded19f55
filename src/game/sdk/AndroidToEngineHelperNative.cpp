/*
 * Wraps static Java calls behind two singletons: one for the host app's helper class, one for the
 * identity vendor. Calls that need an Android context read it from Activity::Instance() at the
 * time of the call, so the Activity singleton must already hold it. JSON objects are built on the
 * Java side: an empty one is created, then Fill turns each C++ value into text with TextOf and
 * puts it in. The vendor calls take the activity from the caller instead.
 */
#include "game/sdk/AndroidToEngineHelperNative.h"

#include <charconv>
#include <stdexcept>

#include "game/sdk/Activity.h"
#include "game/sdk/PageCallBacks.h"
#include "game/sdk/SdkJavaNames.h"

AndroidToEngineHelperNative::AndroidToEngineHelperNative() : helper(sdkjava::kAndroidToEngineHelper) {}

void AndroidToEngineHelperNative::InitAppLogConfig(const std::string& appId, const std::string& channel) {
  helper.CallStatic("InitAppLogConfig", Activity::Instance()->context, appId, channel);
}

// The result is typed java.lang.Object whatever className says, so a caller that needs the real
// class has to retype it, as is done elsewhere with As.
eng::JavaObject AndroidToEngineHelperNative::CreateAndroidObject(const std::string& className) {
  return helper.CallStaticObject("CreateObject", "java.lang.Object", className);
}

eng::JavaObject AndroidToEngineHelperNative::CreateJsonObject() {
  return helper.CallStaticObject("CreateJsonObject", sdkjava::kJsonObject);
}

std::string AndroidToEngineHelperNative::TextOf(const SdkJsonValue& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    // Gives the shortest text that reads back as the same double, with no dependence on the
    // locale: 0.1 becomes "0.1" and 2.0 becomes "2". That form fits easily in 32 characters.
    std::string operator()(double d) const {
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, d);
      // to_chars writes no terminating zero, so the end has to come from r.ptr.
      return std::string(buf, r.ptr);
    }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
  };
  return std::visit(Visitor{}, v);
}

// A null map is allowed and gives an empty object, just as an empty map does.
eng::JavaObject AndroidToEngineHelperNative::CreateJsonObject(const std::map<std::string, SdkJsonValue>* values) {
  return values ? Fill(*values) : CreateJsonObject();
}

eng::JavaObject AndroidToEngineHelperNative::CreateJsonObject(const SdkJsonEntries& values) { return Fill(values); }

template <class Entries>
eng::JavaObject AndroidToEngineHelperNative::Fill(const Entries& values) {
  eng::JavaObject obj = CreateJsonObject();
  for (const auto& [key, value] : values) {
    // Checked before TextOf, which would turn a missing value into empty text. The throw abandons
    // the partly filled object, so no caller receives it.
    if (std::holds_alternative<std::monostate>(value))
      throw std::invalid_argument("JSON object entry \"" + key + "\" has no value");
    // put(String, Object) with the text: numbers reach Java as strings.
    obj.CallSig<eng::JavaObject>("put", "(Ljava/lang/String;Ljava/lang/Object;)Lorg/json/JSONObject;", key,
                                 TextOf(value));
  }
  // With SdkJsonEntries a key may occur twice; put replaces the earlier value, so the last entry
  // wins.
  return obj;
}

int AndroidToEngineHelperNative::dpToPx(float dp) {
  return helper.CallStatic<int32_t>("dpToPx", Activity::Instance()->context, dp);
}

int AndroidToEngineHelperNative::pxToDp(float px) {
  return helper.CallStatic<int32_t>("pxToDp", Activity::Instance()->context, px);
}

ShuziNative::ShuziNative() : vendor(sdkjava::kVendorMain) {}

void ShuziNative::ShuZiInit(const eng::JavaObject& activity, const std::string& appId) {
  vendor.CallStatic("init", activity.As(sdkjava::kActivity), appId);
}

eng::JavaObject ShuziNative::getQueryID(const eng::JavaObject& activity, const std::string& channel,
                                        const std::string& message, int number,
                                        std::shared_ptr<ShuziNativeListener> listener) {
  return vendor.CallStaticObject("getQueryID", "java.lang.Object", activity.As(sdkjava::kActivity), channel, message,
                                 number, listener);
}

// Without a listener the vendor's answer is the returned string itself.
std::string ShuziNative::getQueryID(const eng::JavaObject& activity, const std::string& channel,
                                    const std::string& message) {
  return vendor.CallStatic<std::string>("getQueryID", activity.As(sdkjava::kActivity), channel, message);
}
