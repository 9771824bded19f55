#pragma once
// Turns the system's background and window notices into the game's pause and resume. A resume
// is only reported after a pause: restoring a maximised window or regaining focus while visible
// is no return from the background.
#include <functional>

union SDL_Event;

namespace eng {

class PauseWatch {
 public:
  using Handler = std::function<void(bool paused)>;

  // Installs an SDL event watch that calls the handler on the thread that pushed the event.
  explicit PauseWatch(Handler handler);
  ~PauseWatch();
  PauseWatch(const PauseWatch&) = delete;
  PauseWatch& operator=(const PauseWatch&) = delete;

 private:
  static int OnEvent(void* self, SDL_Event* e);
  void Report(bool paused);

  Handler handler_;
  bool paused_ = false;
};

}  // namespace eng
