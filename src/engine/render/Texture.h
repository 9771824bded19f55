#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Texture;
struct SDL_Surface;

namespace eng {

// A picture ready to draw. With the "none" back-end there is no GPU/software handle, but the size
// is still known so layout (native size, 9-slice) behaves the same as on screen.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(SDL_Texture* handle, int width, int height, std::string address);
  // The pixels for software back-ends to pre-scale from: a copy, or a view of the texture's own
  // memory; freed with the texture.
  void KeepPixels(SDL_Surface* pixels) { pixels_ = pixels; }
  SDL_Surface* Pixels() const { return pixels_; }
  uint64_t Id() const { return id_; }
  ~Texture();
  // Frees the handle and the pixels now. The renderer calls it for the textures still alive when it
  // goes: destroying it frees their handles, and a later free of one would touch freed memory.
  void Release();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* Handle() const { return handle_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Address() const { return address_; }

 private:
  SDL_Texture* handle_;
  SDL_Surface* pixels_ = nullptr;
  uint64_t id_;
  int width_, height_;
  std::string address_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
