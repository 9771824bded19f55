/*
 * Checks that ResourceManager answers requests for pictures, template instances and sound clips
 * through callbacks on a later frame, not inside the call. SetUp writes a few small assets, a test
 * sends its requests, and Settle runs the frames in which the answers arrive. The callbacks write
 * to locals of the test by reference, so Settle has to run before the test returns. Variables
 * start with values that no expected answer has, which tells a callback that ran from one that did
 * not.
 */
#include "ResourceFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/core/resource/ResourceManager.h"

namespace {

class ResourceManagerTest : public ResourceFixture {
 protected:
  // The two pictures differ in width, so a test can tell which one landed from the sprite alone: 8
  // is 20001 and 16 is 20002. Icon 99999, Audio/None.ogg and the template Nothing_Here are not
  // written here, and the tests for missing assets rely on that.
  void SetUp() override {
    ResourceFixture::SetUp();
    WritePng("Icon/Item/20001.png", 8, 4);
    WritePng("Icon/Item/20002.png", 16, 16);
    WriteSound("Audio/Buttons.ogg", 0.2f);
    WriteAsset("Templates/Crop_20001_Grow.json",
               R"({"name":"Crop_20001_Grow","components":[{"type":"SpriteRenderer"}]})");
  }
  // The object starts inactive so that a test can see the request itself switch it on.
  eng::Image* MakeImage() {
    auto* obj = eng::SceneObject::Create("crop_icon", uiRoot);
    obj->SetActive(false);
    return obj->AddComponent<eng::Image>();
  }
};

TEST_F(ResourceManagerTest, ImageIsShownActivatedAndReportedOnALaterFrame) {
  eng::Image* img = MakeImage();
  int gotIndex = -1;
  eng::SceneObject* gotObj = nullptr;
  ResourceManager::Instance()->GetImageAndSet(
      "Icon/Item/20001.png", img,
      [&](int i, eng::SceneObject* o) {
        gotIndex = i;
        gotObj = o;
      },
      3);
  // Checked before any frame runs: -1 shows that the callback has not fired within the call, even
  // for a file on local disk.
  EXPECT_EQ(gotIndex, -1);
  EXPECT_FALSE(img->Sprite());
  Settle();
  EXPECT_EQ(gotIndex, 3);
  EXPECT_EQ(gotObj, img->Owner());
  EXPECT_TRUE(img->Owner()->ActiveSelf());
  ASSERT_TRUE(img->Sprite());
  EXPECT_EQ(img->Sprite()->Width(), 8);
}

TEST_F(ResourceManagerTest, ImageGoneBeforeArrivalIsLeftAlone) {
  eng::Image* img = MakeImage();
  bool called = false;
  ResourceManager::Instance()->GetImageAndSet("Icon/Item/20001.png", img,
                                              [&](int, eng::SceneObject*) { called = true; });
  // The owner goes while the request is still pending, so the answer must drop both the picture
  // and the callback.
  eng::SceneObject::Destroy(img->Owner());
  Settle();
  EXPECT_FALSE(called);
}

TEST_F(ResourceManagerTest, NewestPictureWinsWhenAnswersCrossOver) {
  // 20002 is already cached (answers next frame); 20001 must still be decoded and would land last.
  eng::Image* warm = MakeImage();
  ResourceManager::Instance()->GetImageAndSet("Icon/Item/20002.png", warm, nullptr);
  Settle();
  eng::Image* img = MakeImage();
  int calls = 0;
  ResourceManager::Instance()->GetImageAndSet("Icon/Item/20001.png", img, [&](int, eng::SceneObject*) { ++calls; });
  ResourceManager::Instance()->GetImageAndSet("Icon/Item/20002.png", img, [&](int, eng::SceneObject*) { ++calls; });
  Settle();
  // The overtaken request still reports, so callers that count answers get one for each request;
  // only its picture is discarded.
  EXPECT_EQ(calls, 2);
  ASSERT_TRUE(img->Sprite());
  EXPECT_EQ(img->Sprite()->Width(), 16);
}

TEST_F(ResourceManagerTest, MissingPictureStillCompletesAndKeepsThePicture) {
  eng::Image* img = MakeImage();
  ResourceManager::Instance()->GetImageAndSet("Icon/Item/20001.png", img, nullptr);
  Settle();
  auto before = img->Sprite();
  bool called = false;
  ResourceManager::Instance()->GetImageAndSet("Icon/Item/99999.png", img,
                                              [&](int, eng::SceneObject*) { called = true; });
  Settle();
  EXPECT_TRUE(called);
  EXPECT_EQ(img->Sprite(), before);
}

TEST_F(ResourceManagerTest, SpriteForm) {
  auto* sprite = eng::SceneObject::Create("plot")->AddComponent<eng::SpriteRenderer>();
  bool called = false;
  // This overload takes a callback without arguments, unlike the index and object of the Image
  // form.
  ResourceManager::Instance()->GetImageAndSet("Icon/Item/20002.png", sprite, [&] { called = true; });
  EXPECT_FALSE(called);
  Settle();
  EXPECT_TRUE(called);
  ASSERT_TRUE(sprite->Sprite());
  ResourceManager::Instance()->GetImageAndSet("Icon/Item/20001.png", sprite, nullptr);  // no callback is fine
  Settle();
  EXPECT_EQ(sprite->Sprite()->Width(), 8);
}

TEST_F(ResourceManagerTest, TemplateInstanceAtTheTopLevel) {
  eng::SceneObject* got = nullptr;
  ResourceManager::Instance()->InstantiateTemplate("Crop_20001_Grow", [&](eng::SceneObject* o) { got = o; });
  EXPECT_FALSE(got);
  Settle();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Name(), "Crop_20001_Grow(Clone)");
  EXPECT_EQ(got->Parent(), nullptr);
  EXPECT_TRUE(got->GetComponent<eng::SpriteRenderer>());

