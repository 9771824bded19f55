package com.homestead.player;

import android.app.Activity;

/** The host app's activity; {@code sPlayer} is the running instance. */
public class PlayerActivityEx extends Activity {
    public static PlayerActivityEx sPlayer = new PlayerActivityEx();
}
