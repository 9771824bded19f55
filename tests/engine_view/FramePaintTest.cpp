// Frames are painted only where they differ from the one on screen: what ends up on screen must be
// what a whole repaint gives, and an unchanged frame paints nothing.
#include <cstring>
#include <functional>
#include <vector>

#include "ViewFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

// Screen and canvas are both 300 x 600, so one UI unit is one pixel. The base SetUp has to run
// first, since the lines after it already use uiRoot_ and the world camera.
class FramePaintTest : public ViewFixture {
 protected:
  FramePaintTest() : ViewFixture(RenderBackend::Offscreen, 300, 600) {}
  void SetUp() override {
    ViewFixture::SetUp();
    uiRoot_->GetComponent<Canvas>()->referenceResolution = {300, 600};
    Camera::World()->background = Color{0.2f, 0.3f, 0.4f, 1};
    WritePng("UI/white.png", 8, 8, {255, 255, 255, 255});
    // Alpha 128 makes a repaint that skips the clearing show up: blending this picture again over
    // its own old pixels gives another colour than blending it once.
    WritePng("UI/half.png", 40, 40, {200, 40, 40, 128});
  }
  // Rows are copied one by one because pitch may exceed w * 4; the packed result compares without
  // row padding. The snapshot is the caller's to free.
  std::vector<uint32_t> Pixels() {
    SDL_Surface* s = View::GetRenderer()->Snapshot();
    std::vector<uint32_t> out(static_cast<size_t>(s->w * s->h));
    for (int y = 0; y < s->h; ++y)
      std::memcpy(out.data() + y * s->w, static_cast<char*>(s->pixels) + y * s->pitch, s->w * 4);
    SDL_FreeSurface(s);
    return out;
  }
  SpriteRenderer* Sprite(const char* tex, Point2 world, int order) {
    SceneObject* o = SceneObject::Create("sprite");
    o->GetTransform().localPosition = {world.x, world.y, 0};
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetSprite(TextureCache::Get().LoadNow(tex));
    s->pixelsPerUnit = 8;  // one unit a picture of white.png
    s->sortingOrder = order;
    return s;
  }
};

TEST_F(FramePaintTest, EachChangeEndsAsAWholeRepaintWouldDrawIt) {
  // World sprites under translucent UI, a label, a clipped list and the tutorial's dim with a hole.
  SpriteRenderer* a = Sprite("UI/white.png", {-1, 1}, 0);
  SpriteRenderer* b = Sprite("UI/half.png", {0, 0}, 1);
  // 40 pixels at 40 per unit: one world unit, as wide as the white sprite.
  b->pixelsPerUnit = 40;
  Image* panel = Img("UI/half.png", {150, 420}, {160, 120});
  Image* masked = Img(nullptr, {150, 200}, {100, 60});
  masked->Owner()->AddComponent<RectMask>();
  Image* row = Img("UI/white.png", {50, 45}, {140, 40}, masked->Owner());  // overflows the mask
  auto* label = Img(nullptr, {150, 520}, {200, 50})->Owner()->AddComponent<Text>();
  label->SetText("收获 12");
  label->fontSize = 30;
  auto* dimObj = SceneObject::Create("dim", uiRoot_);
  auto* dimRect = dimObj->AddComponent<RectTransform>();
  dimRect->rectShape.anchorMin = {0, 0};
  dimRect->rectShape.anchorMax = {1, 1};
  auto* dim = dimObj->AddComponent<CutoutOverlay>();
  // Centre and half sizes, y up: on screen the hole covers x 90..210, y 380..460. The panel covers
  // 70..230 by 360..480, so its rim is dimmed and its middle is not.
  dim->SetHole({0, -120}, 60, 40);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool paints;
  };
  // Changes add up: each step starts from the scene the earlier ones left. The hole has to move
  // before the dim is switched off, or its move would not show.
  const Step steps[] = {
      {"nothing", [] {}, false},
      {"a sprite moves",
       [&] {
         a->Owner()->GetTransform().localPosition = {-0.5f, 1.2f, 0};
       },
       true},
      {"sprites swap order", [&] { a->sortingOrder = 5; }, true},
      {"a tint fades",
       [&] {
         panel->SetColor({1, 1, 1, 0.5f});
       },
       true},
      {"a clipped row scrolls",
       [&] {
         row->Rect()->rectShape.anchoredPosition = {50, -20};
       },
       true},
      {"the label changes", [&] { label->SetText("收获 13"); }, true},
      {"the hole moves",
       [&] {
         dim->SetHole({30, 60}, 40, 40);
       },
       true},
      {"the dim goes", [&] { dimObj->SetActive(false); }, true},
      {"a sprite is hidden", [&] { b->SetEnabled(false); }, true},
      {"the background changes",
       [&] {
         Camera::World()->background = Color{0.5f, 0.1f, 0.1f, 1};
       },
       true},
      {"nothing again", [] {}, false},
  };
  driver_.Step(2);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    driver_.Step(1);
    Renderer* r = View::GetRenderer();
    if (s.paints)
      EXPECT_GT(r->PaintedPixels(), 0);
    else
      EXPECT_EQ(r->PaintedPixels(), 0);
    // Read before the next frame, which paints over the same target.
    std::vector<uint32_t> incremental = Pixels();
    // The scene stays the same, so the next frame can differ only in how it is painted. Its
    // expected count of 180000 pixels proves that it really was a whole repaint.
    r->RepaintAll();
    driver_.Step(1);
    EXPECT_EQ(r->PaintedPixels(), 300 * 600);
    EXPECT_TRUE(incremental == Pixels()) << "the painted frame differs from a whole repaint";
  }
}

