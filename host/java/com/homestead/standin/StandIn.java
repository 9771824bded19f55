package com.homestead.standin;

import android.app.Activity;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.Reader;
import java.lang.reflect.Proxy;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Properties;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ScheduledThreadPoolExecutor;
import java.util.concurrent.ThreadFactory;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Settings, call journal and answer threads of the desktop stand-in. Settings come from the file
 * named by the system property {@code homestead.standin.settings} (Java properties); tests override
 * them with {@link #set} and read what the game passed with {@link #lastCall}.
 */
public final class StandIn {
    private static final Properties FILE = new Properties();
    private static final Map<String, String> OVERRIDES = new ConcurrentHashMap<>();
    private static final List<String> CALLS = new ArrayList<>();
    private static final AtomicInteger PENDING = new AtomicInteger();
    private static final ScheduledThreadPoolExecutor ANSWERS;

    static {
        ThreadFactory f = new ThreadFactory() {
            private final AtomicInteger n = new AtomicInteger();

            @Override
            public Thread newThread(Runnable r) {
                Thread t = new Thread(r, "sdk-answer-" + n.incrementAndGet());
                t.setDaemon(true);
                return t;
            }
        };
        ANSWERS = new ScheduledThreadPoolExecutor(4, f);
        loadFile();
        Warmup.start();
    }

    private StandIn() {}

    private static void loadFile() {
        String path = System.getProperty("homestead.standin.settings", "var/standin.properties");
        try (Reader r = new InputStreamReader(new FileInputStream(path), StandardCharsets.UTF_8)) {
            FILE.load(r);
        } catch (IOException e) {
            // No settings file: every answer uses its default.
        }
    }

    public static String get(String key, String def) {
        String v = OVERRIDES.get(key);
        if (v != null) return v;
        return FILE.getProperty(key, def);
    }

    public static int getInt(String key, int def) {
        try {
            return Integer.parseInt(get(key, Integer.toString(def)).trim());
        } catch (NumberFormatException e) {
            return def;
        }
    }

    public static boolean getBool(String key, boolean def) {
        return Boolean.parseBoolean(get(key, Boolean.toString(def)).trim());
    }

    /** Overrides one setting until {@link #reset}. */
    public static void set(String key, String value) {
        if (value == null) OVERRIDES.remove(key);
        else OVERRIDES.put(key, value);
    }

    /** Drops every override and the call journal. */
    public static void reset() {
        OVERRIDES.clear();
        synchronized (CALLS) {
            CALLS.clear();
        }
    }

    /** Folder of the per-installation files (guest id, accounts, event log). */
    public static String dataDir() {
        return get("data_dir", System.getProperty("homestead.standin.data", "var/standin"));
    }

    /**
     * Journals a call as {@code method(arg|arg|...)}. A setting {@code throw.<method>} makes this call
     * throw once, which is how tests check that Java failures reach the game as errors.
     */
    public static void record(String method, Object... args) {
        StringBuilder b = new StringBuilder(method).append('(');
        for (int k = 0; k < args.length; k++) {
            if (k > 0) b.append('|');
            b.append(describe(args[k]));
        }
        b.append(')');
        synchronized (CALLS) {
            CALLS.add(b.toString());
            CALLS.notifyAll();
        }
        String fail = OVERRIDES.remove("throw." + method);
        if (fail != null) throw new IllegalStateException(fail);
    }

    static String describe(Object o) {
        if (o == null) return "null";
        if (o instanceof Activity) return "activity";
        if (Proxy.isProxyClass(o.getClass())) {
            Class<?>[] ifs = o.getClass().getInterfaces();
            return ifs.length > 0 ? ifs[0].getName() : "proxy";
        }
        return o.toString();
    }

    /** The arguments of the latest journalled call of {@code method}, or null when there was none. */
    public static String lastCall(String method) {
        synchronized (CALLS) {
            for (int k = CALLS.size() - 1; k >= 0; k--) {
                String c = CALLS.get(k);
                if (c.startsWith(method + "(")) return c.substring(method.length() + 1, c.length() - 1);
            }
        }
        return null;
    }

    public static int callCount(String method) {
        int n = 0;
        synchronized (CALLS) {
            for (String c : CALLS)
                if (c.startsWith(method + "(")) n++;
        }
        return n;
    }

    /** Every journalled call, one a line, oldest first. */
    public static String calls() {
        synchronized (CALLS) {
            return String.join("\n", CALLS);
        }
    }

    public static long delayMs() {
        return getInt("delay_ms", 30);
    }

    /** Runs {@code r} on an answer thread after the configured delay. */
    public static void later(Runnable r) {
        later(delayMs(), r);
    }

    public static void later(long delayMs, Runnable r) {
        PENDING.incrementAndGet();
        ANSWERS.schedule(() -> {
            try {
                r.run();
            } catch (RuntimeException e) {
                System.err.println("[stand-in] answer failed: " + e);
            } finally {
                PENDING.decrementAndGet();
            }
        }, Math.max(0, delayMs), TimeUnit.MILLISECONDS);
    }

    /** Waits until no answer is scheduled or running; false on time-out. */
    public static boolean waitIdle(long timeoutMs) {
        long end = System.currentTimeMillis() + timeoutMs;
        while (PENDING.get() > 0) {
            if (System.currentTimeMillis() > end) return false;
            try {
                Thread.sleep(1);
            } catch (InterruptedException e) {
                return false;
            }
        }
        return true;
    }

    /** Starts the answer threads and runs one empty task, outside the pending count. */
    static void warmAnswers() throws Exception {
        ANSWERS.prestartAllCoreThreads();
        ANSWERS.schedule(() -> {}, 0, TimeUnit.MILLISECONDS).get();
    }

    public static int pending() {
        return PENDING.get();
    }
}
