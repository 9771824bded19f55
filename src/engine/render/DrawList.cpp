/*
 * Records a frame's drawing calls and works out which screen tiles differ from another recorded
 * frame. Each Add method pushes a command, fills in its fields, copies its vertices or rects into
 * arrays shared by the whole list, and ends with Finish, which hashes the command or drops it.
 * DamageSince pairs up equal commands of two lists through those hashes and turns the bounds of
 * the unpaired or reordered ones into merged rectangles. Commands refer to the shared arrays by
 * offset, so the arrays may grow while recording.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Folds the bytes in one at a time, so the result depends on their order as well as their values.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
template <class T>
uint64_t Mix(uint64_t h, const T& v) {
  // Hashes the raw bytes of the object, so it suits only types without padding, whose equal values
  // have equal bytes.
  return Mix(h, &v, sizeof v);
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameFRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The pixels a float rectangle can touch, with a pixel to spare for the rasteriser's rounding.
SDL_Rect Cover(float x0, float y0, float x1, float y1) {
  int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
  int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

}  // namespace

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

void DrawList::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  commands_.clear();
  rects_.clear();
  vertices_.clear();
  indices_.clear();
}

// Appends a command with its bounds cut to the screen and the clip. The reference points into
// commands_ and holds only until the next push, so callers fill it in and hand it straight to
// Finish.
DrawCommand& DrawList::Push(DrawCommand::Kind kind, SDL_Rect bounds, const SDL_Rect* clip) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = kind;
  SDL_Rect screen{0, 0, width_, height_};
  c.bounds = Intersect(bounds, screen);
  if (clip) {
    c.clipped = true;
    c.clip = *clip;
    c.bounds = Intersect(c.bounds, *clip);
  }
  return c;
}

// Has to run last, when the fields and array entries are in place, because the hash is taken from
// them.
void DrawList::Finish(DrawCommand& c) {
  // A dropped command's data sits at the end of the arrays, and first and firstIndex are their
  // sizes from before it was added, so resizing to them removes exactly that data.
  if (c.bounds.w <= 0 || c.bounds.h <= 0) {
    // Nothing of it reaches the screen: neither painted nor compared.
    if (c.kind == DrawCommand::Kind::Fill) rects_.resize(c.first);
    if (c.kind == DrawCommand::Kind::Geometry) {
      vertices_.resize(c.first);
      indices_.resize(c.firstIndex);
    }
    commands_.pop_back();
    return;
  }
  // The hash leaves out first and firstIndex, because an equal call sits at another offset once an
  // earlier call has grown, and the texture pointers, because they are cleared after painting.
  uint64_t h = 1469598103934665603ull;
  h = Mix(h, c.kind);
  h = Mix(h, c.clipped);
  if (c.clipped) h = Mix(h, c.clip);
  h = Mix(h, c.color);
  h = Mix(h, c.textureId);
  h = Mix(h, c.wholeSource);
  if (!c.wholeSource) h = Mix(h, c.src);
  h = Mix(h, c.dst);
  h = Mix(h, c.bounds);
  if (c.kind == DrawCommand::Kind::Fill) h = Mix(h, rects_.data() + c.first, c.count * sizeof(SDL_FRect));
  if (c.kind == DrawCommand::Kind::Geometry) {
    h = Mix(h, vertices_.data() + c.first, c.count * sizeof(SDL_Vertex));
    h = Mix(h, indices_.data() + c.firstIndex, c.indexCount * sizeof(int));
  }
  c.hash = h;
}

void DrawList::AddClear(SDL_Color color) {
  DrawCommand& c = Push(DrawCommand::Kind::Clear, {0, 0, width_, height_}, nullptr);
  c.color = color;
  Finish(c);
}

void DrawList::AddCopy(const Texture& texture, SDL_Texture* handle, const SDL_Rect* src, const SDL_FRect& dst,
                       SDL_Color tint, const SDL_Rect* clip) {
  DrawCommand& c = Push(DrawCommand::Kind::Copy, Cover(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h), clip);
  // The lock gives null for a texture that no shared_ptr owns; such a texture has to be kept alive
  // by the caller until the frame is painted.
  c.texture = texture.weak_from_this().lock();
  c.textureId = texture.Id();
  c.handle = handle;
  c.wholeSource = src == nullptr;
  if (src) c.src = *src;
  c.dst = dst;
  c.color = tint;
  Finish(c);
}

void DrawList::AddFill(const SDL_FRect* rects, int count, SDL_Color color, const SDL_Rect* clip) {
  if (count <= 0) return;
  // The bounds are one box around all the rects, so the space between distant rects counts as
  // touched too.
  float x0 = rects[0].x, y0 = rects[0].y, x1 = x0 + rects[0].w, y1 = y0 + rects[0].h;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, rects[i].x), y0 = std::min(y0, rects[i].y);
    x1 = std::max(x1, rects[i].x + rects[i].w), y1 = std::max(y1, rects[i].y + rects[i].h);
  }
  DrawCommand& c = Push(DrawCommand::Kind::Fill, Cover(x0, y0, x1, y1), clip);
  c.color = color;
  c.first = static_cast<uint32_t>(rects_.size());
  c.count = static_cast<uint32_t>(count);
  rects_.insert(rects_.end(), rects, rects + count);
  Finish(c);
}

void DrawList::AddGeometry(const Texture* texture, const SDL_Vertex* verts, int count, const int* indices,
                           int indexCount, const SDL_Rect* clip) {
  if (count <= 0) return;
  float x0 = verts[0].position.x, y0 = verts[0].position.y, x1 = x0, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, verts[i].position.x), y0 = std::min(y0, verts[i].position.y);
    x1 = std::max(x1, verts[i].position.x), y1 = std::max(y1, verts[i].position.y);
  }
  DrawCommand& c = Push(DrawCommand::Kind::Geometry, Cover(x0, y0, x1, y1), clip);
  if (texture) {
    c.texture = texture->weak_from_this().lock();
    c.textureId = texture->Id();
    c.handle = texture->Handle();
  }
  c.first = static_cast<uint32_t>(vertices_.size());
  c.count = static_cast<uint32_t>(count);
  vertices_.insert(vertices_.end(), verts, verts + count);
  c.firstIndex = static_cast<uint32_t>(indices_.size());
  // Without indices indexCount stays 0 and Indices() returns null, which makes SDL take the
  // vertices in order, three to a triangle.
  if (indices && indexCount > 0) {
    c.indexCount = static_cast<uint32_t>(indexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
  }
  Finish(c);
}

// The hash rejects most differing pairs cheaply; the fields are still compared, since two
// different calls can share a hash. The counts are checked before the memcmp calls, which keeps
// those inside both lists' arrays.
bool DrawList::Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const {
  if (a.hash != b.hash || a.kind != b.kind || a.clipped != b.clipped || a.textureId != b.textureId ||
      a.wholeSource != b.wholeSource || !SameColor(a.color, b.color) || !SameRect(a.bounds, b.bounds) ||
      !SameFRect(a.dst, b.dst) || a.count != b.count || a.indexCount != b.indexCount)
    return false;
  if (a.clipped && !SameRect(a.clip, b.clip)) return false;
  if (!a.wholeSource && !SameRect(a.src, b.src)) return false;
  if (a.kind == DrawCommand::Kind::Fill) return std::memcmp(Rects(a), other.Rects(b), a.count * sizeof(SDL_FRect)) == 0;
  if (a.kind == DrawCommand::Kind::Geometry)
    return std::memcmp(Vertices(a), other.Vertices(b), a.count * sizeof(SDL_Vertex)) == 0 &&
           (a.indexCount == 0 || std::memcmp(Indices(a), other.Indices(b), a.indexCount * sizeof(int)) == 0);
  return true;
}

std::vector<SDL_Rect> DrawList::DamageSince(const DrawList& previous, int tile) const {
  std::vector<SDL_Rect> dirty;
  // Without an earlier picture of the same size the whole screen is dirty. Calling Begin(0, 0) on
  // the previous list is therefore enough to force a full repaint.
  if (previous.width_ != width_ || previous.height_ != height_ || previous.commands_.empty()) {
    if (width_ > 0 && height_ > 0) dirty.push_back({0, 0, width_, height_});
    return dirty;
  }
  // Each call of this frame is matched to an equal call of the previous one. A call without its
  // match, or one drawn in another order relative to the matched calls before it, may change the
  // pixels it covers.
  std::vector<std::pair<uint64_t, uint32_t>> old;
  // Sorting by hash and then by position lets equal calls be found by binary search and taken in
  // their drawing order.
  old.reserve(previous.commands_.size());
  for (uint32_t i = 0; i < previous.commands_.size(); ++i) old.emplace_back(previous.commands_[i].hash, i);
  std::sort(old.begin(), old.end());
  std::vector<char> used(previous.commands_.size(), 0);
  std::vector<SDL_Rect> changed;
  long lastMatch = -1;
  for (const DrawCommand& c : commands_) {
    long match = -1;
    // Index 0 makes the search stop at the first entry with this hash. Entries already used are
    // skipped, so two identical calls need two partners in the previous frame.
    auto it = std::lower_bound(old.begin(), old.end(), std::make_pair(c.hash, uint32_t{0}));
    for (; it != old.end() && it->first == c.hash; ++it) {
      if (!used[it->second] && Same(c, previous, previous.commands_[it->second])) {
        match = it->second;
        break;
      }
    }
    // If the previous frame drew A, B, C and this one draws A, C, B, the matches are 0, 2, 1. B
    // falls behind C, so B's bounds are repainted, which covers every pixel where the two overlap.
    if (match < 0 || match < lastMatch) {
      changed.push_back(c.bounds);
    } else {
      lastMatch = match;
    }
    if (match >= 0) used[static_cast<size_t>(match)] = 1;
  }
  // What is still unmatched was painted last time and is gone now, so the pixels it covered have
  // to be painted again.
  for (size_t i = 0; i < used.size(); ++i)
    if (!used[i]) changed.push_back(previous.commands_[i].bounds);
  if (changed.empty()) return dirty;

  // Whole tiles, merged into row runs, runs of equal extent merged down the rows.
  const int cols = (width_ + tile - 1) / tile, rows = (height_ + tile - 1) / tile;
  // The division rounds up so that partial tiles at the right and bottom edges get a mark: 750 x
  // 1624 with 32-pixel tiles needs 24 columns and 51 rows.
  std::vector<char> marks(static_cast<size_t>(cols * rows), 0);
  for (const SDL_Rect& r : changed) {
    if (r.w <= 0 || r.h <= 0) continue;
    // The last covered pixel is x + w - 1: a rect with x = 30 and w = 5 ends at pixel 34 and marks
    // columns 0 and 1, while one ending at pixel 31 marks column 0 alone.
    int c0 = std::max(0, r.x / tile), c1 = std::min(cols - 1, (r.x + r.w - 1) / tile);
    int r0 = std::max(0, r.y / tile), r1 = std::min(rows - 1, (r.y + r.h - 1) / tile);
    for (int y = r0; y <= r1; ++y)
      for (int x = c0; x <= c1; ++x) marks[static_cast<size_t>(y * cols + x)] = 1;
  }
  std::vector<SDL_Rect> open;  // runs of the row above, still growing downwards
  for (int y = 0; y < rows; ++y) {
    std::vector<SDL_Rect> runs;
    for (int x = 0; x < cols;) {
      if (!marks[static_cast<size_t>(y * cols + x)]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < cols && marks[static_cast<size_t>(y * cols + x)]) ++x;
      runs.push_back({start * tile, y * tile, (x - start) * tile, tile});
    }
    std::vector<SDL_Rect> next;
    for (SDL_Rect run : runs) {
      auto above =
          std::find_if(open.begin(), open.end(), [&](const SDL_Rect& o) { return o.x == run.x && o.w == run.w; });
      if (above != open.end()) {
        // A run with the same x and width as one above takes over its top and grows by a tile; the
        // old entry leaves open, so it is not output twice.
        run.y = above->y;
        run.h = above->h + tile;
        open.erase(above);
      }
      next.push_back(run);
    }
    // Runs still in open found no continuation in this row, so they are complete.
    dirty.insert(dirty.end(), open.begin(), open.end());
    open = std::move(next);
  }
  dirty.insert(dirty.end(), open.begin(), open.end());
  SDL_Rect screen{0, 0, width_, height_};
  // Edge tiles may reach past the screen, as 24 columns of 32 end at 768 on a width of 750; the
  // excess is cut off here.
  for (SDL_Rect& r : dirty) r = Intersect(r, screen);
  return dirty;
}

// The handles are cleared along with the ownership, because they may dangle once the textures are
// gone. Same() looks at neither, so the list can still be compared.
void DrawList::ReleaseTextures() {
  for (DrawCommand& c : commands_) {
    c.texture.reset();
    c.handle = nullptr;
  }
}

}  // namespace eng
