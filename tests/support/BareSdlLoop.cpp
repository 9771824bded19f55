/*
 * Draws one picture scaled over a whole in-memory surface with SDL's software renderer, no window
 * involved; the constructor builds surface, renderer and texture in that order, and the destructor
 * releases them in reverse.
 */
#include "support/BareSdlLoop.h"

#include <SDL.h>
#include <SDL_image.h>

#include "BuildPaths.h"

namespace hstest {

BareSdlLoop::BareSdlLoop(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  SDL_Surface* pic = IMG_Load(HS_SOURCE_DIR "/assets/UI/splash_bg.png");
  texture_ = SDL_CreateTextureFromSurface(renderer_, pic);
  SDL_FreeSurface(pic);
}

BareSdlLoop::~BareSdlLoop() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void BareSdlLoop::Frame() {
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  // SDL may queue render commands, so the flush makes the drawing happen inside this call.
  SDL_RenderFlush(renderer_);
}

}  // namespace hstest
