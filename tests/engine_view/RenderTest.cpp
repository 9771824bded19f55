#include "ViewFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

// 300 x 600 offscreen screen, UI root at one unit per pixel, black world background.
class RenderTest : public ViewFixture {
 protected:
  RenderTest() : ViewFixture(RenderBackend::Offscreen, 300, 600) {}
  void SetUp() override {
    ViewFixture::SetUp();
    uiRoot_->GetComponent<Canvas>()->referenceResolution = {300, 600};
    Camera::World()->background = Color::Black();
    WritePng("UI/white.png", 8, 8, {255, 255, 255, 255});
    // 30 x 30: a 10-pixel red frame around a green centre.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_Rect inner{10, 10, 10, 10};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    IMG_SavePNG(s, (root_ / "UI/frame.png").string().c_str());
    SDL_FreeSurface(s);
  }
  SDL_Color Pixel(int x, int y) {
    std::string err;
    // Draw the current state and read one pixel back.
    View::SaveScreenshot((root_ / "shot.png").string(), &err);
    SDL_Surface* s = View::GetRenderer()->Snapshot();
    uint32_t v = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_FreeSurface(s);
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
  }
  SpriteRenderer* Sprite(Point2 world, Color c, int order) {
    SceneObject* o = SceneObject::Create("sprite");
    o->GetTransform().localPosition = {world.x, world.y, 0};
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetSprite(TextureCache::Get().LoadNow("UI/white.png"));
    s->pixelsPerUnit = 8;  // one world unit wide
    s->SetColor(c);
    s->sortingOrder = order;
    return s;
  }
};

bool Near(SDL_Color a, int r, int g, int b, int tol = 6) {
  return std::abs(a.r - r) <= tol && std::abs(a.g - g) <= tol && std::abs(a.b - b) <= tol;
}

TEST_F(RenderTest, WorldSpritesSortByLayerThenOrder) {
  SpriteRenderer* red = Sprite({0, 0}, {1, 0, 0, 1}, 5);
  SpriteRenderer* blue = Sprite({0.3f, 0}, {0, 0, 1, 1}, 1);
  Point2 overlap = Camera::World()->WorldToScreenPoint({0.15f, 0});
  EXPECT_TRUE(Near(Pixel(overlap.x, overlap.y), 255, 0, 0));
  blue->sortingOrder = 9;
  EXPECT_TRUE(Near(Pixel(overlap.x, overlap.y), 0, 0, 255));
  red->sortingLayer = 1;  // a higher layer beats any order
  EXPECT_TRUE(Near(Pixel(overlap.x, overlap.y), 255, 0, 0));
  red->Owner()->SetActive(false);
  EXPECT_TRUE(Near(Pixel(overlap.x, overlap.y), 0, 0, 255));
}

TEST_F(RenderTest, UIDrawsInChildOrderWithColourAndAlpha) {
  Image* a = Img("UI/white.png", {100, 100}, {80, 80});
  Image* b = Img("UI/white.png", {120, 100}, {80, 80});
  a->SetColor({1, 0, 0, 1});
  b->SetColor({0, 0, 1, 1});
  EXPECT_TRUE(Near(Pixel(110, 100), 0, 0, 255));  // later child on top
  b->Owner()->SetAsFirstSibling();
  EXPECT_TRUE(Near(Pixel(110, 100), 255, 0, 0));
  a->SetAlpha(0.5f);
  EXPECT_TRUE(Near(Pixel(70, 100), 128, 0, 0, 8));     // half red over black
  EXPECT_TRUE(Near(Pixel(110, 100), 128, 0, 128, 8));  // half red over blue
  a->SetEnabled(false);
  EXPECT_TRUE(Near(Pixel(110, 100), 0, 0, 255));
}

