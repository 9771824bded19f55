package com.example.cancleaccount.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface CancleAccountCompleteCallBack {
    void CancleAccountSuccess();
    void CancleAccountFail();
}
