package com.example.realnameauthentication.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface AuthenticationCompleteCallBack {
    void AuthenticationSuccess(int result);
    void AuthenticationFail();
    void AuthenticationCancle();
    void AuthenticationClose();
}
