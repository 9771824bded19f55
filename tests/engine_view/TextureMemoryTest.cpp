// Pictures are held once and only while wanted: a software texture's pixels are not copied for the
// pre-scaling, a released picture is not kept by a decode still on its way, and a sprite can let
// go of its picture and take it back.
#include <chrono>
#include <cstring>
#include <thread>

#include "ViewFixture.h"
#include "engine/ui/SpriteRenderer.h"

using namespace eng;

namespace {

class TextureMemoryTest : public ViewFixture {
 protected:
  TextureMemoryTest() : ViewFixture(RenderBackend::Offscreen, 200, 200) {}
  void SetUp() override {
    ViewFixture::SetUp();
    // 3 x 2 pixels of distinct colours, so a copy in the wrong order shows.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int i = 0; i < 6; ++i) px[(i / 3) * (s->pitch / 4) + i % 3] = 0xff000000u | (0x2a1f00u * (i + 1));
    IMG_SavePNG(s, (root_ / "UI/six.png").string().c_str());
    SDL_FreeSurface(s);
    WritePng("UI/a.png", 4, 4, {10, 20, 30, 255});
  }
};

TEST_F(TextureMemoryTest, ASoftwareTextureLendsItsOwnPixelsForPreScaling) {
  TexturePtr t = TextureCache::Get().LoadNow("UI/six.png");
  ASSERT_TRUE(t && t->Handle() && t->Pixels());
  void* locked = nullptr;
  int pitch = 0;
  ASSERT_EQ(SDL_LockTexture(t->Handle(), nullptr, &locked, &pitch), 0);
  SDL_UnlockTexture(t->Handle());
  EXPECT_EQ(locked, t->Pixels()->pixels) << "a second copy of the pixels is kept";
  SDL_Surface* file = IMG_Load((root_ / "UI/six.png").string().c_str());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ(std::memcmp(static_cast<char*>(t->Pixels()->pixels) + y * t->Pixels()->pitch,
                          static_cast<char*>(argb->pixels) + y * argb->pitch, 12),
              0);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(file);
  // Scaled up through those pixels, the picture still reads as its corner colours.
  Renderer* r = View::GetRenderer();
  r->Clear(Color::Black());
  r->DrawRect(t.get(), nullptr, {0, 0, 150, 100}, Affine2{}, Color::White());
  r->Present();
  SDL_Surface* shot = r->Snapshot();
  ASSERT_TRUE(shot);
  uint32_t topLeft = static_cast<uint32_t*>(shot->pixels)[2 * (shot->pitch / 4) + 2];
  EXPECT_EQ(topLeft & 0xffffffu, 0x2a1f00u);
  SDL_FreeSurface(shot);
}

TEST_F(TextureMemoryTest, AReleasedPictureIsDeliveredButNotKept) {
  struct Case {
    const char* what;
    bool release;
  };
  for (const Case& c : {Case{"kept", false}, Case{"released while decoding", true}}) {
    SCOPED_TRACE(c.what);
    TextureCache::Get().Clear();
    TexturePtr got;
    TextureCache::Get().Load("UI/a.png", [&](TexturePtr t) { got = t; });
    if (c.release) TextureCache::Get().Release("UI/a.png");
    TextureCache::Get().Flush();
    ASSERT_TRUE(got);
    EXPECT_EQ(TextureCache::Get().Find("UI/a.png") != nullptr, !c.release);
  }
  // Asked for again while on its way, it is kept after all.
  TextureCache::Get().Clear();
  TextureCache::Get().Load("UI/a.png", nullptr);
  TextureCache::Get().Release("UI/a.png");
  TextureCache::Get().Load("UI/a.png", nullptr);
  TextureCache::Get().Flush();
  EXPECT_TRUE(TextureCache::Get().Find("UI/a.png"));
}

TEST_F(TextureMemoryTest, ACancelledLoadMakesNoPictureAndALaterOneDoes) {
  // Queued or already decoded on the worker (it decodes a tiny picture well within the pause): the
  // same outcome either way.
  for (bool decodedFirst : {false, true}) {
    SCOPED_TRACE(decodedFirst ? "cancelled once decoded" : "cancelled at once");
    TextureCache::Get().Clear();
    int calls = 0;
    TextureCache::Get().Load("UI/a.png", [&](TexturePtr) { ++calls; });
    if (decodedFirst) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TextureCache::Get().Cancel("UI/a.png");
    TextureCache::Get().Flush();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(TextureCache::Get().Find("UI/a.png"));
    EXPECT_TRUE(TextureCache::Get().Idle());
    TexturePtr got;
    TextureCache::Get().Load("UI/a.png", [&](TexturePtr t) { got = t; });
    TextureCache::Get().Flush();
    EXPECT_TRUE(got);
  }
}

TEST_F(TextureMemoryTest, ASpriteLetsGoOfItsPictureAndTakesItBack) {
  SceneObject* o = SceneObject::Create("night");
  auto* s = o->AddComponent<SpriteRenderer>();
  s->LoadSprite("UI/a.png");
  s->Unload();  // before the decode arrives: the load is dropped
  SettleLoads();
  EXPECT_FALSE(s->Sprite());
  EXPECT_TRUE(s->Unloaded());
  EXPECT_EQ(s->SpriteAddress(), "UI/a.png");
  s->Reload();
  SettleLoads();
  ASSERT_TRUE(s->Sprite());
  EXPECT_EQ(s->Sprite()->Width(), 4);
  std::weak_ptr<Texture> held = s->Sprite();
  s->Unload();
  TextureCache::Get().Release("UI/a.png");
  EXPECT_TRUE(held.expired()) << "the picture outlived its last user";
  s->Reload();
  SettleLoads();
  EXPECT_TRUE(s->Sprite());
  EXPECT_FALSE(s->Unloaded());
}

// Widgets can outlive the view (a scene torn down after it stopped): their pictures let go of the
// handles the renderer freed, instead of freeing them again when the widgets go.
TEST_F(TextureMemoryTest, PicturesHeldPastTheRendererLetGoOfItsHandles) {
  Image* img = Img("UI/a.png", {50, 50}, {20, 20});
  TexturePtr shared = TextureCache::Get().LoadNow("UI/six.png");  // a picture lending its pixels
  ASSERT_TRUE(img->Sprite() && img->Sprite()->Handle());
  ASSERT_TRUE(shared && shared->Handle() && shared->Pixels());
  View::Stop();
  EXPECT_EQ(img->Sprite()->Handle(), nullptr);
  EXPECT_EQ(shared->Handle(), nullptr);
  EXPECT_EQ(shared->Pixels(), nullptr);
  EXPECT_EQ(img->Sprite()->Width(), 4) << "the size stays known for layout";
  SceneObject::Destroy(img->Owner());
  shared.reset();
  driver_.Step(1);
}

}  // namespace
