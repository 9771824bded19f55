package com.example.notification.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface NotificationCallBack {
    void onSuccess(Object result);
    void onFail(Object result);
}
