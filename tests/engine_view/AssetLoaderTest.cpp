/*
 * Builds scene objects from JSON templates and checks what arrives, when, and under which errors.
 * The fixture writes pictures and templates to disk, the tests ask AssetLoader or TextureCache for
 * them, and then frames are stepped or loads settled to let the results in. Asynchronous requests
 * must not complete inside the call that made them, while InstantiateNow returns the object
 * directly but its pictures still come later. Failed requests report through an error text, the
 * log or a null result.
 */
#include "ViewFixture.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

class AssetLoaderTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The two pictures differ in width, 40 against 16, so a test can tell from the size which one
    // was taken.
    WritePng("UI/red.png", 40, 20, {255, 0, 0, 255});
    WritePng("UI/blue.png", 16, 16, {0, 0, 255, 255});
    // The icon is declared 10 by 10 with nativeSize set, so its rectangle must change once the
    // picture is in.
    WriteFile("Templates/Panel.json", R"({
      "name": "Panel", "rect": {"anchor": "stretch"},
      "children": [
        {"name": "close_btn", "rect": {"size": [80, 80]}, "components": [{"type": "Image", "sprite": "UI/red.png"}, {"type": "Button"}]},
        {"name": "title_txt", "rect": {"size": [300, 60]}, "components": [{"type": "Text", "text": "标题"}]},
        {"name": "icon_img", "rect": {"size": [10, 10]}, "components": [{"type": "Image", "sprite": "UI/red.png", "nativeSize": true}]}
      ]})");
  }
  // Images and world sprites load their pictures the same way.
  template <class W>
  void CheckPictureRequests(SceneObject* parent) {
    // The later of two requests wins, whichever picture decodes first.
    W* w = SceneObject::Create("w", parent)->template AddComponent<W>();
    w->LoadSprite("UI/red.png");
    // Asked for before the first request has settled, so the result of the red one arrives when it
    // is already out of date.
    w->LoadSprite("UI/blue.png");
    SettleLoads();
    // A failed ASSERT returns from this helper alone; the calling test carries on with its next
    // block.
    ASSERT_NE(w->Sprite(), nullptr);
    EXPECT_EQ(w->Sprite()->Width(), 16);
    EXPECT_EQ(w->SpriteAddress(), "UI/blue.png");
    // An empty address clears at once, and a picture asked for before it is dropped.
    w->LoadSprite("UI/red.png");
    // The red request is still pending here, so clearing has to cancel it as well as empty the
    // sprite.
    w->LoadSprite("");
    EXPECT_EQ(w->Sprite(), nullptr);
    SettleLoads();
    EXPECT_EQ(w->Sprite(), nullptr);
    // A picture that arrives while its object is being destroyed is not taken.
    W* dying = SceneObject::Create("dying", parent)->template AddComponent<W>();
    dying->LoadSprite("UI/red.png");
    SceneObject::Destroy(dying->Owner());
    // Flush brings the pending load to its end without stepping a frame, so the object is marked
    // for destruction but can still be read on the next line.
    TextureCache::Get().Flush();
    EXPECT_EQ(dying->Sprite(), nullptr);
  }
};

TEST_F(AssetLoaderTest, InstantiateCompletesOnALaterFrameWithCloneName) {
  SceneObject* got = nullptr;
  int calls = 0;
  AssetLoader::Instantiate("Panel", uiRoot_, [&](SceneObject* o) {
    // Keeps the object and counts the calls, so a callback that ran twice fails as well as one
    // that never ran.
    got = o;
    ++calls;
  });
  EXPECT_EQ(calls, 0) << "a load never completes inside the call that started it";
  driver_.Step(1);
  ASSERT_EQ(calls, 1);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Name(), "Panel(Clone)");
  EXPECT_EQ(got->Parent(), uiRoot_);
  EXPECT_NE(got->Find("close_btn")->GetComponent<Button>(), nullptr);
  EXPECT_EQ(got->Find("title_txt")->GetComponent<Text>()->GetText(), "标题");
}

TEST_F(AssetLoaderTest, PictureArrivesLaterAndSetsNativeSize) {
  SceneObject* panel = AssetLoader::InstantiateNow("Panel", uiRoot_, nullptr);
  ASSERT_NE(panel, nullptr);
  Image* icon = panel->Find("icon_img")->GetComponent<Image>();
  // The panel is usable before its pictures are decoded, so code that needs the sprite must allow
  // for null.
  EXPECT_EQ(icon->Sprite(), nullptr);
  SettleLoads();
  ASSERT_NE(icon->Sprite(), nullptr);
  EXPECT_EQ(icon->Sprite()->Width(), 40);
  // The 10 by 10 from the template gives way to the picture's own 40 by 20.
  EXPECT_FLOAT_EQ(RectOf(icon->Owner())->Width(), 40);
  EXPECT_FLOAT_EQ(RectOf(icon->Owner())->Height(), 20);
}