  bool called = false;
  // A non-null marker that is never dereferenced: only a callback that delivers null can turn it
  // into nullptr.
  got = reinterpret_cast<eng::SceneObject*>(1);
  ResourceManager::Instance()->InstantiateTemplate("Nothing_Here", [&](eng::SceneObject* o) {
    called = true;
    got = o;
  });
  ResourceManager::Instance()->InstantiateTemplate("Crop_20001_Grow", nullptr);
  Settle();
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
}

TEST_F(ResourceManagerTest, SoundClipsLoadOnceAndMissingOnesGiveNull) {
  // Starts as a real clip, so the null expected at the end proves that the callback for the
  // missing file ran.
  std::shared_ptr<eng::AudioClip> a, b, missing = eng::AudioClip::Silent(1);
  ResourceManager::Instance()->LoadAudioAsset("Audio/Buttons.ogg", [&](std::shared_ptr<eng::AudioClip> c) { a = c; });
  // Sent before the first request is answered, so sharing one clip has to work for requests in
  // flight, not just for a finished load.
  ResourceManager::Instance()->LoadAudioAsset("Audio/Buttons.ogg", [&](std::shared_ptr<eng::AudioClip> c) { b = c; });
  ResourceManager::Instance()->LoadAudioAsset("Audio/None.ogg",
                                              [&](std::shared_ptr<eng::AudioClip> c) { missing = c; });
  // No result is checked here: a path that climbs out of the folder, with no callback to tell,
  // only has to get through Settle.
  ResourceManager::Instance()->LoadAudioAsset("../outside.ogg", nullptr);
  EXPECT_FALSE(a);
  Settle();
  ASSERT_TRUE(a);
  // Compares the pointers, so two equal but separately loaded clips would fail.
  EXPECT_EQ(a, b);
  EXPECT_NEAR(a->Length(), 0.2f, 0.01f);
  EXPECT_EQ(missing, nullptr);
}

}  // namespace
