/*
 * Reads optional values from parsed JSON, giving the caller's default when a key is missing or
 * holds the wrong kind of value. find() on anything but an object returns end(), so a j that isn't
 * an object also yields the default.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Affine2.h"
#include "engine/render/Color.h"

namespace eng::json_read {

inline float Float(const nlohmann::json& j, const char* key, float def) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}
inline int Int(const nlohmann::json& j, const char* key, int def) {
  auto it = j.find(key);
  // A fraction is cut toward zero: 2.9 reads as 2.
  return it != j.end() && it->is_number() ? it->get<int>() : def;
}
inline bool Bool(const nlohmann::json& j, const char* key, bool def) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}
inline std::string String(const nlohmann::json& j, const char* key, const std::string& def = {}) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
inline Point2 Vec2(const nlohmann::json& j, const char* key, Point2 def) {
  auto it = j.find(key);
  // Elements after the second are ignored.
  if (it == j.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return def;
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}
inline Color ColorOf(const nlohmann::json& v, Color def) {
  if (v.is_string()) return Color::FromHex(v.get<std::string>()).value_or(def);
  if (v.is_array() && v.size() >= 3) {
    // Alpha starts at 1, not def.a, and an element that isn't a number keeps its starting value:
    // [0.2, null, 0.4] with def.g = 0.5 gives 0.2, 0.5, 0.4, 1.
    float c[4] = {def.r, def.g, def.b, 1};
    for (size_t i = 0; i < 4 && i < v.size(); ++i)
      if (v[i].is_number()) c[i] = v[i].get<float>();
    return {c[0], c[1], c[2], c[3]};
  }
  return def;
}
inline Color ColorField(const nlohmann::json& j, const char* key, Color def) {
  auto it = j.find(key);
  return it == j.end() ? def : ColorOf(*it, def);
}

}  // namespace eng::json_read
