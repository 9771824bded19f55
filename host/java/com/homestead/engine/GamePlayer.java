package com.homestead.engine;

import android.app.Activity;
import com.homestead.player.PlayerActivityEx;

/** The engine's Java player: holds the activity the game runs in. */
public final class GamePlayer {
    public static Activity currentActivity = PlayerActivityEx.sPlayer;

    private GamePlayer() {}
}