TEST_F(AssetLoaderTest, LateCallbacksFindNothingAndDoNothing) {
  // The parent goes away while the template loads: nothing is built, the callback is dropped.
  SceneObject* parent = SceneObject::Create("parent", uiRoot_);
  int calls = 0;
  AssetLoader::Instantiate("Panel", parent, [&](SceneObject*) { ++calls; });
  SceneObject::Destroy(parent);
  // More frames than a load needs, so a late callback would have had its chance to run.
  driver_.Step(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(uiRoot_->Find("Panel(Clone)"), nullptr);

  // An image destroyed before its picture arrives is left alone.
  SceneObject* holder = SceneObject::Create("holder", uiRoot_);
  Image* img = holder->AddComponent<Image>();
  // A Ref turns false when its object is gone, so it can be tested after the destruction, where
  // the raw pointer could not be used.
  Ref<Image> ref(img);
  img->LoadSprite("UI/red.png");
  SceneObject::Destroy(holder);
  SettleLoads();
  EXPECT_FALSE(ref);
}

TEST_F(AssetLoaderTest, PicturesFollowTheLatestRequestForImagesAndSprites) {
  {
    SCOPED_TRACE("Image");
    CheckPictureRequests<Image>(uiRoot_);
  }
  {
    SCOPED_TRACE("SpriteRenderer");
    // World sprites are made without a parent, outside the UI root.
    CheckPictureRequests<SpriteRenderer>(SceneObject::Create("world"));
  }
}

TEST_F(AssetLoaderTest, CachedPictureStillArrivesOnALaterFrame) {
  SettleLoads();
  // Puts the picture in the cache first, so the Load below has nothing left to wait for. It must
  // still answer on a later frame, which gives callers one order of events whether or not the
  // picture was cached.
  ASSERT_NE(TextureCache::Get().LoadNow("UI/red.png"), nullptr);
  bool arrived = false;
  TextureCache::Get().Load("UI/red.png", [&](TexturePtr t) { arrived = t != nullptr; });
  EXPECT_FALSE(arrived);
  driver_.Step(1);
  EXPECT_TRUE(arrived);
}

TEST_F(AssetLoaderTest, MissingPictureStillCompletesWithNothing) {
  LogCapture log;
  bool called = false;
  // Starts as a non-null dummy, so the null at the end proves the callback delivered it.
  TexturePtr got = std::make_shared<Texture>(nullptr, 1, 1, "x");
  TextureCache::Get().Load("UI/none.png", [&](TexturePtr t) {
    called = true;
    got = t;
  });
  SettleLoads();
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(log.Contains("UI/none.png"));
}

TEST_F(AssetLoaderTest, TemplateErrorsNameTheTemplateAndTheFault) {
  struct Case {
    const char* file;
    const char* body;
    const char* expected;
  };
  // Every template carries one fault and a distinct piece of the message expected for it. The
  // cycle case names itself as its own child, which would build without end if it were not
  // detected.
  const std::vector<Case> cases = {
      {"Unknown", R"({"name": "Unknown", "components": [{"type": "Sparkle"}]})", "unknown component type \"Sparkle\""},
      {"NoName", R"({"name": "NoName", "children": [{"rect": {}}]})", "every node needs a \"name\""},
      {"BadJson", R"({"name": )", "not valid JSON"},
      {"Cycle", R"({"name": "Cycle", "children": [{"template": "Cycle"}]})", "includes itself"},
      {"BadAnchor", R"({"name": "BadAnchor", "rect": {"anchor": "middle"}})", "unknown anchor"},
      {"BadBorder",
       R"({"name": "BadBorder", "components": [{"type": "Image", "imageType": "sliced", "border": [1, 2]}]})",
       "border is [left, bottom, right, top]"},
      {"BadSlider", R"({"name": "BadSlider", "rect": {}, "components": [{"type": "Slider", "fill": "nothing"}]})",
       "field \"fill\": no node named \"nothing\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(std::string("Templates/") + c.file + ".json", c.body);
    LogCapture log;
    std::string error;
    EXPECT_EQ(AssetLoader::InstantiateNow(c.file, uiRoot_, &error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The name is searched with its quotes, so that it matches the template's name as the message
    // prints it.
    EXPECT_NE(error.find(std::string("\"") + c.file + "\""), std::string::npos) << error;
    // One fault gives one error line, even though the text is also handed back through the
    // pointer.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  std::string error;
  // This address is refused for its form, before a file could matter.
  EXPECT_EQ(AssetLoader::InstantiateNow("../escape", uiRoot_, &error), nullptr);
  EXPECT_NE(error.find("bad asset address"), std::string::npos) << error;
  // Lets a frame pass before counting, so that objects waiting for destruction are gone.
  driver_.Step(1);
  EXPECT_EQ(uiRoot_->ChildCount(), 0u) << "a failed instance leaves nothing behind";
}

TEST_F(AssetLoaderTest, NestedTemplatesAndClones) {
  // The including node overrides the nested template's own name and active state: the child is
  // called inner, not Panel, and starts inactive.
  WriteFile("Templates/Outer.json", R"({"name": "Outer", "rect": {}, "children": [
      {"template": "Panel", "name": "inner", "active": false}]})");
  SceneObject* outer = AssetLoader::InstantiateNow("Outer", uiRoot_, nullptr);
  ASSERT_NE(outer, nullptr);
  SceneObject* inner = outer->FindChild("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->ActiveSelf());
  EXPECT_NE(inner->Find("close_btn"), nullptr);
  SceneObject* copy = AssetLoader::Clone(inner, uiRoot_, nullptr);
  ASSERT_NE(copy, nullptr);
  // Clone keeps the source's name, unlike Instantiate, which adds the (Clone) suffix.
  EXPECT_EQ(copy->Name(), "inner");
  EXPECT_NE(copy->Find("title_txt"), nullptr);
  EXPECT_NE(copy, inner);
}

}  // namespace

#include "engine/ui/SpriteAnimation.h"
#include "engine/ui/SpriteRenderer.h"

namespace {

TEST_F(AssetLoaderTest, SpriteAnimationFlipsFramesAtItsRate) {
  WritePng("NPC/walk1.png", 10, 20, {255, 0, 0, 255});
  WritePng("NPC/walk2.png", 12, 20, {0, 0, 255, 255});
  WriteFile("Templates/Walker.json", R"({"name": "Walker", "children": [{"name": "walk",
      "components": [{"type": "SpriteRenderer"},
                     {"type": "SpriteAnimation", "frames": ["NPC/walk1.png", "NPC/walk2.png"], "fps": 6}]}]})");
  SceneObject* w = AssetLoader::InstantiateNow("Walker", nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  auto* sprite = w->Find("walk")->GetComponent<SpriteRenderer>();
  auto* anim = w->Find("walk")->GetComponent<SpriteAnimation>();
  driver_.Step(1);  // frames are asked for when the animation starts
  // Both frames should be loaded before watching starts, so that the flips depend on the
  // animation's clock and not on decoding.
  SettleLoads();
  ASSERT_NE(sprite->Sprite(), nullptr);
  std::vector<std::string> seen;
  for (int f = 0; f < 40; ++f) {
    driver_.Step(1);
    const std::string& a = sprite->SpriteAddress();
    // Records an address only when it changes. Over 40 steps a flip every 10 frames leaves at
    // least four entries, alternating between the two pictures.
    if (seen.empty() || seen.back() != a) seen.push_back(a);
  }
  // 6 frames a second at 60 frames a second: a new picture every 10 frames, round and round.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(seen[0], seen[2]);
  anim->Stop();
  // A copy, since SpriteAddress can hand out a reference that would follow later changes and make
  // the comparison pass regardless.
  std::string held = sprite->SpriteAddress();
  // Thirty frames would bring three flips if the animation were still running.
  driver_.Step(30);
  EXPECT_EQ(sprite->SpriteAddress(), held);
}

}  // namespace

namespace {

TEST_F(AssetLoaderTest, ToolsMayTakeUnknownTypesTheGameRefuses) {
  WriteFile("Templates/GamePanel.json",
            R"({"name": "GamePanel", "rect": {}, "components": [{"type": "KichenPanelCtrl"}]})");
  LogCapture log;
  EXPECT_EQ(AssetLoader::InstantiateNow("GamePanel", uiRoot_, nullptr), nullptr);
  int seen = 0;
  // Replaces the refusal of unknown types with a plain Component. The factory is registered
  // globally and captures seen by reference, so it must be removed before this test returns.
  ComponentRegistry::SetUnknownTypeFactory([&](SceneObject& o, const nlohmann::json& d, BuildContext&) -> Component* {
    seen += d["type"] == "KichenPanelCtrl";
    return o.AddComponent<Component>();
  });
  EXPECT_NE(AssetLoader::InstantiateNow("GamePanel", uiRoot_, nullptr), nullptr);
  ComponentRegistry::SetUnknownTypeFactory(nullptr);
  // One unknown component in the template, so one call for it.
  EXPECT_EQ(seen, 1);
  // With the factory gone the same template is refused again, so the earlier success left nothing
  // behind.
  EXPECT_EQ(AssetLoader::InstantiateNow("GamePanel", uiRoot_, nullptr), nullptr);
}

}  // namespace
