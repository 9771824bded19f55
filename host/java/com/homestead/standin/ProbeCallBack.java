package com.homestead.standin;

/** Test callback used by the bridge's own checks. */
public interface ProbeCallBack {
    void onAnswer(int thread, int seq);
    void onValues(String text, boolean flag, int number, long big, float ratio, Object object);
}
