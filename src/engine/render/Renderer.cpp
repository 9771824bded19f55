#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ViewMath.h"

namespace eng {

namespace {

SDL_Color ToSdl(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

// A window that fits the desktop with the phone's aspect, leaving room for the title bar.
void FitWindow(int emuW, int emuH, int* w, int* h) {
  SDL_Rect usable{0, 0, 1280, 800};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  float aspect = static_cast<float>(emuW) / static_cast<float>(emuH);
  int height = std::min(static_cast<int>(usable.h * 0.92f), emuH);
  int width = static_cast<int>(height * aspect);
  if (width > usable.w * 0.92f) {
    width = static_cast<int>(usable.w * 0.92f);
    height = static_cast<int>(width / aspect);
  }
  *w = std::max(width, 200);
  *h = std::max(height, 300);
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& o, std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->backend_ = o.backend;
  r->width_ = o.width > 0 ? o.width : 750;
  r->height_ = o.height > 0 ? o.height : 1624;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  switch (o.backend) {
    case RenderBackend::None:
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
      r->software_ = SDL_GetRendererInfo(r->sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
      r->fixedSize_ = o.width > 0 && o.height > 0;
      if (r->fixedSize_) {
        // Letterboxes the emulated phone screen into the window; SDL maps pointer events back.
        SDL_RenderSetLogicalSize(r->sdl_, r->width_, r->height_);
      } else {
        r->RefreshSize();
      }
      break;
    }
  }
  SDL_SetRenderDrawBlendMode(r->sdl_, SDL_BLENDMODE_BLEND);
  return r;
}

Renderer::~Renderer() {
  // The scaled copies are this renderer's textures: they go before it, not after it as members would.
  scaled_.clear();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

void Renderer::RefreshSize() {
  if (!window_ || fixedSize_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  if (w > 0 && h > 0) width_ = w, height_ = h;
}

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
  }
  return true;
}

void Renderer::Clear(Color c) {
  drawCalls_ = 0;
  // Scaled copies not drawn for a couple of seconds are dropped.
  if (++frame_ % 120 == 0) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
      it = frame_ - it->second.lastFrame > 120 ? scaled_.erase(it) : std::next(it);
    }
  }
  if (!sdl_) return;
  clips_.clear();
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, c.R8(), c.G8(), c.B8(), c.A8());
  SDL_RenderClear(sdl_);
}

void Renderer::DrawQuad(const Texture* tex, const SDL_FRect* src, const Point2 q[4], Color tint) {
  if (!sdl_ || tint.a <= 0) return;
  SDL_Texture* handle = tex ? tex->Handle() : nullptr;
  if (tex && !handle) return;
  ++drawCalls_;
  bool aligned = q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x && q[1].x > q[0].x &&
                 q[3].y > q[0].y;
  if (aligned) {
    // Whole pixels, edges rounded the same way, so 9-slice pieces and neighbours meet without seams.
    float x0 = std::round(q[0].x), y0 = std::round(q[0].y), x1 = std::round(q[1].x), y1 = std::round(q[3].y);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!handle) {
      SDL_SetRenderDrawColor(sdl_, tint.R8(), tint.G8(), tint.B8(), tint.A8());
      SDL_RenderFillRectF(sdl_, &dst);
      return;
    }
    int sw = src ? static_cast<int>(src->w) : tex->Width(), sh = src ? static_cast<int>(src->h) : tex->Height();
    if (software_ && tex->Pixels() && (sw != static_cast<int>(dst.w) || sh != static_cast<int>(dst.h))) {
      SDL_Rect s{};
      if (SDL_Texture* scaled = ScaledCopy(*tex, src, static_cast<int>(dst.w), static_cast<int>(dst.h), &s)) {
        SDL_SetTextureColorMod(scaled, tint.R8(), tint.G8(), tint.B8());
        SDL_SetTextureAlphaMod(scaled, tint.A8());
        SDL_RenderCopyF(sdl_, scaled, &s, &dst);
        return;
      }
    }
    SDL_SetTextureColorMod(handle, tint.R8(), tint.G8(), tint.B8());
    SDL_SetTextureAlphaMod(handle, tint.A8());
    if (src) {
      SDL_Rect s{static_cast<int>(src->x), static_cast<int>(src->y), static_cast<int>(src->w),
                 static_cast<int>(src->h)};
      SDL_RenderCopyF(sdl_, handle, &s, &dst);
    } else {
      SDL_RenderCopyF(sdl_, handle, nullptr, &dst);
    }
    return;
  }
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (tex && src) {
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
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(sdl_, handle, v, 4, idx, 6);
}

