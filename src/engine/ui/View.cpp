/*
 * Runs the view on one engine: Start builds the renderer from options and display settings, then
 * hangs four hooks on the engine's frame phases. In each frame EventsStep drains SDL events,
 * delivers finished loads, lays out the UI and dispatches pointers; the later hooks draw the
 * world, draw the canvases and present. The steps share the one State behind S(), where a null
 * renderer means the view is stopped. Stop must run before the engine goes away, since it removes
 * the hooks through a raw pointer.
 */
#include "engine/ui/View.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonRead.h"
#include "engine/assets/Settings.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

// Stop clears the renderer, engine and hooks but leaves the capture fields, so a capture still
// waiting carries over to the next Start.
struct State {
  std::unique_ptr<Renderer> renderer;
  Engine* engine = nullptr;
  std::vector<Engine::HookId> hooks;
  bool notch = false;
  int captureFrames = -1;
  std::string capturePath;
  bool drawEveryFrame = true;
};

State& S() {
  static State s;
  return s;
}
// Frames are drawn unless the view was told to draw only for pictures that were asked for.
bool FrameDrawn() { return S().drawEveryFrame || S().captureFrames >= 0; }

// Each string entry names a font file, taken from the asset root unless it begins with a slash.
// The "default" entry is set both as the default file and under its own key.
void LoadFontSettings() {
  const auto& f = Settings::Get("Fonts");
  for (auto it = f.begin(); it != f.end(); ++it) {
    if (!it.value().is_string()) continue;
    std::string path = it.value().get<std::string>();
    if (!path.empty() && path.front() != '/') path = (AssetPaths::Root() / path).string();
    if (it.key() == "default") FontLibrary::Get().SetDefaultFile(path);
    FontLibrary::Get().SetFile(it.key(), path);
  }
}

// An emulated notch: a black bar with rounded lower corners over the unsafe top strip.
void DrawNotch(Renderer& r) {
  SafeInsets in = Screen::Insets();
  if (!S().notch || in.top <= 0) return;
  // On a screen 750 wide with a top inset of 100 the bar is 270 wide and 80 high, starts at x 240
  // and has corners of radius 40.
  float w = Screen::Width() * 0.36f, h = in.top * 0.8f, x = (Screen::Width() - w) * 0.5f;
  float radius = h * 0.5f;
  Affine2 id;
  r.FillRect({x + radius, 0, w - 2 * radius, h}, id, Color::Black());
  const int strips = 12;
  // Each lower corner is a quarter circle built from 12 strips that narrow downwards: with radius
  // 40, strip 6 has dy 0.5 and an inset of about 5.4. The extra half pixel of height overlaps the
  // next strip, so no seam shows.
  for (int i = 0; i < strips; ++i) {
    float y0 = h - radius + radius * i / strips, y1 = y0 + radius / strips + 0.5f;
    float dy = (y0 - (h - radius)) / radius;
    float inset = radius * (1 - std::sqrt(std::max(0.f, 1 - dy * dy)));
    r.FillRect({x + inset, y0, radius - inset, y1 - y0}, id, Color::Black());
    r.FillRect({x + w - radius, y0, radius - inset, y1 - y0}, id, Color::Black());
  }
  r.FillRect({x, 0, radius, h - radius}, id, Color::Black());
  r.FillRect({x + w - radius, 0, radius, h - radius}, id, Color::Black());
}

void DrawWorld(Renderer& r) {
  if (!r.Draws()) return;
  Camera* world = Camera::World();
  // Cleared before the camera check, so without a world camera the frame is dark grey, not left
  // over from the last one.
  r.Clear(world ? world->background : Color{0.1f, 0.1f, 0.12f, 1});
  if (!world) return;
  Affine2 m = world->WorldToScreenMatrix();
  for (SpriteRenderer* s : SpriteRenderer::Sorted()) s->Draw(r, m);
}

}  // namespace

