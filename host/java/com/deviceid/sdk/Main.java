package com.deviceid.sdk;

import android.app.Activity;
import com.homestead.standin.Installation;
import com.homestead.standin.StandIn;

/** Desktop stand-in of the device-identity vendor's entry class. */
public final class Main {
    private Main() {}

    public static void init(Activity context, String appId) {
        StandIn.record("Main.init", context, appId);
    }

    /** Answers the query id on {@code listener} later and returns the request's ticket. */
    public static Object getQueryID(Activity context, String channel, String message, int number, Listener listener) {
        StandIn.record("Main.getQueryID", context, channel, message, number, listener);
        String id = "q" + Installation.deviceId();
        StandIn.later(() -> listener.handler(id));
        return "ticket-" + number;
    }

    public static String getQueryID(Activity context, String channel, String message) {
        StandIn.record("Main.getQueryID", context, channel, message);
        return "q" + Installation.deviceId();
    }
}
