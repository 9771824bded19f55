/*
 * Records a frame's drawing calls, paints the screen areas that differ from the frame before, and
 * shows the result. Clear starts a frame and the draw methods append to frame_ under the current
 * clip. Present and Snapshot call Paint, which replays the calls over the damaged rectangles and
 * swaps the lists, so painted_ describes the picture that now exists. With a window that picture
 * is kept in target_ where possible. Textures made here depend on the SDL renderer, so the
 * destructor releases them first.
 */
#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/ViewMath.h"

namespace eng {

namespace {

SDL_Color ToSdl(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

// A window that fits the desktop with the phone's aspect, leaving room for the title bar.
void FitWindow(int emuW, int emuH, int* w, int* h) {
  // These values stay in use when neither query for the display's bounds succeeds.
  SDL_Rect usable{0, 0, 1280, 800};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  float aspect = static_cast<float>(emuW) / static_cast<float>(emuH);
  // With 1280 x 800 usable, a 750 x 1624 screen gets a window 736 high and 339 wide.
  int height = std::min(static_cast<int>(usable.h * 0.92f), emuH);
  int width = static_cast<int>(height * aspect);
  // When the width is what runs out, it is fixed first and the height follows from it, so the
  // aspect is kept.
  if (width > usable.w * 0.92f) {
    width = static_cast<int>(usable.w * 0.92f);
    height = static_cast<int>(width / aspect);
  }
  *w = std::max(width, 200);
  *h = std::max(height, 300);
}

}  // namespace

// Returns null and fills *error when an SDL step fails. The partly built renderer is then
// destroyed, which frees what was made up to that point.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& o, std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->backend_ = o.backend;
  r->width_ = o.width > 0 ? o.width : 750;
  r->height_ = o.height > 0 ? o.height : 1624;
  // Selects linear filtering. SDL reads the hint when a texture is created, so it is set before
  // there are any.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  switch (o.backend) {
    case RenderBackend::None:
      // This mode has no SDL renderer: the draw methods see a null sdl_ and return, and textures
      // are made with a size but no handle.
      return r;
    case RenderBackend::Offscreen: {
      r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, r->width_, r->height_, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!r->surface_) return fail("offscreen surface");
      r->sdl_ = SDL_CreateSoftwareRenderer(r->surface_);
      if (!r->sdl_) return fail("software renderer");
      r->software_ = true;
      break;
    }
    case RenderBackend::Window: {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video");
      int emuW = o.width > 0 ? o.width : 750, emuH = o.height > 0 ? o.height : 1624;
      int ww = o.windowWidth, wh = o.windowHeight;
      if (ww <= 0 || wh <= 0) FitWindow(emuW, emuH, &ww, &wh);
      r->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!r->window_) return fail("window");
      r->sdl_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!r->sdl_) r->sdl_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
      if (!r->sdl_) return fail("renderer");
      SDL_RendererInfo info;
      // Asks SDL which kind it really made, because software_ decides whether DrawQuad pre-scales
      // pictures and CreateTexture keeps their pixels.
      r->software_ = SDL_GetRendererInfo(r->sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
      // Only when both dimensions are given is the screen size fixed; otherwise it follows the
      // window's output size.
      r->fixedSize_ = o.width > 0 && o.height > 0;
      if (r->fixedSize_) {
        // Letterboxes the emulated phone screen into the window; SDL maps pointer events back.
        SDL_RenderSetLogicalSize(r->sdl_, r->width_, r->height_);
      } else {
        r->RefreshSize();
      }
      // RefreshSize makes a target only when the size differs from the initial one, so this call
      // covers the case where it does not.
      r->MakeTarget();
      break;
    }
  }
  SDL_SetRenderDrawBlendMode(r->sdl_, SDL_BLENDMODE_BLEND);
  r->frame_.Begin(r->width_, r->height_);
  return r;
}

