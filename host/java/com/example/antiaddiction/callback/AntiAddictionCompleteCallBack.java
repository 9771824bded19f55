package com.example.antiaddiction.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface AntiAddictionCompleteCallBack {
    void AntiAddictionInitSuccess();
    void AntiAddictionInitFail();
    void AntiAddictionForcedOffline();
}
