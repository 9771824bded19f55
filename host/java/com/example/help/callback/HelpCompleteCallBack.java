package com.example.help.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface HelpCompleteCallBack {
    void HelpSuccess();
    void HelpFail();
}
