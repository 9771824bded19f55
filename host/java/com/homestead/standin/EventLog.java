package com.homestead.standin;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.util.Map;

/** Every forwarded analytics event, one JSON line each: {"time":ms,"name":...,"properties":...}. */
public final class EventLog {
    private EventLog() {}

    public static Path file() {
        return Paths.get(StandIn.get("events_log", Paths.get(StandIn.dataDir(), "events.jsonl").toString()));
    }

    /** {@code properties}: null, a JSON text, or a JSON object; a text that is not JSON is kept as text. */
    public static synchronized void append(String name, Object properties) {
        String props;
        if (properties == null) {
            props = "null";
        } else if (properties instanceof String) {
            Map<String, Object> m = Json.parseObject((String) properties);
            props = m != null ? Json.write(m) : Json.quote((String) properties);
        } else {
            props = properties.toString();
        }
        String line = "{\"time\":" + System.currentTimeMillis() + ",\"name\":" + Json.quote(name)
                + ",\"properties\":" + props + "}\n";
        Path f = file();
        try {
            if (f.getParent() != null) Files.createDirectories(f.getParent());
            Files.writeString(f, line, StandardCharsets.UTF_8, StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        } catch (IOException e) {
            System.err.println("[stand-in] cannot append to " + f + ": " + e);
        }
    }
}
