package com.example.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface AdCallBack {
    void onAdClicked();
    void onAdShow(Object info);
    void onAdShowFail(Object info);
    void onAdDismiss(String id);
    void onAdLoadTimeout();
    void onAdLoadFail(Object info);
    void onAdLoadSuccess();
    void onRewardVerify(Object info);
}
