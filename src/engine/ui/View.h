#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace eng {

struct ViewOptions {
  RenderBackend backend = RenderBackend::Window;
  // The phone screen to emulate; 0 = from Settings/Display.json, or the window's own size.
  int width = 0, height = 0;
  std::optional<SafeInsets> insets;  // unset = from the display settings
  bool readDisplaySettings = true;
  std::string title = "Homestead";
};

// The view half of the engine on one engine: renderer, fonts, input, picture and template loads,
// UI layout and drawing, hooked into the frame phases.
class View {
 public:
  // Creates the renderer and plugs into the engine's phases: Events (SDL events, pointer dispatch,
  // finished loads), RenderWorld (clear, world sprites), RenderUI (canvases), Present.
  static bool Start(Engine& engine, const ViewOptions& options, std::string* error);
  static void Stop();
  static bool Running();
  static Renderer* GetRenderer();

  // A UI root ("UIRoot") with a Canvas scaling against the design resolution, and the two cameras
  // of the game: the world camera first, the UI camera second.
  static SceneObject* CreateUIRoot(const std::string& name = "UIRoot");
  static void CreateCameras();

  // Renders the current state now and writes it as PNG (offscreen or window back-end).
  static bool SaveScreenshot(const std::string& path, std::string* error);
  // Writes a PNG after `frames` more frames of the engine (the running game, a test clock...).
  static void CaptureAfterFrames(int frames, const std::string& path);
  // False: frames are not drawn, only screenshots and captures are (long headless test runs that
  // look at the screen now and then). The view starts drawing every frame.
  static void SetDrawEveryFrame(bool draw);
  // True when no picture or template load is waiting.
  static bool LoadsIdle();
  // Waits for queued picture decodes (the frame then delivers them).
  static void WaitForDecodes();

  // The frame steps, exposed for tools that drive frames themselves.
  static void EventsStep();
  static void RenderStep();
};

}  // namespace eng