// SDL_DestroyRenderer also frees the renderer's textures, so everything that holds a handle lets
// go before it runs. The surface and the window the renderer draws on are destroyed after it.
Renderer::~Renderer() {
  // The scaled copies are this renderer's textures: they go before it, not after it as members would.
  frame_.Begin(0, 0);
  painted_.Begin(0, 0);
  scaled_.clear();
  // Pictures held past the renderer (by widgets torn down later) would free handles it already freed.
  for (auto& weak : made_)
    if (TexturePtr tex = weak.lock()) tex->Release();
  if (target_) SDL_DestroyTexture(target_);
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

// Follows the window's output size, in pixels, unless the size is fixed. Even an unchanged size
// asks for the picture to be shown again, as Present would otherwise skip a frame without damage.
void Renderer::RefreshSize() {
  if (!window_ || fixedSize_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  if (w > 0 && h > 0 && (w != width_ || h != height_)) {
    width_ = w, height_ = h;
    MakeTarget();
  }
  showPending_ = true;
}

// Replaces the kept picture with one of the current size. Calls recorded so far are discarded, and
// emptying painted_ makes the next Paint cover the whole screen, since the new texture holds
// nothing yet.
bool Renderer::MakeTarget() {
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  frame_.Begin(width_, height_);
  painted_.Begin(0, 0);
  showPending_ = true;
  if (!window_) return true;
  target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  // Without one every frame is painted whole onto the window.
  if (!target_) return false;
  // The target is copied to the window as it is, so its alpha must not mix with what lies beneath.
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  return true;
}

// Returns whether the requested size is accepted. A window keeps this logical size from then on
// and RefreshSize stops following its real one; without any back-end only the numbers change.
bool Renderer::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width == width_ && height == height_) return true;
  // A software renderer is bound to its surface and owns every texture made from it, so an offscreen
  // screen keeps the size it was created with.
  if (backend_ == RenderBackend::Offscreen) return false;
  width_ = width;
  height_ = height;
  if (window_) {
    fixedSize_ = true;
    SDL_RenderSetLogicalSize(sdl_, width, height);
    MakeTarget();
  }
  return true;
}

// Starts a frame. Clips left on the stack and calls not yet painted are thrown away, so this has
// to come before the frame's first draw.
void Renderer::Clear(Color c) {
  drawCalls_ = 0;
  // Scaled copies not drawn for a couple of seconds are dropped.
  if (++frameNumber_ % 120 == 0) {
    // The sweep runs on every 120th frame: a copy last drawn in frame 1 survives the sweep at 120,
    // being 119 frames old, and goes at 240.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
      it = frameNumber_ - it->second.lastFrame > 120 ? scaled_.erase(it) : std::next(it);
    }
  }
  if (!sdl_) return;
  clips_.clear();
  frame_.Begin(width_, height_);
  frame_.AddClear(ToSdl(c));
}

