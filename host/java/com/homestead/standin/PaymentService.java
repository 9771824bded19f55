package com.homestead.standin;

import java.io.IOException;
import java.io.InputStream;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.GeneralSecurityException;
import java.security.KeyStore;
import java.security.cert.Certificate;
import java.security.cert.CertificateFactory;
import java.time.Duration;
import java.util.LinkedHashMap;
import java.util.Map;
import javax.net.ssl.SSLContext;
import javax.net.ssl.TrustManagerFactory;

/**
 * The SDK's payment and account services: pays a WeChat withdrawal and reports it to the game server,
 * which takes the amount from the player's balance ({@code POST /sdk/withdrawal}), and has it delete a
 * cancelled account ({@code POST /sdk/cancel_account}); both signed with the shared secret.
 */
public final class PaymentService {
    /** The game server refused the payout. */
    public static final class Refused extends Exception {
        public final String status;

        Refused(String status, String message) {
            super(message);
            this.status = status;
        }
    }

    private PaymentService() {}

    private static SSLContext trust() throws IOException, GeneralSecurityException {
        Path ca = Paths.get(StandIn.get("server.ca_file",
                System.getProperty("homestead.standin.ca", "var/server-cert.pem")));
        KeyStore ks = KeyStore.getInstance(KeyStore.getDefaultType());
        ks.load(null, null);
        try (InputStream in = Files.newInputStream(ca)) {
            int n = 0;
            for (Certificate c : CertificateFactory.getInstance("X.509").generateCertificates(in))
                ks.setCertificateEntry("local-" + n++, c);
        }
        TrustManagerFactory tmf = TrustManagerFactory.getInstance(TrustManagerFactory.getDefaultAlgorithm());
        tmf.init(ks);
        SSLContext ctx = SSLContext.getInstance("TLS");
        ctx.init(null, tmf.getTrustManagers(), null);
        return ctx;
    }

    /** Reports the payout; answers the server's {order_id, change_amount, amount_after, under_review, refused}. */
    public static Map<String, Object> report(int uid, int withdrawId, String orderId)
            throws IOException, GeneralSecurityException, InterruptedException, Refused {
        Map<String, Object> body = new LinkedHashMap<>();
        body.put("uid", uid);
        body.put("withdraw_id", withdrawId);
        body.put("order_id", orderId);
        return post("/sdk/withdrawal", body);
    }

    /** The account service: the player cancelled the account, the game server deletes its data. */
    public static Map<String, Object> cancelAccount(int uid, String accessToken)
            throws IOException, GeneralSecurityException, InterruptedException, Refused {
        Map<String, Object> body = new LinkedHashMap<>();
        body.put("uid", uid);
        body.put("access_token", accessToken == null ? "" : accessToken);
        return post("/sdk/cancel_account", body);
    }

    /** A report signed with the shared secret and stamped with the time, which limits its replay. */
    @SuppressWarnings("unchecked")
    private static Map<String, Object> post(String path, Map<String, Object> body)
            throws IOException, GeneralSecurityException, InterruptedException, Refused {
        body.put("timestamp", System.currentTimeMillis() / 1000);
        String text = Json.write(body);
        HttpClient client = HttpClient.newBuilder().sslContext(trust()).connectTimeout(Duration.ofSeconds(5)).build();
        HttpRequest req = HttpRequest.newBuilder(URI.create(serverUrl() + path))
                .timeout(Duration.ofSeconds(15))
                .header("Content-Type", "application/json")
                .header("X-Sdk-Signature", Tokens.hmacHex(Tokens.secret(), text))
                .POST(HttpRequest.BodyPublishers.ofString(text, StandardCharsets.UTF_8))
                .build();
        HttpResponse<String> res = client.send(req, HttpResponse.BodyHandlers.ofString(StandardCharsets.UTF_8));
        Map<String, Object> env = Json.parseObject(res.body());
        if (env == null) throw new IOException("game server answered HTTP " + res.statusCode() + " without an envelope");
        String status = String.valueOf(env.get("status"));
        if (!status.equals("200")) throw new Refused(status, String.valueOf(env.getOrDefault("message", "")));
        Object data = env.get("data");
        return data instanceof Map ? (Map<String, Object>) data : new LinkedHashMap<>();
    }

    public static String serverUrl() {
        return StandIn.get("server.url", "https://127.0.0.1:8443");
    }
}
