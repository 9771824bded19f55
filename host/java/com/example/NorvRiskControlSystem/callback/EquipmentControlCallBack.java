package com.example.NorvRiskControlSystem.callback;

/** Callback the game implements; answers arrive on SDK threads. */
public interface EquipmentControlCallBack {
    void allowLogin();
    void refuseLogin();
}
