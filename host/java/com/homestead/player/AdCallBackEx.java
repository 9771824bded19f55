package com.homestead.player;

/** Callback the game implements; answers arrive on SDK threads. */
public interface AdCallBackEx {
    void onAdClicked(String id);
    void onAdShow(String id);
    void onAdDismiss(String id);
    void onAdLoadTimeout(String id);
    void onAdLoadFail(String id);
    void onAdLoadSuccess(String id);
    void onRewardVerify(String id);
    void onAdShowFail(String id);
}
