package com.homestead.player;

import android.app.Activity;
import com.homestead.standin.StandIn;
import org.json.JSONObject;

/** The host app's small utilities the game calls statically. */
public final class AndroidToEngineHelper {
    private AndroidToEngineHelper() {}

    public static void InitAppLogConfig(Activity activity, String appId, String channel) {
        StandIn.record("InitAppLogConfig", activity, appId, channel);
    }

    public static Object CreateObject(String className) throws ReflectiveOperationException {
        StandIn.record("CreateObject", className);
        return Class.forName(className).getDeclaredConstructor().newInstance();
    }

    public static JSONObject CreateJsonObject() {
        return new JSONObject();
    }

    public static int dpToPx(Activity activity, float dp) {
        return Math.round(dp * activity.getDensity());
    }

    public static int pxToDp(Activity activity, float px) {
        return Math.round(px / activity.getDensity());
    }
}
