package com.example.aboutus.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface AboutUsCompleteCallBack {
    void AboutUsSuccess();
    void AboutUsFail();
}
