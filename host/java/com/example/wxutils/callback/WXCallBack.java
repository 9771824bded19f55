package com.example.wxutils.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface WXCallBack {
    void onSuccess(org.json.JSONObject result);
    void onFail(org.json.JSONObject result);
}
