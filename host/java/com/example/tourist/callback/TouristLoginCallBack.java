package com.example.tourist.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface TouristLoginCallBack {
    void onSuccess(org.json.JSONObject result);
    void onFail(org.json.JSONObject result);
}
