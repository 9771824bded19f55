#pragma once
#include <memory>
#include <string>

struct SDL_Texture;

namespace eng {

// A picture ready to draw. With the "none" back-end there is no GPU/software handle, but the size
// is still known so layout (native size, 9-slice) behaves the same as on screen.
class Texture {
 public:
  Texture(SDL_Texture* handle, int width, int height, std::string address);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* Handle() const { return handle_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Address() const { return address_; }

 private:
  SDL_Texture* handle_;
  int width_, height_;
  std::string address_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
