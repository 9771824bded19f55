package com.homestead.player;

import android.app.Activity;
import com.homestead.standin.StandIn;
import java.util.ArrayDeque;
import java.util.HashMap;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ThreadLocalRandom;
import java.util.function.Consumer;

/**
 * Desktop stand-in of the host app's advert manager. Loads answer after {@code ad.load_ms} with the
 * fill of {@code ad.fill} ({@code success}, {@code fail}, {@code timeout}; per placement
 * {@code ad.fill.<id>}). Shows are drawn by the game's desktop overlay when it has registered
 * itself; without one (headless runs) the advert plays by itself for {@code ad.auto_watch_ms}.
 */
public final class AdManager {
    private static final AdManager INSTANCE = new AdManager();

    private final Map<String, AdCallBackEx> callbacks = new ConcurrentHashMap<>();
    private static final Map<String, Consumer<String>> PAGES = new ConcurrentHashMap<>();
    /** Events of one advert or page not yet answered, oldest first; guarded by itself. */
    private static final Map<String, ArrayDeque<Runnable>> LANES = new HashMap<>();
    private final Set<String> loaded = ConcurrentHashMap.newKeySet();

    private AdManager() {}

    public static AdManager getInstance() {
        return INSTANCE;
    }

    public void SplashAdLoad(String adId, String adCodeId, String json, Activity activity, AdCallBackEx adCallBack) {
        StandIn.record("SplashAdLoad", adId, adCodeId, json, activity, adCallBack);
        load(adId, adCallBack);
    }

    public void RewardAdLoad(String adId, String json, Activity activity, AdCallBackEx adCallBack) {
        StandIn.record("RewardAdLoad", adId, json, activity, adCallBack);
        load(adId, adCallBack);
    }

    public void InterstitialAdLoad(String adId, String json, Activity activity, AdCallBackEx adCallBack) {
        StandIn.record("InterstitialAdLoad", adId, json, activity, adCallBack);
        load(adId, adCallBack);
    }

    public void FeedAdLoad(String adId, String json, int w, int h, Activity activity, AdCallBackEx adCallBack) {
        StandIn.record("FeedAdLoad", adId, json, w, h, activity, adCallBack);
        load(adId, adCallBack);
    }

    public void SplashAdShow(String adId, Activity activity) {
        StandIn.record("SplashAdShow", adId, activity);
        show("splash", adId, 0, 0, 0, 0);
    }

    public void RewardAdShow(String adId) {
        StandIn.record("RewardAdShow", adId);
        show("reward", adId, 0, 0, 0, 0);
    }

    public void InterstitialAdShow(String adId) {
        StandIn.record("InterstitialAdShow", adId);
        show("interstitial", adId, 0, 0, 0, 0);
    }

    public void FeedAdShow(String adId, Activity activity, int x, int y, int w, int h) {
        StandIn.record("FeedAdShow", adId, activity, x, y, w, h);
        show("feed", adId, x, y, w, h);
    }

    public void RemveFeedView(String adId, Activity activity) {
        StandIn.record("RemveFeedView", adId, activity);
        try {
            remove0(adId);
        } catch (UnsatisfiedLinkError e) {
            // Headless: nothing is drawn.
        }
    }

    private void load(String adId, AdCallBackEx cb) {
        if (cb == null) throw new IllegalArgumentException("advert callback is null");
        callbacks.put(adId, cb);
        String fill = StandIn.get("ad.fill." + adId, StandIn.get("ad.fill", "success")).trim();
        int loadMs = StandIn.getInt("ad.load_ms", 100);
        switch (fill) {
            case "fail":
                StandIn.later(loadMs, () -> cb.onAdLoadFail(adId));
                break;
            case "timeout":
                StandIn.later(loadMs + StandIn.getInt("ad.timeout_ms", 200), () -> cb.onAdLoadTimeout(adId));
                break;
            default:
                StandIn.later(loadMs, () -> {
                    loaded.add(adId);
                    cb.onAdLoadSuccess(adId);
                });
        }
    }