TEST_F(FramePaintTest, AMovingSpritePaintsOnlyAroundItself) {
  SpriteRenderer* s = Sprite("UI/white.png", {0, 0}, 0);
  Img("UI/half.png", {150, 100}, {280, 150});
  driver_.Step(2);
  // Starts at 1 so that the first pass already moves the sprite; at 0 it would stay put and paint
  // nothing.
  for (int i = 1; i <= 10; ++i) {
    s->Owner()->GetTransform().localPosition = {i * 0.05f, 0, 0};
    driver_.Step(1);
    long painted = View::GetRenderer()->PaintedPixels();
    EXPECT_GT(painted, 0);
    // The limit is 6144 pixels. The unchanged panel alone has 280 x 150 = 42000, so repainting it
    // as well would fail here.
    EXPECT_LE(painted, 3 * 32 * 32 * 2) << "frame " << i;  // a few tiles around the old and new place
  }
}

// The list comparison itself, on calls that overlap.
TEST(DrawListTest, DamageCoversWhatChangedAndOnlyThat) {
  // left and right share x 40..60, where the probe (45, 30) lies; the probe (210, 310) lies in
  // far.
  const SDL_FRect left{10, 10, 50, 50}, right{40, 10, 50, 50}, far{200, 300, 20, 20};
  const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 128};
  auto frame = [&](std::vector<std::pair<SDL_FRect, SDL_Color>> fills) {
    DrawList l;
    l.Begin(320, 480);
    l.AddClear({0, 0, 0, 255});
    for (auto& [r, c] : fills) l.AddFill(&r, 1, c, nullptr);
    return l;
  };
  auto covers = [](const std::vector<SDL_Rect>& damage, int x, int y) {
    for (const SDL_Rect& r : damage)
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
  };
  // Every case is compared with this one list, so unlike the steps above the cases do not build on
  // each other.
  const DrawList before = frame({{left, red}, {right, blue}, {far, red}});
  struct Case {
    const char* what;
    DrawList after;
    bool overlap, farAway;  // damage over the two overlapping fills, over the far one
  };
  const Case cases[] = {
      {"same calls", frame({{left, red}, {right, blue}, {far, red}}), false, false},
      {"overlapping calls swapped", frame({{right, blue}, {left, red}, {far, red}}), true, false},
      {"far call recoloured", frame({{left, red}, {right, blue}, {far, blue}}), false, true},
      {"far call gone", frame({{left, red}, {right, blue}}), false, true},
      {"a call added on top", frame({{left, red}, {right, blue}, {far, red}, {right, red}}), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The newer list is asked about the older one. A removed call exists only in the older list,
    // so both lists have to be looked at.
    auto damage = c.after.DamageSince(before);
    EXPECT_EQ(covers(damage, 45, 30), c.overlap);
    EXPECT_EQ(covers(damage, 210, 310), c.farAway);
    EXPECT_FALSE(covers(damage, 300, 10));  // untouched corner
  }
  DrawList resized;
  resized.Begin(640, 480);
  resized.AddClear({0, 0, 0, 255});
  auto whole = resized.DamageSince(before);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].w, 640);
  EXPECT_EQ(whole[0].h, 480);
}

}  // namespace
