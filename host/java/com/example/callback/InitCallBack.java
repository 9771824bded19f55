package com.example.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface InitCallBack {
    void onInitOaid(String oaid);
    void onInitSuccess(String queryId, boolean is_opon_page);
    void onInitFail();
}