TEST_F(RenderTest, ButtonsLookPressedAndDisabledWithoutTouchingTheirColour) {
  Image* img = Img("UI/white.png", {150, 300}, {200, 100});
  auto* b = img->Owner()->AddComponent<Button>();
  b->transition = ButtonTransition::Tint;
  driver_.Step(1);
  EXPECT_TRUE(Near(Pixel(150, 300), 255, 255, 255));
  Input::Get().PointerDown({150, 300});
  driver_.Step(2);
  EXPECT_TRUE(b->Pressed());
  EXPECT_TRUE(Near(Pixel(150, 300), 199, 199, 199));
  Input::Get().PointerUp({150, 300});
  b->interactable = false;
  driver_.Step(1);
  EXPECT_TRUE(Near(Pixel(150, 300), 100, 100, 100, 8));  // grey at half strength over black
  EXPECT_EQ(img->GetColor(), Color::White());
  b->interactable = true;
  driver_.Step(1);
  EXPECT_TRUE(Near(Pixel(150, 300), 255, 255, 255));
}

// A spinning button turns about its pivot, both as drawn and for taps: with a centred pivot it
// spins in place, with a corner pivot it swings about that corner.
TEST_F(RenderTest, SpinTurnsAboutThePivotForDrawingAndTaps) {
  struct Case {
    const char* name;
    Point2 pivot;
    Point2 inside;   // screen pixel covered after a quarter turn clockwise
    Point2 outside;  // screen pixel covered before the turn, empty after it
  };
  // A 160 x 40 bar whose centre (or top-left corner) sits at screen pixel (150, 300).
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {150, 360}, {210, 300}},
      {"top-left", {0, 1}, {130, 380}, {250, 320}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image* img = Img("UI/white.png", {150, 300}, {160, 40});
    RectTransform* rt = RectOf(img->Owner());
    rt->SetPivot(c.pivot);
    int clicks = 0;
    auto* b = img->Owner()->AddComponent<Button>();
    b->transition = ButtonTransition::None;
    b->onClick.AddListener([&] { ++clicks; });
    driver_.Step(1);
    ASSERT_TRUE(Near(Pixel(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)), 255, 255, 255));
    // A quarter turn clockwise on screen, as the music button's endless spin makes.
    DOLocalRotate(img->Owner(), {0, 0, -90}, 0.5f, RotateMode::FastBeyond360)->SetEase(Ease::Linear)->Play();
    for (int f = 0; f < 40; ++f) {  // this view has no services installed: tweens are stepped here
      TweenManager::Instance().Update(1 / 60.f, 1 / 60.f);
      driver_.Step(1);
    }
    EXPECT_NEAR(img->Owner()->GetTransform().localEulerAngles.z, -90, 0.01);
    EXPECT_TRUE(Near(Pixel(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y)), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)), 0, 0, 0));
    for (Point2 p : {c.outside, c.inside}) {
      Input::Get().PointerDown(p);
      driver_.Step(1);
      Input::Get().PointerUp(p);
      driver_.Step(1);
    }
    EXPECT_EQ(clicks, 1) << "only the turned bar takes taps";
    SceneObject::Destroy(img->Owner());
    driver_.Step(1);
  }
}

TEST_F(RenderTest, SlicedKeepsItsBorderWhileSimpleStretches) {
  Image* sliced = Img("UI/frame.png", {100, 100}, {200, 100});
  sliced->type = ImageType::Sliced;
  sliced->border = {10, 10, 10, 10};
  // 15 px in from the left edge: past the 10 px border, so green; stretched it would still be red.
  EXPECT_TRUE(Near(Pixel(0 + 15, 100), 0, 255, 0, 40));
  EXPECT_TRUE(Near(Pixel(0 + 4, 100), 255, 0, 0, 40));
  EXPECT_TRUE(Near(Pixel(100, 50 + 4), 255, 0, 0, 40));
  sliced->type = ImageType::Simple;
  EXPECT_TRUE(Near(Pixel(0 + 15, 100), 255, 0, 0, 40));
}