bool View::Start(Engine& engine, const ViewOptions& o, std::string* error) {
  Stop();
  // One branch is a temporary, so the conditional makes a new object, which the reference keeps
  // alive until Start returns.
  const auto& display = o.readDisplaySettings ? Settings::Get("Display") : nlohmann::json::object();
  Point2 screen = json_read::Vec2(display, "screen", {0, 0});
  int w = o.width > 0 ? o.width : static_cast<int>(screen.x);
  int h = o.height > 0 ? o.height : static_cast<int>(screen.y);
  SafeInsets insets;
  if (o.insets) {
    insets = *o.insets;
  } else if (auto sa = display.find("safeArea"); sa != display.end() && sa->is_array() && sa->size() == 4) {
    insets = {(*sa)[0].get<int>(), (*sa)[1].get<int>(), (*sa)[2].get<int>(), (*sa)[3].get<int>()};
  }
  // Needs the final insets: without a "notch" setting, the bar is on just when the top inset is
  // positive.
  S().notch = json_read::Bool(display, "notch", insets.top > 0);
  RendererOptions ro;
  ro.backend = o.backend;
  ro.title = o.title;
  if (o.backend == RenderBackend::Window) {
    ro.width = w;  // 0 = the window's size
    ro.height = h;
    Point2 win = json_read::Vec2(display, "window", {0, 0});
    ro.windowWidth = static_cast<int>(win.x);
    ro.windowHeight = static_cast<int>(win.y);
  } else {
    // Each side falls back by itself, so a width of 1080 with no height gives 1080 x 1624.
    ro.width = w > 0 ? w : 750;
    ro.height = h > 0 ? h : 1624;
  }
  if (!TTF_WasInit()) TTF_Init();
  S().renderer = Renderer::Create(ro, error);
  if (!S().renderer) return false;
  Screen::Set(S().renderer->Width(), S().renderer->Height(), insets);
  TextureCache::Get().SetRenderer(S().renderer.get());
  LoadFontSettings();
  RegisterUIComponents();
  if (S().renderer->Window()) {
    // Without an emulated size the screen is the drawable, which has more pixels than the window
    // has points on a high-density display.
    Input::Get().windowToScreen = [](float x, float y) {
      Renderer* r = S().renderer.get();
      if (!r || r->FixedSize()) return Point2{x, y};
      int ww = 0, wh = 0;
      SDL_GetWindowSize(r->Window(), &ww, &wh);
      if (ww <= 0 || wh <= 0) return Point2{x, y};
      // On a window 375 points wide with a 750 pixel drawable, x 100 becomes 200.
      return Point2{x * r->Width() / ww, y * r->Height() / wh};
    };
    Input::Get().touchToScreen = [](float nx, float ny) {
      // Fingers arrive normalised over the window; map through the letterbox like the mouse.
      Renderer* rr = S().renderer.get();
      if (!rr->FixedSize()) return Point2{nx * rr->Width(), ny * rr->Height()};
      SDL_Renderer* r = rr->Sdl();
      int ww = 0, wh = 0;
      SDL_GetWindowSize(S().renderer->Window(), &ww, &wh);
      float lx = 0, ly = 0;
      SDL_RenderWindowToLogical(r, static_cast<int>(nx * ww), static_cast<int>(ny * wh), &lx, &ly);
      return Point2{lx, ly};
    };
  }
  S().engine = &engine;
  // Start puts this back to true, so SetDrawEveryFrame(false) has to come after it.
  S().drawEveryFrame = true;
  S().hooks.push_back(engine.AddPhaseHook(Phase::Events, [] { EventsStep(); }));
  S().hooks.push_back(engine.AddPhaseHook(Phase::RenderWorld, [] {
    if (FrameDrawn()) DrawWorld(*S().renderer);
  }));
  S().hooks.push_back(engine.AddPhaseHook(Phase::RenderUI, [] {
    if (FrameDrawn())
      RenderStep();
    else if (S().renderer->Draws())
      UISystem::Layout();  // taps and positions read the layout a drawn frame would have made
  }));
  S().hooks.push_back(engine.AddPhaseHook(Phase::Present, [] {
    if (!FrameDrawn()) return;
    DrawNotch(*S().renderer);
    S().renderer->Present();
    // The old value is tested, then lowered: 2 lets two frames pass and writes the third, and the
    // counter ends at -1, which turns the capture off.
    if (S().captureFrames >= 0 && S().captureFrames-- == 0) {
      std::string err;
      if (!S().renderer->SavePng(S().capturePath, &err))
        Log::Error(err);
      else
        Log::Message("screenshot written to " + S().capturePath);
    }
  }));
  return true;
}

