package org.json;

import com.homestead.standin.Json;
import java.util.LinkedHashMap;
import java.util.Map;

/** Desktop stand-in for the platform's JSON object: ordered keys, put and typed reads. */
public class JSONObject {
    private final Map<String, Object> map;

    public JSONObject() {
        map = new LinkedHashMap<>();
    }

    public JSONObject(String text) {
        Map<String, Object> m = Json.parseObject(text);
        if (m == null) throw new IllegalArgumentException("not a JSON object: " + text);
        map = m;
    }

    public JSONObject put(String key, Object value) {
        if (key == null) throw new IllegalArgumentException("null key");
        map.put(key, value);
        return this;
    }

    public JSONObject put(String key, int value) { return put(key, (Object) value); }
    public JSONObject put(String key, long value) { return put(key, (Object) value); }
    public JSONObject put(String key, boolean value) { return put(key, (Object) value); }
    public JSONObject put(String key, double value) { return put(key, (Object) value); }

    public boolean has(String key) {
        return map.containsKey(key);
    }

    public Object opt(String key) {
        return map.get(key);
    }

    /** The value under {@code key} as text; a missing key is an error, as on the platform. */
    public String getString(String key) {
        if (!map.containsKey(key)) throw new IllegalStateException("JSONObject[" + Json.quote(key) + "] not found.");
        Object v = map.get(key);
        return v instanceof String ? (String) v : Json.write(v);
    }

    public String optString(String key) {
        Object v = map.get(key);
        return v == null ? "" : v instanceof String ? (String) v : Json.write(v);
    }

    public int length() {
        return map.size();
    }

    public Map<String, Object> asMap() {
        return map;
    }

    @Override
    public String toString() {
        return Json.write(map);
    }
}
