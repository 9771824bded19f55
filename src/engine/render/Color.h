/*
 * Holds a colour as four floats, multiplies colours channel by channel for tinting, and converts
 * each channel to a byte for SDL.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// Linear 0..1 RGBA, as templates and game code write colours.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // "#RRGGBB" or "#RRGGBBAA" (leading '#' optional); nullopt when malformed.
  static std::optional<Color> FromHex(std::string_view hex);

  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;

  uint8_t R8() const { return To8(r); }
  uint8_t G8() const { return To8(g); }
  uint8_t B8() const { return To8(b); }
  uint8_t A8() const { return To8(a); }

 private:
  // Clamps first, so an out-of-range channel cannot wrap around in the cast; adding 0.5 rounds to
  // nearest: 0.5 gives 127.5 + 0.5 = 128.
  static uint8_t To8(float v) { return static_cast<uint8_t>((v <= 0 ? 0 : v >= 1 ? 1 : v) * 255.f + 0.5f); }
};

}  // namespace eng
