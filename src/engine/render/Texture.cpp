#include "engine/render/Texture.h"

#include <SDL.h>

namespace eng {

namespace {
uint64_t NextId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

Texture::Texture(SDL_Texture* handle, int width, int height, std::string address)
    : handle_(handle), id_(NextId()), width_(width), height_(height), address_(std::move(address)) {}

Texture::~Texture() { Release(); }

void Texture::Release() {
  if (pixels_) SDL_FreeSurface(pixels_);  // may be a view of the texture's memory: goes first
  if (handle_) SDL_DestroyTexture(handle_);
  pixels_ = nullptr;
  handle_ = nullptr;
}

}  // namespace eng