// Takes screen corners in the order top-left, top-right, bottom-right, bottom-left. Upright quads
// become fills or copies on whole pixels; rotated, skewed or mirrored ones become two triangles.
void Renderer::DrawQuad(const Texture* tex, const SDL_FRect* src, const Point2 q[4], Color tint) {
  if (!sdl_ || tint.a <= 0) return;
  SDL_Texture* handle = tex ? tex->Handle() : nullptr;
  if (tex && !handle) return;
  ++drawCalls_;
  // The exact comparisons suffice because a quad that fails them is still drawn, only through the
  // geometry path. The last two conditions send mirrored quads there, since a plain copy cannot
  // flip.
  bool aligned = q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x && q[1].x > q[0].x &&
                 q[3].y > q[0].y;
  if (aligned) {
    // Whole pixels, edges rounded the same way, so 9-slice pieces and neighbours meet without seams.
    float x0 = std::round(q[0].x), y0 = std::round(q[0].y), x1 = std::round(q[1].x), y1 = std::round(q[3].y);
    // Both edges can round to the same pixel, as 10.1 and 10.4 do; nothing is recorded then.
    if (x1 <= x0 || y1 <= y0) return;
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!handle) {
      frame_.AddFill(&dst, 1, ToSdl(tint), CurrentClip());
      return;
    }
    int sw = src ? static_cast<int>(src->w) : tex->Width(), sh = src ? static_cast<int>(src->h) : tex->Height();
    // The software renderer draws a ready-made copy of the right size instead of scaling on every
    // paint. If no copy can be made, the code below lets SDL scale the texture.
    if (software_ && tex->Pixels() && (sw != static_cast<int>(dst.w) || sh != static_cast<int>(dst.h))) {
      SDL_Rect s{};
      if (const Texture* scaled = ScaledCopy(*tex, src, static_cast<int>(dst.w), static_cast<int>(dst.h), &s)) {
        frame_.AddCopy(*scaled, scaled->Handle(), &s, dst, ToSdl(tint), CurrentClip());
        return;
      }
    }
    if (src) {
      SDL_Rect s{static_cast<int>(src->x), static_cast<int>(src->y), static_cast<int>(src->w),
                 static_cast<int>(src->h)};
      frame_.AddCopy(*tex, handle, &s, dst, ToSdl(tint), CurrentClip());
    } else {
      frame_.AddCopy(*tex, handle, nullptr, dst, ToSdl(tint), CurrentClip());
    }
    return;
  }
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (tex && src) {
    // Geometry takes texture coordinates as fractions: a source from x = 32 to 64 in a picture 128
    // wide gives u from 0.25 to 0.5.
    u0 = src->x / tex->Width();
    v0 = src->y / tex->Height();
    u1 = (src->x + src->w) / tex->Width();
    v1 = (src->y + src->h) / tex->Height();
  }
  SDL_Color col = ToSdl(tint);
  SDL_Vertex v[4] = {{{q[0].x, q[0].y}, col, {u0, v0}},
                     {{q[1].x, q[1].y}, col, {u1, v0}},
                     {{q[2].x, q[2].y}, col, {u1, v1}},
                     {{q[3].x, q[3].y}, col, {u0, v1}}};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  frame_.AddGeometry(tex, v, 4, idx, 6, CurrentClip());
}

// Maps the four corners in DrawQuad's order. A matrix that flips y puts the fourth corner above
// the first, so such a rect takes the geometry path.
void Renderer::DrawRect(const Texture* tex, const SDL_FRect* src, const SDL_FRect& r, const Affine2& m, Color tint) {
  Point2 q[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                 m.Apply({r.x, r.y + r.h})};
  DrawQuad(tex, src, q, tint);
}

void Renderer::FillRect(const SDL_FRect& r, const Affine2& m, Color c) { DrawRect(nullptr, nullptr, r, m, c); }

// Records many rects of one colour as a single command. Edges are rounded as in DrawQuad, so both
// meet without gaps, and rects that round to nothing are left out.
void Renderer::FillRects(const SDL_FRect* rects, int count, Color c) {
  if (!sdl_ || c.a <= 0 || count <= 0) return;
  std::vector<SDL_FRect> rounded;
  rounded.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    float x0 = std::round(rects[i].x), y0 = std::round(rects[i].y);
    float x1 = std::round(rects[i].x + rects[i].w), y1 = std::round(rects[i].y + rects[i].h);
    if (x1 > x0 && y1 > y0) rounded.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  if (rounded.empty()) return;
  ++drawCalls_;
  frame_.AddFill(rounded.data(), static_cast<int>(rounded.size()), ToSdl(c), CurrentClip());
}

void Renderer::DrawGeometry(const Texture* tex, const SDL_Vertex* verts, int count, const int* indices,
                            int indexCount) {
  if (!sdl_ || count <= 0) return;
  if (tex && !tex->Handle()) return;
  ++drawCalls_;
  frame_.AddGeometry(tex, verts, count, indices, indexCount, CurrentClip());
}

// Intersects the new clip with the one on top, so the top entry alone already holds the effect of
// the whole stack and PopClip simply restores the outer one.
void Renderer::PushClip(const SDL_Rect& rect) {
  SDL_Rect r = rect;
  if (!clips_.empty()) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&clips_.back(), &rect, &out)) out = {0, 0, 0, 0};
    r = out;
  }
  // An empty clip hides what is drawn under it: its calls reach no pixel and are dropped.
  clips_.push_back(r);
}

void Renderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

