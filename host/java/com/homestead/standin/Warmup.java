package com.homestead.standin;

import com.example.tourist.callback.TouristLoginCallBack;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.lang.reflect.Proxy;
import java.security.SecureRandom;
import java.util.Enumeration;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Properties;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import javax.crypto.Mac;
import javax.crypto.spec.SecretKeySpec;
import org.json.JSONObject;

/**
 * Pays the first-use costs of the answers (crypto provider set-up, random seeding, formatting, JSON,
 * answer threads, proxies) on a daemon thread as soon as the stand-in loads, so that the first login
 * does not pay them while the player waits. Reads and writes no file. (Warming the file calls as well
 * gave no measurable gain.)
 */
public final class Warmup {
    private static final AtomicBoolean STARTED = new AtomicBoolean();
    private static final CountDownLatch DONE = new CountDownLatch(1);
    private static volatile long tookNanos = -1;
    private static volatile String failure = "";

    private Warmup() {}

    /** Starts the warm-up once; later calls do nothing. {@code -Dhomestead.standin.warmup=false} turns it off. */
    static void start() {
        if (!Boolean.parseBoolean(System.getProperty("homestead.standin.warmup", "true"))) return;
        if (!STARTED.compareAndSet(false, true)) return;
        Thread t = new Thread(Warmup::run, "standin-warmup");
        t.setDaemon(true);
        t.start();
    }

    /** Waits for the warm-up to end; false on time-out or when it never started. */
    public static boolean await(long timeoutMs) {
        if (!STARTED.get()) return false;
        try {
            return DONE.await(timeoutMs, TimeUnit.MILLISECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return false;
        }
    }

    /** How long the warm-up took, in milliseconds; -1 while it runs. */
    public static long tookMs() {
        long n = tookNanos;
        return n < 0 ? -1 : TimeUnit.NANOSECONDS.toMillis(n);
    }

    /** What stopped the warm-up early, or empty. */
    public static String failure() {
        return failure;
    }

    private static void run() {
        long t0 = System.nanoTime();
        try {
            crypto();
            text();
            StandIn.warmAnswers();
            proxies();
        } catch (Throwable e) {
            // Only a head start: whatever fails here fails again, and is reported, where it is used.
            failure = e.toString();
        } finally {
            tookNanos = System.nanoTime() - t0;
            DONE.countDown();
        }
    }

    private static void crypto() throws Exception {
        byte[] key = new byte[32];
        new SecureRandom().nextBytes(key);
        String hex = Tokens.hmacHex(new String(hex(key)), "0.0");
        if (hex.length() != 64) throw new IllegalStateException("HMAC-SHA256 gave " + hex.length() + " digits");
        Mac mac = Mac.getInstance("HmacSHA256");
        mac.init(new SecretKeySpec(key, "HmacSHA256"));
        mac.doFinal(key);
    }

    private static char[] hex(byte[] b) {
        char[] c = new char[b.length * 2];
        for (int k = 0; k < b.length; k++) {
            c[2 * k] = Character.forDigit((b[k] >> 4) & 0xf, 16);
            c[2 * k + 1] = Character.forDigit(b[k] & 0xf, 16);
        }
        return c;
    }

    private static void text() throws IOException {
        String.format("%02x", 7);
        Map<String, Object> d = new LinkedHashMap<>();
        d.put("id", "100000");
        d.put("flag", Boolean.TRUE);
        d.put("n", 1);
        d.put("name", "农场主\n");
        Json.parseObject(Json.write(d));
        new JSONObject(new JSONObject().put("status", "200").put("data", Json.write(d)).toString()).getString("data");
        Properties p = new Properties();
        p.setProperty("guest_id", "100000");
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        p.store(out, "warm-up");
        new Properties().load(new ByteArrayInputStream(out.toByteArray()));
    }

    // The game's callbacks are proxies; the first one defines the proxy machinery and this class.
    private static void proxies() {
        Proxy.newProxyInstance(Warmup.class.getClassLoader(), new Class<?>[] {TouristLoginCallBack.class},
                (self, m, args) -> null);
    }

    /**
     * Run at build time to record the class-data archive: warms up, then loads every class of the
     * class-path jars, so the archive holds what the game's start-up loads.
     */
    public static void main(String[] args) throws Exception {
        start();
        if (!await(60_000)) throw new IllegalStateException("the warm-up did not end");
        if (!failure.isEmpty()) throw new IllegalStateException("the warm-up failed: " + failure);
        ClassLoader loader = Warmup.class.getClassLoader();
        int n = 0;
        for (String jar : System.getProperty("java.class.path").split(java.io.File.pathSeparator)) {
            if (!jar.endsWith(".jar")) continue;
            try (JarFile f = new JarFile(jar)) {
                for (Enumeration<JarEntry> e = f.entries(); e.hasMoreElements();) {
                    String name = e.nextElement().getName();
                    if (!name.endsWith(".class") || name.contains("-")) continue;
                    Class.forName(name.substring(0, name.length() - 6).replace('/', '.'), false, loader);
                    n++;
                }
            }
        }
        System.out.println("stand-in warm-up " + tookMs() + " ms, " + n + " classes loaded");
    }
}
