#pragma once
#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIGraphic.h"

namespace eng {

class Canvas;
class PointerHandler;

// Lays out, draws and hit-tests every UI tree (objects with a Canvas), and draws the world through
// the world camera first.
class UISystem {
 public:
  // Places every rect of every active canvas for the current screen.
  static void Layout();
  static void LayoutCanvas(Canvas* canvas);
  static void DrawCanvas(Canvas* canvas, UIDrawContext& ctx);
  // The top-most UI object hit at a screen point (raycast targets, hit filters, masks), or null.
  static SceneObject* Raycast(Point2 screen);
  // Screen point -> UI space.
  static Point2 ScreenToUI(Point2 screen);
};

// Turns pointer events into presses, clicks and drags on UI handlers, and taps on world triggers
// when no UI caught the pointer.
class EventSystem {
 public:
  static EventSystem& Get();
  void Process(const std::vector<PointerEvent>& events);
  // Pixels a pointer may move before a press turns into a drag.
  float dragThreshold = 12;

  // Something drawn over the game (an advert) can take pointer events before the UI and the world
  // see them: an interceptor returning true swallows the event.
  using Interceptor = std::function<bool(const PointerEvent&)>;
  int AddInterceptor(Interceptor fn);
  void RemoveInterceptor(int id);

 private:
  struct Press {
    bool active = false;
    int id = 0;
    Ref<Component> pressed;  // handler of the press (button...)
    Ref<Component> dragger;  // handler that takes a drag (scroll view...)
    bool dragging = false;
  };
  Press press_;
  std::vector<std::pair<int, Interceptor>> interceptors_;
  int nextInterceptor_ = 0;
  void Down(const PointerEvent& e);
  void Move(const PointerEvent& e);
  void Up(const PointerEvent& e);
};

}  // namespace eng
