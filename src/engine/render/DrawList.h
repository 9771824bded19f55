#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

// The overlap of two rectangles; empty (all zero) when they do not meet.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b);

// One drawing call of a frame, as the renderer will paint it.
struct DrawCommand {
  enum class Kind : uint8_t { Clear, Copy, Fill, Geometry };
  Kind kind = Kind::Fill;
  bool clipped = false;
  bool wholeSource = true;
  SDL_Color color{};
  uint64_t textureId = 0;  // 0: flat colour
  SDL_Texture* handle = nullptr;
  std::shared_ptr<const Texture> texture;  // keeps the picture alive until the frame is painted
  SDL_Rect src{};
  SDL_Rect clip{};
  SDL_FRect dst{};                          // Copy
  SDL_Rect bounds{};                        // the screen pixels the call may touch
  uint32_t first = 0, count = 0;            // Fill: rects; Geometry: vertices
  uint32_t firstIndex = 0, indexCount = 0;  // Geometry
  uint64_t hash = 0;
};

// A frame's drawing calls. Comparing a frame with the one before gives the screen area whose pixels
// can differ: everywhere else the same calls cover each pixel in the same order.
class DrawList {
 public:
  void Begin(int width, int height);
  bool Empty() const { return commands_.empty(); }
  size_t Size() const { return commands_.size(); }

  void AddClear(SDL_Color color);
  void AddCopy(const Texture& texture, SDL_Texture* handle, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color tint,
               const SDL_Rect* clip);
  void AddFill(const SDL_FRect* rects, int count, SDL_Color color, const SDL_Rect* clip);
  void AddGeometry(const Texture* texture, const SDL_Vertex* verts, int count, const int* indices, int indexCount,
                   const SDL_Rect* clip);

  const std::vector<DrawCommand>& Commands() const { return commands_; }
  const SDL_FRect* Rects(const DrawCommand& c) const { return rects_.data() + c.first; }
  const SDL_Vertex* Vertices(const DrawCommand& c) const { return vertices_.data() + c.first; }
  const int* Indices(const DrawCommand& c) const { return c.indexCount ? indices_.data() + c.firstIndex : nullptr; }

  // Screen rectangles (whole tiles of `tile` pixels, merged) outside of which this frame paints what
  // `previous` painted.
  std::vector<SDL_Rect> DamageSince(const DrawList& previous, int tile = 32) const;
  // Lets go of the pictures once painted; the ids still tell frames apart.
  void ReleaseTextures();

 private:
  DrawCommand& Push(DrawCommand::Kind kind, SDL_Rect bounds, const SDL_Rect* clip);
  void Finish(DrawCommand& c);
  bool Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const;

  int width_ = 0, height_ = 0;
  std::vector<DrawCommand> commands_;
  std::vector<SDL_FRect> rects_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace eng