// Paints one command inside one damaged rectangle. The clip keeps pixels outside it untouched,
// which matters because blending a translucent call onto them a second time would change them.
void Renderer::Execute(const DrawList& list, const DrawCommand& c, const SDL_Rect& area) {
  SDL_Rect clip = c.clipped ? Intersect(c.clip, area) : area;
  if (clip.w <= 0 || clip.h <= 0) return;
  SDL_RenderSetClipRect(sdl_, &clip);
  switch (c.kind) {
    case DrawCommand::Kind::Clear:
      // The clear colour has to replace the old pixels, alpha included, rather than blend with
      // them. Blending is switched back on afterwards because the fills rely on it.
      SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRect(sdl_, &clip);
      SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
      break;
    case DrawCommand::Kind::Fill:
      SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectsF(sdl_, list.Rects(c), static_cast<int>(c.count));
      break;
    case DrawCommand::Kind::Copy:
      // Colour and alpha modulation stay on the texture between calls, so they are set for each
      // copy, even for an untinted one.
      SDL_SetTextureColorMod(c.handle, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.handle, c.color.a);
      SDL_RenderCopyF(sdl_, c.handle, c.wholeSource ? nullptr : &c.src, &c.dst);
      break;
    case DrawCommand::Kind::Geometry:
      SDL_RenderGeometry(sdl_, c.handle, list.Vertices(c), static_cast<int>(c.count), list.Indices(c),
                         static_cast<int>(c.indexCount));
      break;
  }
}

