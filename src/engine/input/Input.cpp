/*
 * Turns SDL mouse, wheel, touch and key events into input that stays fixed for one frame.
 * HandleEvent converts coordinates and calls the pointer and key methods, which append to pending
 * lists; BeginFrame then makes those lists current, so the getters see an event only after the
 * next BeginFrame. The held keys are the exception and change at once. Press and last positions
 * are kept per pointer slot, so a Move or Up can carry its press point and delta.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

Input& Input::Get() {
  static Input input;
  return input;
}

void Input::BeginFrame() {
  // Swapping before clearing discards whatever was not taken last frame and lets the two buffers
  // be reused.
  events_.swap(pendingEvents_);
  pendingEvents_.clear();
  keysUp_.swap(pendingUp_);
  pendingUp_.clear();
  keysDown_.swap(pendingDown_);
  pendingDown_.clear();
}

std::vector<PointerEvent> Input::TakePointerEvents() {
  std::vector<PointerEvent> out;
  out.swap(events_);
  return out;
}

void Input::PointerDown(Point2 p, int id) {
  // Ids outside 0..15 share the end slots: id 20 uses slot 15, though its event still carries 20.
  int slot = std::clamp(id, 0, 15);
  press_[slot] = last_[slot] = p;
  pendingEvents_.push_back({PointerPhase::Down, id, p, p, {0, 0}});
}

void Input::PointerMove(Point2 p, int id) {
  int slot = std::clamp(id, 0, 15);
  // Must be computed before last_ is overwritten: from (10, 10) to (14, 9) gives (4, -1).
  Point2 d{p.x - last_[slot].x, p.y - last_[slot].y};
  last_[slot] = p;
  pendingEvents_.push_back({PointerPhase::Move, id, p, press_[slot], d});
}

void Input::PointerUp(Point2 p, int id) {
  int slot = std::clamp(id, 0, 15);
  Point2 d{p.x - last_[slot].x, p.y - last_[slot].y};
  last_[slot] = p;
  pendingEvents_.push_back({PointerPhase::Up, id, p, press_[slot], d});
}

void Input::Scroll(Point2 at, Point2 steps) {
  PointerEvent e;
  e.phase = PointerPhase::Scroll;
  e.position = e.pressPosition = at;
  e.delta = steps;
  pendingEvents_.push_back(e);
}

void Input::KeyUp(SDL_Keycode k) {
  pendingUp_.push_back(k);
  held_.erase(std::remove(held_.begin(), held_.end(), k), held_.end());
}

void Input::KeyDown(SDL_Keycode k) {
  // A second down without an up adds no second held entry, but still counts as a down for the
  // frame.
  if (!GetKey(k)) held_.push_back(k);
  pendingDown_.push_back(k);
}

bool Input::GetKeyUp(SDL_Keycode k) const { return std::find(keysUp_.begin(), keysUp_.end(), k) != keysUp_.end(); }
bool Input::GetKeyDown(SDL_Keycode k) const {
  return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}
bool Input::GetKey(SDL_Keycode k) const { return std::find(held_.begin(), held_.end(), k) != held_.end(); }

bool Input::HandleEvent(const SDL_Event& e) {
  auto win = [&](float x, float y) { return windowToScreen ? windowToScreen(x, y) : Point2{x, y}; };
  auto touch = [&](float x, float y) { return touchToScreen ? touchToScreen(x, y) : Point2{x, y}; };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches; the finger cases already handle those, so
      // taking both would double each tap.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      PointerDown(win(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Updated even with no button held, because a wheel event is placed at this position.
      hover_ = win(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      if (!(e.motion.state & SDL_BUTTON_LMASK)) return true;
      PointerMove(win(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      PointerUp(win(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0);
      return true;
    case SDL_MOUSEWHEEL:
      Scroll(hover_, {e.wheel.preciseX, e.wheel.preciseY});
      return true;
    case SDL_FINGERDOWN:
      // Id 0 belongs to the mouse, so fingers start at 1: fingerId 17 gives 1 + 17 % 15 = 3.
      PointerDown(touch(e.tfinger.x, e.tfinger.y), 1 + static_cast<int>(e.tfinger.fingerId % 15));
      return true;
    case SDL_FINGERMOTION:
      PointerMove(touch(e.tfinger.x, e.tfinger.y), 1 + static_cast<int>(e.tfinger.fingerId % 15));
      return true;
    case SDL_FINGERUP:
      PointerUp(touch(e.tfinger.x, e.tfinger.y), 1 + static_cast<int>(e.tfinger.fingerId % 15));
      return true;
    case SDL_KEYDOWN:
      if (!e.key.repeat) KeyDown(e.key.keysym.sym);
      return true;
    case SDL_KEYUP:
      KeyUp(e.key.keysym.sym);
      return true;
    default:
      return false;
  }
}

}  // namespace eng
