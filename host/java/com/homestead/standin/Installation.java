package com.homestead.standin;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.security.SecureRandom;
import java.util.Properties;

/**
 * Identity of this installation: its account (a guest one, to which WeChat can be linked) and what
 * the account has passed (real-name check, adult). Kept in one properties file, replaced atomically.
 */
public final class Installation {
    private static final SecureRandom RANDOM = new SecureRandom();

    private Installation() {}

    private static Path file() {
        return Paths.get(StandIn.dataDir(), "installation.properties");
    }

    private static synchronized Properties load() {
        Properties p = new Properties();
        Path f = file();
        if (Files.exists(f)) {
            try (InputStream in = Files.newInputStream(f)) {
                p.load(in);
            } catch (IOException e) {
                System.err.println("[stand-in] cannot read " + f + ": " + e);
            }
        }
        return p;
    }

    private static synchronized void save(Properties p) {
        Path f = file();
        try {
            Files.createDirectories(f.getParent());
            Path tmp = f.resolveSibling(f.getFileName() + ".tmp");
            try (OutputStream out = Files.newOutputStream(tmp)) {
                p.store(out, "desktop SDK stand-in installation");
            }
            Files.move(tmp, f, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            System.err.println("[stand-in] cannot write " + f + ": " + e);
        }
    }

    /** A value of this installation, created with {@code make} the first time it is asked for. */
    private static synchronized String stable(String key, java.util.function.Supplier<String> make) {
        Properties p = load();
        String v = p.getProperty(key);
        if (v == null || v.isEmpty()) {
            v = make.get();
            p.setProperty(key, v);
            save(p);
        }
        return v;
    }

    private static String newUserId() {
        // Decimal and within 32 bits: the game keeps the id as an int.
        return Integer.toString(100000 + RANDOM.nextInt(900_000_000));
    }

    public static String guestId() {
        return stable("guest_id", Installation::newUserId);
    }

    public static String deviceId() {
        return stable("device_id", () -> {
            byte[] b = new byte[8];
            RANDOM.nextBytes(b);
            StringBuilder s = new StringBuilder();
            for (byte x : b) s.append(String.format("%02x", x));
            return s.toString();
        });
    }

    /** A cancelled account: the next guest or WeChat login makes a new one. The device id stays. */
    public static synchronized void forgetAccounts() {
        Properties p = load();
        String device = p.getProperty("device_id");
        p.clear();
        if (device != null) p.setProperty("device_id", device);
        save(p);
    }

    public static synchronized boolean flag(String key) {
        return Boolean.parseBoolean(load().getProperty(key, "false"));
    }

    public static synchronized void setFlag(String key, boolean value) {
        Properties p = load();
        p.setProperty(key, Boolean.toString(value));
        save(p);
    }
}
