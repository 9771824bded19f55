package com.deviceid.sdk;

/** Callback the game implements; answers arrive on SDK threads. */
public interface Listener {
    void handler(String msg);
}
