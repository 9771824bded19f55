package com.example.NorvRiskControlSystem.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface NorvRiskControlSystemCompleteCallBack {
    void NorvRiskControlSystemSuccess();
    void NorvRiskControlSystemFail();
}
