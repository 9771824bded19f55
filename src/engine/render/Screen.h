#pragma once
#include <SDL_rect.h>

namespace eng {

// Insets of the screen that a notch or a rounded corner hides, in screen pixels.
struct SafeInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SafeInsets&) const = default;
};

// The phone screen the game sees: its size in pixels and its safe area. On the desktop it is either
// the window's drawable size or an emulated phone from the display settings.
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static SafeInsets Insets() { return insets_; }
  // The safe area as a rectangle in screen space (origin top-left, y down).
  static SDL_FRect SafeArea();
  static void Set(int width, int height, SafeInsets insets = {});

 private:
  static inline int width_ = 750;
  static inline int height_ = 1624;
  static inline SafeInsets insets_{};
};

}  // namespace eng
