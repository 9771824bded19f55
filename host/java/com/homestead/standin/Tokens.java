package com.homestead.standin;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.GeneralSecurityException;
import java.security.SecureRandom;
import javax.crypto.Mac;
import javax.crypto.spec.SecretKeySpec;

/**
 * Login tokens the game server accepts: {@code <userId>.<expiry>.<hex HMAC-SHA256(secret, "<userId>.<expiry>")>}.
 * The secret is the text of the shared key file (hex), used as the HMAC key bytes.
 */
public final class Tokens {
    private Tokens() {}

    static Path secretFile() {
        return Paths.get(StandIn.get("token.secret_file",
                System.getProperty("homestead.standin.secret", "var/sdk-token.key")));
    }

    static synchronized String secret() throws IOException {
        Path f = secretFile();
        if (!Files.exists(f)) {
            // The local set-up normally creates it; make one so that a first run still works.
            byte[] b = new byte[32];
            new SecureRandom().nextBytes(b);
            StringBuilder s = new StringBuilder();
            for (byte x : b) s.append(String.format("%02x", x));
            if (f.getParent() != null) Files.createDirectories(f.getParent());
            Files.writeString(f, s.toString() + "\n", StandardCharsets.US_ASCII);
            try {
                Files.setPosixFilePermissions(f, PosixFilePermissions.fromString("rw-------"));
            } catch (UnsupportedOperationException e) {
                // Not a POSIX file system.
            }
        }
        return Files.readString(f, StandardCharsets.US_ASCII).trim();
    }

    public static String hmacHex(String secret, String message) throws GeneralSecurityException {
        Mac mac = Mac.getInstance("HmacSHA256");
        mac.init(new SecretKeySpec(secret.getBytes(StandardCharsets.US_ASCII), "HmacSHA256"));
        byte[] d = mac.doFinal(message.getBytes(StandardCharsets.UTF_8));
        StringBuilder s = new StringBuilder(d.length * 2);
        for (byte x : d) s.append(String.format("%02x", x));
        return s.toString();
    }

    /** A token for {@code userId}, valid for the configured number of seconds. */
    public static String issue(String userId) throws IOException, GeneralSecurityException {
        long ttl = StandIn.getInt("token.ttl_seconds", 7 * 24 * 3600);
        long expiry = System.currentTimeMillis() / 1000 + ttl;
        String body = userId + "." + expiry;
        return body + "." + hmacHex(secret(), body);
    }
}