// Can be called when nothing runs, as Start does first. The input mappings and the texture cache
// let go of the renderer before it is destroyed.
void View::Stop() {
  Input::Get().windowToScreen = nullptr;
  Input::Get().touchToScreen = nullptr;
  if (S().engine) {
    for (auto id : S().hooks) S().engine->RemovePhaseHook(id);
  }
  S().hooks.clear();
  S().engine = nullptr;
  TextureCache::Get().SetRenderer(nullptr);
  S().renderer.reset();
}

bool View::Running() { return S().renderer != nullptr; }
Renderer* View::GetRenderer() { return S().renderer.get(); }

void View::EventsStep() {
  Input& in = Input::Get();
  if (S().renderer && S().renderer->Window()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        if (S().engine) S().engine->Quit(0);
      } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The size is refreshed first, because Screen::Set reads it from the renderer; the insets
        // stay as they were.
        S().renderer->RefreshSize();
        Screen::Set(S().renderer->Width(), S().renderer->Height(), Screen::Insets());
      } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        S().renderer->Invalidate();  // an unchanged frame is shown again over what covered it
      } else {
        in.HandleEvent(e);
      }
    }
  }
  in.BeginFrame();
  ScrollRect::frameTime = static_cast<float>(Time::unscaledDeltaTime());
  // Loads asked for in earlier frames arrive before this frame's input, so a load started by a tap
  // always completes on a later frame.
  TextureCache::Get().Poll();
  AssetLoader::Poll();
  // Layout before hit tests, so taps meet this frame's rects.
  UISystem::Layout();
  EventSystem::Get().Process(in.Pointers());
}

void View::RenderStep() {
  // Logic-only runs skip drawing; the layout of this frame was made for input already.
  if (!S().renderer || !S().renderer->Draws()) return;
  Renderer& r = *S().renderer;
  // Laid out again, since game code run after EventsStep may have moved things.
  UISystem::Layout();
  UIDrawContext ctx;
  ctx.renderer = &r;
  // UI space has its origin at the screen centre with y upwards: on 750 x 1624, (0, 0) maps to
  // (375, 812) and (100, 100) to (475, 712).
  ctx.uiToScreen = {1, 0, 0, -1, Screen::Width() * 0.5f, Screen::Height() * 0.5f};
  for (Canvas* c : Canvas::All()) {
    if (!c->Enabled() || !c->Owner()->ActiveInHierarchy() || c->Owner()->Parent()) continue;
    ctx.canvasScale = c->ScaleFactor();
    UISystem::DrawCanvas(c, ctx);
  }
}

SceneObject* View::CreateUIRoot(const std::string& name) {
  SceneObject* root = SceneObject::Create(name);
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  root->SetSurviveSceneChange(true);
  return root;
}

void View::CreateCameras() {
  SceneObject* world = SceneObject::Create("Main Camera");
  world->AddComponent<Camera>()->kind = CameraKind::World;
  world->SetSurviveSceneChange(true);
  SceneObject* ui = SceneObject::Create("UICamera");
  ui->AddComponent<Camera>()->kind = CameraKind::UI;
  ui->SetSurviveSceneChange(true);
}

// Draws outside the frame phases, whatever SetDrawEveryFrame says. It polls neither events nor
// loads, so pictures still loading are not waited for.
bool View::SaveScreenshot(const std::string& path, std::string* error) {
  if (!S().renderer) {
    if (error) *error = "the view is not running";
    return false;
  }
  Renderer& r = *S().renderer;
  DrawWorld(r);
  RenderStep();
  DrawNotch(r);
  r.Present();
  return r.SavePng(path, error);
}

void View::SetDrawEveryFrame(bool draw) { S().drawEveryFrame = draw; }

void View::CaptureAfterFrames(int frames, const std::string& path) {
  // A negative count becomes 0, as below zero means no capture; a new call replaces one still
  // waiting.
  S().captureFrames = frames < 0 ? 0 : frames;
  S().capturePath = path;
}

bool View::LoadsIdle() { return TextureCache::Get().Idle() && AssetLoader::Idle(); }
void View::WaitForDecodes() { TextureCache::Get().Flush(); }

}  // namespace eng
