package com.example.bindphone.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface BindPhoneCompleteCallBack {
    void BindPhoneSuccess();
    void BindPhoneFail();
}
