/*
 * Holds a sprite with its address and draws it in the world as a quad or a radial fill.
 * LoadPicture writes address_ at once and delivers the texture later; unloaded_ decides whether an
 * arriving texture is taken. Awake hands out rising numbers, which Sorted uses to break ties
 * between equal layers and orders.
 */
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/PictureLoad.h"

namespace eng {

namespace {
long gSeq = 0;
}  // namespace

void SpriteRenderer::Awake() {
  seq_ = ++gSeq;
  Enlist(this);
}
void SpriteRenderer::OnDestroy() { Delist(this); }

void SpriteRenderer::SetSprite(TexturePtr t) {
  sprite_ = std::move(t);
  unloaded_ = false;
  // Taking over the texture's address also drops a pending load of another address, since
  // LoadPicture compares the two on arrival. A null texture leaves address_ as it was.
  if (sprite_) address_ = sprite_->Address();
}

void SpriteRenderer::LoadSprite(const std::string& address) {
  unloaded_ = false;
  // An unloaded sprite keeps its address for Reload and takes no picture meanwhile.
  LoadPicture(this, &SpriteRenderer::address_, address, [](SpriteRenderer& s, TexturePtr tex) {
    if (!s.unloaded_) s.sprite_ = std::move(tex);
  });
}

void SpriteRenderer::Unload() {
  sprite_.reset();
  // Without an address there is nothing to reload, so the flag stays false.
  unloaded_ = !address_.empty();
}

void SpriteRenderer::Reload() {
  if (unloaded_) LoadSprite(address_);
}

LocalRect SpriteRenderer::LocalBounds() const {
  if (!sprite_) return {};
  float w = sprite_->Width() / pixelsPerUnit, h = sprite_->Height() / pixelsPerUnit;
  // A 200 by 100 picture at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2, 1}.
  return {-pivot.x * w, -pivot.y * h, w, h};
}

void SpriteRenderer::Draw(Renderer& r, const Affine2& worldToScreen) const {
  if (!sprite_) return;
  LocalRect b = LocalBounds();
  Affine2 m = worldToScreen * WorldMatrixOf(Owner());
  float x0 = flipX ? b.XMax() : b.x, x1 = flipX ? b.x : b.XMax();
  if (fillAmount < 1) {
    Affine2 flip = Affine2::Scale(flipX ? -1.f : 1.f, flipY ? -1.f : 1.f);
    DrawRadialFill(r, sprite_.get(), b, m * flip, color_, fillAmount, 90, fillClockwise);
    return;
  }
  // Swapping the ends mirrors the picture inside the same bounds, so the covered area does not
  // move even with an off-centre pivot.
  float y0 = flipY ? b.y : b.YMax(), y1 = flipY ? b.YMax() : b.y;
  Point2 q[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
  r.DrawQuad(sprite_.get(), nullptr, q, color_);
}

std::vector<SpriteRenderer*> SpriteRenderer::Sorted() {
  std::vector<SpriteRenderer*> out;
  for (SpriteRenderer* s : All()) {
    if (s->Enabled() && s->Owner()->ActiveInHierarchy()) out.push_back(s);
  }
  std::stable_sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->seq_ < b->seq_;
  });
  return out;
}

}  // namespace eng