void Renderer::DrawRect(const Texture* tex, const SDL_FRect* src, const SDL_FRect& r, const Affine2& m, Color tint) {
  Point2 q[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                 m.Apply({r.x, r.y + r.h})};
  DrawQuad(tex, src, q, tint);
}

void Renderer::FillRect(const SDL_FRect& r, const Affine2& m, Color c) { DrawRect(nullptr, nullptr, r, m, c); }

void Renderer::DrawGeometry(const Texture* tex, const SDL_Vertex* verts, int count, const int* indices,
                            int indexCount) {
  if (!sdl_ || count <= 0) return;
  if (tex && !tex->Handle()) return;
  ++drawCalls_;
  SDL_RenderGeometry(sdl_, tex ? tex->Handle() : nullptr, verts, count, indices, indexCount);
}

void Renderer::PushClip(const SDL_Rect& rect) {
  SDL_Rect r = rect;
  if (!clips_.empty()) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&clips_.back(), &rect, &out)) out = {0, 0, 0, 0};
    r = out;
  }
  clips_.push_back(r);
  ApplyClip();
}

void Renderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void Renderer::ApplyClip() {
  if (!sdl_) return;
  if (clips_.empty()) {
    SDL_RenderSetClipRect(sdl_, nullptr);
  } else if (clips_.back().w <= 0 || clips_.back().h <= 0) {
    // SDL treats an empty clip as "no clip"; a 1-pixel rect off screen hides everything instead.
    SDL_Rect off{-10, -10, 1, 1};
    SDL_RenderSetClipRect(sdl_, &off);
  } else {
    SDL_RenderSetClipRect(sdl_, &clips_.back());
  }
}

void Renderer::Present() {
  if (sdl_ && window_)
    SDL_RenderPresent(sdl_);
  else if (sdl_)
    SDL_RenderFlush(sdl_);
}

SDL_Surface* Renderer::Snapshot() const {
  if (!sdl_) return nullptr;
  SDL_RenderFlush(sdl_);
  if (surface_) return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool Renderer::SavePng(const std::string& path, std::string* error) const {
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

SDL_Texture* Renderer::ScaledCopy(const Texture& tex, const SDL_FRect* src, int w, int h, SDL_Rect* srcOut) {
  SDL_Rect s = src ? SDL_Rect{static_cast<int>(src->x), static_cast<int>(src->y), static_cast<int>(src->w),
                              static_cast<int>(src->h)}
                   : SDL_Rect{0, 0, tex.Width(), tex.Height()};
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || s.w <= 0 || s.h <= 0) return nullptr;
  auto key = std::make_tuple(tex.Id(), s.x, s.y, s.w, s.h, w, h);
  *srcOut = {0, 0, w, h};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastFrame = frame_;
    return it->second.texture->Handle();
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_SoftStretchLinear(tex.Pixels(), &s, out, nullptr);
  SDL_Texture* handle = SDL_CreateTextureFromSurface(sdl_, out);
  SDL_FreeSurface(out);
  if (!handle) return nullptr;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  scaled_[key] = {std::make_shared<Texture>(handle, w, h, tex.Address()), frame_};
  return handle;
}

TexturePtr Renderer::CreateTexture(SDL_Surface* surface, std::string address) {
  if (!surface) return nullptr;
  SDL_Texture* handle = nullptr;
  if (sdl_) {
    handle = SDL_CreateTextureFromSurface(sdl_, surface);
    if (handle) SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  }
  auto tex = std::make_shared<Texture>(handle, surface->w, surface->h, std::move(address));
  if (software_ && handle) tex->KeepPixels(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  return tex;
}

void DrawRadialFill(Renderer& r, const Texture* tex, const LocalRect& rect, const Affine2& m, Color tint, float amount,
                    float start, bool clockwise) {
  amount = std::clamp(amount, 0.f, 1.f);
  if (amount <= 0 || rect.w <= 0 || rect.h <= 0) return;
  float sweep = 360.f * amount * (clockwise ? -1.f : 1.f);
  Point2 c{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  auto edge = [&](float deg) {
    float rad = deg * 3.14159265358979f / 180.f;
    float dx = std::cos(rad), dy = std::sin(rad);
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
    float u = (p.x - rect.x) / rect.w, v = 1.f - (p.y - rect.y) / rect.h;
    verts.push_back(SDL_Vertex{{s.x, s.y}, col, {u, v}});
  };
  vert(c);
  // 5-degree steps: along an edge the points stay exact, a corner is cut by a hair.
  int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 5.f)));
  for (int k = 0; k <= steps; ++k) vert(edge(start + sweep * k / steps));
  for (size_t k = 1; k + 1 < verts.size(); ++k) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(k));
    idx.push_back(static_cast<int>(k + 1));
  }
  r.DrawGeometry(tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace eng