    private void show(String kind, String adId, int x, int y, int w, int h) {
        AdCallBackEx cb = callbacks.get(adId);
        if (cb == null) return;
        if (!loaded.remove(adId) || StandIn.get("ad.show", "success").trim().equals("fail")) {
            StandIn.later(() -> cb.onAdShowFail(adId));
            return;
        }
        int seconds = kind.equals("reward") ? StandIn.getInt("ad.reward_seconds", 15)
                : kind.equals("splash") ? StandIn.getInt("ad.splash_seconds", 3) : 0;
        boolean onHost;
        try {
            onHost = present0(kind, adId, x, y, w, h, seconds);
        } catch (UnsatisfiedLinkError e) {
            onHost = false;
        }
        if (onHost) return;  // the overlay reports through hostEvent
        int watch = StandIn.getInt("ad.auto_watch_ms", 100);
        boolean skip = StandIn.getBool("ad.auto_skip", false);
        StandIn.later(() -> {
            cb.onAdShow(adId);
            if (kind.equals("feed")) return;  // a banner stays until the game removes it
            // Timed from the show, on whichever answer thread: the close can never overtake it.
            StandIn.later(watch, () -> {
                if (kind.equals("reward") && !skip) cb.onRewardVerify(adId);
                cb.onAdDismiss(adId);
            });
        });
    }

    /**
     * Shows one of the SDK's own pages ("wechat" consent, "about", "help", "cancleAccount") on the
     * game's desktop overlay; what the player does there reaches {@code onEvent} ("show", "accept",
     * "decline") on an SDK thread. False when nothing draws it (headless runs).
     */
    public static boolean showPage(String kind, String pageId, Consumer<String> onEvent) {
        PAGES.put(pageId, onEvent);
        boolean shown;
        try {
            shown = present0(kind, pageId, 0, 0, 0, 0, 0);
        } catch (UnsatisfiedLinkError e) {
            shown = false;
        }
        if (!shown) PAGES.remove(pageId);
        return shown;
    }

    /**
     * What the player did with an advert the overlay draws: "show", "showfail", "click", "reward",
     * "dismiss". Answered on an SDK thread, as an ad network would, and in the order they happened:
     * a close never overtakes its show or reward. Page events go to their page.
     */
    public static void hostEvent(String adId, String event) {
        Consumer<String> page = event.equals("show") ? PAGES.get(adId) : PAGES.remove(adId);
        if (page != null) {
            inOrder(adId, () -> page.accept(event));
            return;
        }
        AdCallBackEx cb = INSTANCE.callbacks.get(adId);
        if (cb == null) return;
        inOrder(adId, () -> {
            switch (event) {
                case "show": cb.onAdShow(adId); break;
                case "showfail": cb.onAdShowFail(adId); break;
                case "click": cb.onAdClicked(adId); break;
                case "reward": cb.onRewardVerify(adId); break;
                case "dismiss": cb.onAdDismiss(adId); break;
                default: System.err.println("[stand-in] unknown advert event " + event);
            }
        });
    }

    /**
     * Answers {@code r} on an answer thread once every earlier event of {@code id} has been answered.
     * Each waits {@code ad.event_jitter_ms} at most (a random share of it), as a network's answers do.
     */
    private static void inOrder(String id, Runnable r) {
        synchronized (LANES) {
            ArrayDeque<Runnable> lane = LANES.get(id);
            if (lane != null) {
                lane.add(r);
                return;
            }
            lane = new ArrayDeque<>();
            lane.add(r);
            LANES.put(id, lane);
        }
        StandIn.later(eventDelay(), () -> answerNext(id));
    }

    private static void answerNext(String id) {
        Runnable next;
        synchronized (LANES) {
            next = LANES.get(id).peek();
        }
        try {
            next.run();
        } finally {
            boolean more;
            synchronized (LANES) {
                ArrayDeque<Runnable> lane = LANES.get(id);
                lane.poll();
                more = !lane.isEmpty();
                if (!more) LANES.remove(id);
            }
            if (more) StandIn.later(eventDelay(), () -> answerNext(id));
        }
    }

    private static long eventDelay() {
        int jitter = StandIn.getInt("ad.event_jitter_ms", 0);
        return jitter > 0 ? ThreadLocalRandom.current().nextInt(jitter + 1) : 0;
    }

    /** Asks the game's desktop overlay to draw an advert; false when it declines. */
    private static native boolean present0(String kind, String adId, int x, int y, int w, int h, int seconds);

    private static native void remove0(String adId);
}
