#pragma once
#include <SDL_events.h>

#include <functional>
#include <vector>

#include "engine/core/Affine2.h"

namespace eng {

enum class PointerPhase { Down, Move, Up, Scroll };

// A mouse button or a finger, in screen pixels (origin top-left, y down).
struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int id = 0;  // 0 = mouse, otherwise a finger
  Point2 position;
  Point2 pressPosition;
  Point2 delta;  // movement since the last event; for Scroll, wheel steps (y > 0 = away from the user)
  bool dragging = false;
};

// Platform input of one frame: pointers and keys. Fed from SDL events (or by tests), read by the
// event system and by game code ("was D released this frame").
class Input {
 public:
  static Input& Get();

  // Translates an SDL event; returns true when it was an input event.
  bool HandleEvent(const SDL_Event& e);
  // Frame boundary: what arrived since the last frame becomes this frame's input.
  void BeginFrame();

  // Test and tool hooks.
  void PointerDown(Point2 p, int id = 0);
  void PointerMove(Point2 p, int id = 0);
  void PointerUp(Point2 p, int id = 0);
  void Scroll(Point2 at, Point2 steps);
  void KeyUp(SDL_Keycode key);
  void KeyDown(SDL_Keycode key);

  bool GetKeyUp(SDL_Keycode key) const;
  bool GetKeyDown(SDL_Keycode key) const;
  bool GetKey(SDL_Keycode key) const;
  const std::vector<PointerEvent>& Pointers() const { return events_; }
  // Takes this frame's pointer events (the event system consumes them).
  std::vector<PointerEvent> TakePointerEvents();

  // Maps window coordinates to screen pixels when the window letterboxes an emulated screen.
  std::function<Point2(float wx, float wy)> windowToScreen;
  // Touch events come normalised 0..1 over the window.
  std::function<Point2(float nx, float ny)> touchToScreen;

 private:
  std::vector<PointerEvent> events_, pendingEvents_;
  std::vector<SDL_Keycode> keysUp_, keysDown_, pendingUp_, pendingDown_, held_;
  Point2 press_[16];
  Point2 last_[16];
  Point2 hover_;  // the mouse, for wheel scrolling
};

}  // namespace eng
