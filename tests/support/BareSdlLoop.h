#pragma once
// The floor that drawing benchmarks are measured against: one SDL software renderer copying a
// full-screen picture each frame, at the phone's size.
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace hstest {

class BareSdlLoop {
 public:
  BareSdlLoop(int width = 750, int height = 1624);
  ~BareSdlLoop();
  BareSdlLoop(const BareSdlLoop&) = delete;
  BareSdlLoop& operator=(const BareSdlLoop&) = delete;
  void Frame();

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
};

}  // namespace hstest
