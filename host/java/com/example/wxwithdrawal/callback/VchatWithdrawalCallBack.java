package com.example.wxwithdrawal.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface VchatWithdrawalCallBack {
    void onSuccess(org.json.JSONObject result);
    void onFail(org.json.JSONObject result);
}
