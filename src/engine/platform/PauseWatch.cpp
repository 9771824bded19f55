#include "engine/platform/PauseWatch.h"

#include <SDL.h>

#include <utility>

namespace eng {

PauseWatch::PauseWatch(Handler handler) : handler_(std::move(handler)) {
  SDL_AddEventWatch(&PauseWatch::OnEvent, this);
}

PauseWatch::~PauseWatch() { SDL_DelEventWatch(&PauseWatch::OnEvent, this); }

int PauseWatch::OnEvent(void* self, SDL_Event* e) {
  auto* watch = static_cast<PauseWatch*>(self);
  switch (e->type) {
    case SDL_APP_WILLENTERBACKGROUND:
      watch->Report(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      watch->Report(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e->window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          watch->Report(true);
          break;
        // RESTORED also ends a maximise; it only counts after the window went away.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          watch->Report(false);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return 1;
}

void PauseWatch::Report(bool paused) {
  if (paused == paused_) return;  // a minimise is followed by a hide; one pause, one resume
  paused_ = paused;
  if (handler_) handler_(paused);
}

}  // namespace eng
