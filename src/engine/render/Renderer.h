#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Affine2.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace eng {

enum class RenderBackend {
  Window,     // a desktop window (hardware renderer where there is one)
  Offscreen,  // a software surface; screenshots without a display
  None,       // logic only: nothing is drawn, sizes are still known
};

struct RendererOptions {
  RenderBackend backend = RenderBackend::Offscreen;
  // Drawing size in screen pixels. For a window this is the emulated phone screen; 0 = the window's
  // own drawable size.
  int width = 750;
  int height = 1624;
  std::string title = "Homestead";
  int windowWidth = 0, windowHeight = 0;  // 0 = fit the desktop
};

struct LocalRect;

// Screen space everywhere in the engine: pixels, origin top-left, y down.
class Renderer {
 public:
  static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  RenderBackend Backend() const { return backend_; }
  bool Draws() const { return sdl_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  SDL_Renderer* Sdl() const { return sdl_; }
  SDL_Window* Window() const { return window_; }
  // True when an emulated screen size is letterboxed into the window (SDL then maps the mouse).
  bool FixedSize() const { return fixedSize_; }

  // Re-reads the drawable size after a window resize (no-op when a fixed size is emulated).
  void RefreshSize();
  // Changes the emulated screen size; false for an offscreen surface (fixed at creation).
  bool Resize(int width, int height);

  void Clear(Color c);
  // Draws `src` (texture pixels; null = whole) onto the screen-space quad tl, tr, br, bl.
  void DrawQuad(const Texture* tex, const SDL_FRect* src, const Point2 quad[4], Color tint);
  // Draws the local rectangle `rect` (x, y, w, h; y down) mapped through `toScreen`.
  void DrawRect(const Texture* tex, const SDL_FRect* src, const SDL_FRect& rect, const Affine2& toScreen, Color tint);
  void FillRect(const SDL_FRect& rect, const Affine2& toScreen, Color c);
  // Screen-space rectangles filled in one call (edges rounded like DrawQuad's).
  void FillRects(const SDL_FRect* rects, int count, Color c);
  // Triangles in screen space; tex may be null for flat colour.
  void DrawGeometry(const Texture* tex, const SDL_Vertex* verts, int count, const int* indices, int indexCount);

  // Clip rectangles nest: each push intersects with the current one.
  void PushClip(const SDL_Rect& screenRect);
  void PopClip();

  // Paints what changed since the last painted frame and shows it; a frame that changed nothing
  // leaves the screen as it is.
  void Present();
  // The next Present shows the frame even when it did not change (the window was uncovered).
  void Invalidate() { showPending_ = true; }
  // The next Present paints the whole screen again.
  void RepaintAll() {
    painted_.Begin(0, 0);
    showPending_ = true;
  }
  // Screen area painted by the last Present, in pixels (0 when the frame changed nothing).
  long PaintedPixels() const { return paintedPixels_; }

  // The current frame as a new ARGB surface (caller frees); null with the "none" back-end.
  SDL_Surface* Snapshot();
  bool SavePng(const std::string& path, std::string* error);

  // Main thread only: textures belong to the renderer.
  TexturePtr CreateTexture(SDL_Surface* surface, std::string address);

  int DrawCalls() const { return drawCalls_; }
  // A software renderer scales with a slow per-pixel filter, so scaled copies are made once and
  // reused while they keep being drawn.
  bool Software() const { return software_; }

 private:
  Renderer() = default;

  RenderBackend backend_ = RenderBackend::None;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  bool fixedSize_ = true;
  int width_ = 0, height_ = 0;
  std::vector<SDL_Rect> clips_;
  bool software_ = false;
  struct Scaled {
    TexturePtr texture;
    uint64_t lastFrame = 0;
  };
  std::map<std::tuple<uint64_t, int, int, int, int, int, int>, Scaled> scaled_;
  // Every texture handed out, so that those still held when the renderer goes let go of their handles.
  std::vector<std::weak_ptr<Texture>> made_;
  TexturePtr Made(TexturePtr tex);
  uint64_t frameNumber_ = 0;
  const Texture* ScaledCopy(const Texture& tex, const SDL_FRect* src, int w, int h, SDL_Rect* srcOut);
  const SDL_Rect* CurrentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }
  void Paint();
  TexturePtr CreateSharedTexture(SDL_Surface* surface, const std::string& address);
  enum class SharedPixels { Unknown, Yes, No } sharedPixels_ = SharedPixels::Unknown;
  void Execute(const DrawList& list, const DrawCommand& c, const SDL_Rect& area);
  bool MakeTarget();
  int drawCalls_ = 0;
  // Frames are recorded, then painted where they differ from the frame already on the target.
  DrawList frame_, painted_;
  // A window draws into this picture of the screen, which keeps its pixels between frames; an
  // offscreen surface keeps its own.
  SDL_Texture* target_ = nullptr;
  bool showPending_ = true;
  long paintedPixels_ = 0;
};

// A progress ring: the part of `rect` (local, y up) swept from `startDegrees` (0 = 3 o'clock,
// anticlockwise) through amount x 360 degrees, drawn through `toScreen`.
void DrawRadialFill(Renderer& r, const Texture* tex, const LocalRect& rect, const Affine2& toScreen, Color tint,
                    float amount, float startDegrees, bool clockwise);

}  // namespace eng