TEST_F(RenderTest, FilledImagesShowTheirAmount) {
  Image* bar = Img("UI/white.png", {150, 100}, {200, 40});
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.25f;
  EXPECT_TRUE(Near(Pixel(60, 100), 255, 255, 255));  // inside the first quarter
  EXPECT_TRUE(Near(Pixel(120, 100), 0, 0, 0));       // beyond it
  Image* ring = Img("UI/white.png", {150, 300}, {100, 100});
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = 2;  // from the top, clockwise
  ring->fillAmount = 0.25f;
  EXPECT_TRUE(Near(Pixel(180, 280), 255, 255, 255));  // upper right quarter
  EXPECT_TRUE(Near(Pixel(120, 280), 0, 0, 0));        // upper left stays empty
  EXPECT_TRUE(Near(Pixel(180, 320), 0, 0, 0));        // lower right stays empty
}

TEST_F(RenderTest, WorldProgressRingFillsFromTwelveOClock) {
  SpriteRenderer* ring = Sprite({0, 0}, {1, 1, 1, 1}, 0);
  ring->Owner()->GetTransform().localScale = {20, 20, 1};  // 20 world units across
  ring->fillAmount = 0.5f;                                 // clockwise from the top: the right half
  Point2 c = Camera::World()->WorldToScreenPoint({0, 0});
  EXPECT_TRUE(Near(Pixel(c.x + 30, c.y - 30), 255, 255, 255));
  EXPECT_TRUE(Near(Pixel(c.x + 30, c.y + 30), 255, 255, 255));
  EXPECT_TRUE(Near(Pixel(c.x - 30, c.y - 30), 0, 0, 0));
  ring->fillAmount = 1;
  EXPECT_TRUE(Near(Pixel(c.x - 30, c.y - 30), 255, 255, 255));
}

TEST_F(RenderTest, MaskClipsChildrenAndCutoutLeavesItsHoleClear) {
  SceneObject* mask = Img(nullptr, {100, 100}, {60, 60})->Owner();
  mask->GetComponent<Image>()->SetColor({0, 0, 0, 0});
  mask->AddComponent<RectMask>();
  Image* big = Img("UI/white.png", {30, 30}, {200, 200}, mask);
  big->SetColor({0, 1, 0, 1});
  EXPECT_TRUE(Near(Pixel(100, 100), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(140, 100), 0, 0, 0));  // outside the mask

  Img("UI/white.png", {150, 400}, {300, 400})->SetColor({1, 1, 1, 1});
  SceneObject* o = SceneObject::Create("overlay", uiRoot_);
  o->AddComponent<RectTransform>()->Stretch();
  auto* cut = o->AddComponent<CutoutOverlay>();
  cut->SetColor({0, 0, 0, 1});
  // Canvas-local units: the root's pivot is the screen centre (150, 300), y up.
  cut->SetHole({0, -100}, 50, 30);
  EXPECT_TRUE(Near(Pixel(150, 400), 255, 255, 255));  // in the hole
  EXPECT_TRUE(Near(Pixel(150, 450), 0, 0, 0));        // below it, dimmed
  EXPECT_TRUE(Near(Pixel(210, 400), 0, 0, 0));        // beside it
}

TEST_F(RenderTest, BestFitShrinksALongTextIntoItsRect) {
  SceneObject* box = Img(nullptr, {150, 300}, {200, 60})->Owner();
  box->GetComponent<Image>()->SetEnabled(false);
  auto* t = box->AddComponent<Text>();
  t->SetText("这是一段很长很长的作物介绍文字，需要缩小才能放进去");
  t->fontSize = 40;
  auto litOutside = [&] {
    std::string err;
    View::SaveScreenshot((root_ / "fit.png").string(), &err);
    SDL_Surface* s = View::GetRenderer()->Snapshot();
    int lit = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 300; ++x) {
        bool inside = x >= 50 && x < 250 && y >= 270 && y < 330;
        uint32_t v = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
        if (!inside && v != 0) ++lit;
      }
    SDL_FreeSurface(s);
    return lit;
  };
  EXPECT_GT(litOutside(), 100) << "at 40 px the text spills out of its rect";
  t->bestFit = true;
  EXPECT_EQ(litOutside(), 0);
}

