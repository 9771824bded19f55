package com.homestead.standin;

/** Fixtures the bridge's own tests and benchmarks call. */
public final class Probe {
    public static int counter;
    public static String label = "probe";
    public static long big = 1L << 40;

    private final String prefix;

    public Probe(String prefix) {
        this.prefix = prefix;
    }

    public Probe() {
        this("");
    }

    public String join(String a, String b) {
        return prefix + a + b;
    }

    public void touch(String a, String b) {
        counter++;
    }

    public static String concat(String a, String b) {
        return a + b;
    }

    public static long add(int a, long b) {
        return a + b;
    }

    public static float half(float f) {
        return f / 2;
    }

    public static boolean not(boolean b) {
        return !b;
    }

    public static String describe(Object o) {
        return o == null ? "null" : o.getClass().getName() + ":" + o;
    }

    public static int length(String s) {
        return s == null ? -1 : s.length();
    }

    public static Probe make(String prefix) {
        return new Probe(prefix);
    }

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }

    /** Calls {@code cb.onValues} once on a fresh thread and waits for it. */
    public static void values(ProbeCallBack cb) throws InterruptedException {
        Thread t = new Thread(() -> cb.onValues("文字🙂", true, -7, 1L << 35, 0.25f, new StringBuilder("sb")), "probe-values");
        t.start();
        t.join();
    }

    /** {@code threads} threads each call {@code cb.onAnswer(thread, seq)} {@code perThread} times. */
    public static void flood(ProbeCallBack cb, int threads, int perThread) throws InterruptedException {
        Thread[] ts = new Thread[threads];
        for (int k = 0; k < threads; k++) {
            final int id = k;
            ts[k] = new Thread(() -> {
                for (int s = 0; s < perThread; s++) cb.onAnswer(id, s);
            }, "probe-flood-" + k);
            ts[k].start();
        }
        for (Thread t : ts) t.join();
    }

    /** Starts the flood without waiting: the answers arrive while the game runs its frames. */
    public static void floodAsync(ProbeCallBack cb, int threads, int perThread) {
        Thread t = new Thread(() -> {
            try {
                flood(cb, threads, perThread);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }, "probe-flood");
        t.setDaemon(true);
        t.start();
    }

    /** Drops Java's references and collects, so that released native proxies are reported. */
    public static void collect() throws InterruptedException {
        for (int k = 0; k < 3; k++) {
            System.gc();
            Thread.sleep(20);
        }
    }
}