// Turns the recorded frame into pixels and leaves frame_ empty. With nothing recorded it returns
// early and keeps painted_, so Present can follow Snapshot without repainting.
void Renderer::Paint() {
  paintedPixels_ = 0;
  if (!sdl_ || frame_.Empty()) return;
  // A window without a picture of its own to keep the last frame in gets every frame whole.
  if (window_ && !target_) painted_.Begin(0, 0);
  std::vector<SDL_Rect> damage = frame_.DamageSince(painted_);
  if (!damage.empty()) {
    if (target_) SDL_SetRenderTarget(sdl_, target_);
    const auto& commands = frame_.Commands();
    for (const SDL_Rect& area : damage) {
      paintedPixels_ += static_cast<long>(area.w) * area.h;
      // All calls that touch the area are replayed in their recorded order, beginning with the
      // clear, so the layers build up as in a full paint.
      for (const DrawCommand& c : commands) {
        if (SDL_HasIntersection(&c.bounds, &area)) Execute(frame_, c, area);
      }
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    if (target_) SDL_SetRenderTarget(sdl_, nullptr);
    showPending_ = true;
  }
  // From here the list serves only for comparison, so it need not keep pictures alive for another
  // frame.
  frame_.ReleaseTextures();
  // After the swap frame_ holds the older list; emptying it leaves its vectors' memory for reuse.
  std::swap(painted_, frame_);
  frame_.Begin(width_, height_);
}

void Renderer::Present() {
  Paint();
  if (!sdl_) return;
  if (!window_) {
    // SDL batches its commands; offscreen, the flush is what brings them into the surface.
    SDL_RenderFlush(sdl_);
    return;
  }
  // An unchanged frame leaves the window as it is, without another present.
  if (!showPending_) return;
  showPending_ = false;
  if (target_) {
    // The clear blackens the bars around a letterboxed picture, which the copy does not cover.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    SDL_RenderCopy(sdl_, target_, nullptr, nullptr);
  }
  SDL_RenderPresent(sdl_);
}

// Returns the current picture as a new ARGB surface that the caller has to free, or null. Pending
// calls are painted first, so it can be used before Present.
SDL_Surface* Renderer::Snapshot() {
  if (!sdl_) return nullptr;
  Paint();
  SDL_RenderFlush(sdl_);
  if (surface_) return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
  int w = 0, h = 0;
  if (target_) {
    w = width_, h = height_;
  } else {
    SDL_GetRendererOutputSize(sdl_, &w, &h);
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // Reading follows the current render target, so the kept picture is selected for the read and
  // the window restored right after.
  if (target_) SDL_SetRenderTarget(sdl_, target_);
  int rc = s ? SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) : -1;
  if (target_) SDL_SetRenderTarget(sdl_, nullptr);
  if (s && rc != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool Renderer::SavePng(const std::string& path, std::string* error) {
  SDL_Surface* s = Snapshot();
  if (!s) {
    if (error) *error = "nothing is drawn by this back-end";
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0 && error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
  return rc == 0;
}

// Returns a copy of the source area stretched to w x h, made once and then found again by texture
// id, area and size. The pointer belongs to scaled_, where the entry can be dropped by a later
// sweep in Clear.
const Texture* Renderer::ScaledCopy(const Texture& tex, const SDL_FRect* src, int w, int h, SDL_Rect* srcOut) {
  SDL_Rect s = src ? SDL_Rect{static_cast<int>(src->x), static_cast<int>(src->y), static_cast<int>(src->w),
                              static_cast<int>(src->h)}
                   : SDL_Rect{0, 0, tex.Width(), tex.Height()};
  // A refused size is no error: null sends the caller back to drawing the unscaled texture.
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || s.w <= 0 || s.h <= 0) return nullptr;
  auto key = std::make_tuple(tex.Id(), s.x, s.y, s.w, s.h, w, h);
  *srcOut = {0, 0, w, h};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    // Marking the use keeps the copy through the sweep in Clear.
    it->second.lastFrame = frameNumber_;
    return it->second.texture.get();
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // The stretch needs both surfaces in the same 32-bit format, which is why the kept pixels are
  // ARGB8888 as well.
  SDL_SoftStretchLinear(tex.Pixels(), &s, out, nullptr);
  SDL_Texture* handle = SDL_CreateTextureFromSurface(sdl_, out);
  SDL_FreeSurface(out);
  if (!handle) return nullptr;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  auto& entry = scaled_[key];
  entry = {std::make_shared<Texture>(handle, w, h, tex.Address()), frameNumber_};
  return entry.texture.get();
}

// Makes a texture from a surface that stays the caller's. The software renderer first tries to
// share pixels with the texture, and otherwise uploads them and keeps a separate copy for
// ScaledCopy.
TexturePtr Renderer::CreateTexture(SDL_Surface* surface, std::string address) {
  if (!surface) return nullptr;
  if (software_ && sdl_) {
    if (TexturePtr shared = CreateSharedTexture(surface, address)) return shared;
  }
  SDL_Texture* handle = nullptr;
  if (sdl_) {
    handle = SDL_CreateTextureFromSurface(sdl_, surface);
    if (handle) SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  }
  auto tex = std::make_shared<Texture>(handle, surface->w, surface->h, std::move(address));
  if (software_ && handle) tex->KeepPixels(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  // A texture without a handle has nothing for the destructor to release, so it is not listed.
  return handle ? Made(std::move(tex)) : tex;
}

// Remembers the texture weakly, so the list does not prolong its life but the destructor can still
// reach it.
TexturePtr Renderer::Made(TexturePtr tex) {
  // Forgotten textures are dropped from the list now and then, so it stays about as long as the live ones.
  if (made_.size() >= 64 && made_.size() == made_.capacity())
    std::erase_if(made_, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
  made_.push_back(tex);
  return tex;
}

// Builds a streaming texture whose pixels can also be read through a surface. Null means that
// sharing did not work, and CreateTexture then takes its ordinary route.
TexturePtr Renderer::CreateSharedTexture(SDL_Surface* surface, const std::string& address) {
  // The software renderer keeps a texture's pixels in memory it hands out on a lock, so the
  // pre-scaling reads the texture itself instead of a second copy.
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  TexturePtr out;
  SDL_Texture* handle =
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
  void* pixels = nullptr;
  int pitch = 0;
  if (handle && SDL_UpdateTexture(handle, nullptr, argb->pixels, argb->pitch) == 0 &&
      SDL_LockTexture(handle, nullptr, &pixels, &pitch) == 0) {
    SDL_UnlockTexture(handle);
    // Only where the lock gives the texture's own pixels: the first texture must read back as
    // uploaded, the rest are made the same way.
    bool same = pitch >= argb->w * 4 && sharedPixels_ != SharedPixels::No;
    // Compares row by row and only the visible width, since the two pitches may differ. The
    // outcome is stored in sharedPixels_, so later textures skip the comparison.
    for (int y = 0; same && sharedPixels_ == SharedPixels::Unknown && y < argb->h; ++y)
      same = std::memcmp(static_cast<char*>(pixels) + y * pitch, static_cast<char*>(argb->pixels) + y * argb->pitch,
                         static_cast<size_t>(argb->w) * 4) == 0;
    if (sharedPixels_ == SharedPixels::Unknown) sharedPixels_ = same ? SharedPixels::Yes : SharedPixels::No;
    // The surface only points at the texture's memory and does not own it, so it must not be read
    // after the texture is destroyed.
    SDL_Surface* view =
        same ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, argb->w, argb->h, 32, pitch, SDL_PIXELFORMAT_ARGB8888)
             : nullptr;
    if (view) {
      SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
      out = Made(std::make_shared<Texture>(handle, argb->w, argb->h, address));
      out->KeepPixels(view);
      // The Texture object has the handle now; clearing the local keeps the cleanup below from
      // destroying it.
      handle = nullptr;
    }
  }
  if (handle) SDL_DestroyTexture(handle);
  // Only a converted copy is freed here, as the original surface belongs to the caller.
  if (argb != surface) SDL_FreeSurface(argb);
  return out;
}

// Draws a pie-shaped part of a rect as a fan of triangles around its centre. Angles are in
// degrees, 0 pointing right and growing towards larger y, so a start of 90, an amount of 0.25 and
// clockwise sweep from the top edge's middle to the right edge's middle.
void DrawRadialFill(Renderer& r, const Texture* tex, const LocalRect& rect, const Affine2& m, Color tint, float amount,
                    float start, bool clockwise) {
  amount = std::clamp(amount, 0.f, 1.f);
  if (amount <= 0 || rect.w <= 0 || rect.h <= 0) return;
  float sweep = 360.f * amount * (clockwise ? -1.f : 1.f);
  Point2 c{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  auto edge = [&](float deg) {
    float rad = deg * 3.14159265358979f / 180.f;
    float dx = std::cos(rad), dy = std::sin(rad);
    // Finds how far the ray travels before it meets a vertical or a horizontal side; the nearer
    // one counts. In a 100 x 50 rect at 45 degrees that is the horizontal side, 25 right of and 25
    // above the centre. The large value stands in when the ray runs parallel to a side.
    float tx = std::abs(dx) > 1e-6f ? (rect.w * 0.5f) / std::abs(dx) : 1e9f;
    float ty = std::abs(dy) > 1e-6f ? (rect.h * 0.5f) / std::abs(dy) : 1e9f;
    float t = std::min(tx, ty);
    return Point2{c.x + dx * t, c.y + dy * t};
  };
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  SDL_Color col = ToSdl(tint);
  auto vert = [&](Point2 p) {
    Point2 s = m.Apply(p);
    // Texture rows run downwards while the rect's y runs upwards, so v is turned over.
    float u = (p.x - rect.x) / rect.w, v = 1.f - (p.y - rect.y) / rect.h;
    verts.push_back(SDL_Vertex{{s.x, s.y}, col, {u, v}});
  };
  vert(c);
  // 5-degree steps: along an edge the points stay exact, a corner is cut by a hair.
  int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 5.f)));
  // Both ends are included, so there is one more rim point than steps: a sweep of 90 degrees gives
  // 18 steps, 19 rim points and, with the centre, 20 vertices.
  for (int k = 0; k <= steps; ++k) vert(edge(start + sweep * k / steps));
  // Each triangle joins the centre, vertex 0, to two neighbouring rim points, which makes one
  // triangle per step.
  for (size_t k = 1; k + 1 < verts.size(); ++k) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(k));
    idx.push_back(static_cast<int>(k + 1));
  }
  r.DrawGeometry(tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace eng
