/*
 * Reads the Java activity objects from static fields once, in the constructor, so later SDK calls
 * reuse the handles stored here.
 */
#include "game/sdk/Activity.h"

#include "game/sdk/SdkJavaNames.h"
#include "game/sdk/SdkLog.h"

Activity::Activity() {
  sdklog::Message("Activity init");
  activityCls = eng::JavaClass(sdkjava::kEnginePlayer);
  context = activityCls.GetStaticObject("currentActivity", sdkjava::kActivity);
  activityObj = eng::JavaClass(sdkjava::kPlayerActivityEx).GetStaticObject("sPlayer", sdkjava::kPlayerActivityEx);
  sdklog::Message("activityObj :" + activityObj.ToString());
}