TEST_F(RenderTest, TextDrawsInsideItsRectAndLayoutGroupsArrange) {
  SceneObject* row = Img(nullptr, {150, 500}, {300, 80})->Owner();
  row->GetComponent<Image>()->SetColor({0, 0, 0, 0});
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->padding = {5, 5, 0, 0};
  h->childAlignment = TextAnchor::MiddleLeft;
  std::vector<Image*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(Img("UI/white.png", {0, 0}, {50, 40}, row));
  SceneObject* label = Img(nullptr, {150, 200}, {280, 60})->Owner();
  label->GetComponent<Image>()->SetEnabled(false);
  auto* t = label->AddComponent<Text>();
  t->SetText("收获 12");
  t->fontSize = 40;
  UISystem::Layout();
  for (int i = 0; i < 3; ++i) {
    Point2 c[4];
    RectOf(cells[i]->Owner())->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x - (-150), 5 + i * 60, 0.01) << i;  // left edges at 5, 65, 125
  }
  // Some glyph pixels inside the label's rect, none above it.
  int lit = 0, above = 0;
  SDL_Surface* s = nullptr;
  std::string err;
  View::SaveScreenshot((root_ / "text.png").string(), &err);
  s = View::GetRenderer()->Snapshot();
  auto px = [&](int x, int y) { return static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF; };
  for (int y = 170; y < 230; ++y)
    for (int x = 10; x < 290; ++x) lit += px(x, y) != 0;
  for (int y = 120; y < 165; ++y)
    for (int x = 10; x < 290; ++x) above += px(x, y) != 0;
  SDL_FreeSurface(s);
  EXPECT_GT(lit, 200);
  EXPECT_EQ(above, 0);
}

}  // namespace

// Long headless runs may skip drawing frames; screenshots and captures still show the current state.
TEST_F(RenderTest, AViewThatDrawsOnlyForPicturesStillTakesThemOfTheCurrentState) {
  auto framePixel = [](int x, int y) {  // what the last frame left on the target, without drawing
    SDL_Surface* s = View::GetRenderer()->Snapshot();
    uint32_t v = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_FreeSurface(s);
    return SDL_Color{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
  };
  Image* img = Img("UI/white.png", {100, 100}, {80, 80});
  img->SetColor({1, 0, 0, 1});
  driver_.Step(1);
  ASSERT_TRUE(Near(framePixel(100, 100), 255, 0, 0));  // drawn every frame by default

  View::SetDrawEveryFrame(false);
  img->SetColor({0, 0, 1, 1});
  driver_.Step(3);
  EXPECT_TRUE(Near(framePixel(100, 100), 255, 0, 0)) << "a frame was drawn";
  EXPECT_TRUE(Near(Pixel(100, 100), 0, 0, 255)) << "the screenshot shows the current state";

  img->SetColor({0, 1, 0, 1});
  const auto capture = root_ / "capture.png";
  View::CaptureAfterFrames(2, capture.string());
  driver_.Step(3);
  ASSERT_TRUE(std::filesystem::exists(capture));
  SDL_Surface* shot = IMG_Load(capture.string().c_str());
  ASSERT_NE(shot, nullptr);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  uint32_t v = static_cast<uint32_t*>(argb->pixels)[100 * (argb->pitch / 4) + 100];
  EXPECT_TRUE(
      Near({static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255}, 0, 255, 0))
      << "the capture shows the current state";
  SDL_FreeSurface(argb);
  SDL_FreeSurface(shot);
}
