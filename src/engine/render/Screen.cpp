/*
 * Keeps one shared screen size, at least 1 by 1, and derives the safe area from it on demand, with
 * oversized insets giving zero extent.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace eng {

SDL_FRect Screen::SafeArea() {
  float w = static_cast<float>(std::max(0, width_ - insets_.left - insets_.right));
  float h = static_cast<float>(std::max(0, height_ - insets_.top - insets_.bottom));
  return {static_cast<float>(insets_.left), static_cast<float>(insets_.top), w, h};
}

void Screen::Set(int width, int height, SafeInsets insets) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  insets_ = insets;
}

}  // namespace eng
