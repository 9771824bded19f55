/*
 * Checks two widgets on top of the resource fixture. A ButtonEx is loaded from a template and
 * clicked through pointer input, to show that it asks MusicManager for the click sound before its
 * listeners run and that the sound arrives later. A RichTextLabelEx is given texts, to show that
 * numbers are stored and displayed in short form and other texts are left as they are.
 */
#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "game/core/StringUtil.h"
#include "game/core/resource/MusicManager.h"
#include "game/ui/widgets/ButtonEx.h"
#include "game/ui/widgets/GameWidgets.h"
#include "game/ui/widgets/RichTextLabelEx.h"

using namespace eng;

namespace {

class ClickAndNumberTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    RegisterGameWidgets();
    WriteSound("Audio/Buttons.ogg", 0.2f);
  }
  void TearDown() override {
    MusicManager::DestroyInstance();
    ResourceFixture::TearDown();
  }
};

TEST_F(ClickAndNumberTest, ButtonExPlaysTheClickSoundThenRunsItsListeners) {
  WriteAsset("Templates/Btn.json", R"({"name": "Btn", "rect": {"size": [200, 100]},
      "components": [{"type": "Image"}, {"type": "ButtonEx"}]})");
  SceneObject* obj = AssetLoader::InstantiateNow("Btn", uiRoot, nullptr);
  ASSERT_NE(obj, nullptr);
  auto* b = obj->GetComponent<ButtonEx>();
  ASSERT_NE(b, nullptr);
  // 99 is a count the list cannot plausibly have, so a listener that never ran is not mistaken for
  // one that saw 0 sounds.
  size_t soundsAtClick = 99;
  int clicks = 0;
  b->onClick.AddListener([&] {
    ++clicks;
    soundsAtClick = MusicManager::Instance()->soundList.size();
  });
  driver.Step(1);
  Input::Get().PointerDown({375, 812});
  driver.Step(1);
  Input::Get().PointerUp({375, 812});
  driver.Step(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(soundsAtClick, 0u) << "the sound is asked for first and arrives later";
  Settle(0);
  ASSERT_EQ(MusicManager::Instance()->soundList.size(), 1u);
  EXPECT_TRUE(MusicManager::Instance()->soundList[0]->Clip()->Name().ends_with("Audio/Buttons.ogg"));

  // A button that cannot be clicked makes no sound either.
  b->interactable = false;
  b->Press();
  Settle(0);
  EXPECT_EQ(clicks, 1);
  // At most one, because the first sound may have left the list by now; a second would mean the
  // disabled button had played.
  EXPECT_LE(MusicManager::Instance()->soundList.size(), 1u);
}

TEST_F(ClickAndNumberTest, RichTextLabelExShortensNumbers) {
  SceneObject* o = SceneObject::Create("balance", uiRoot);
  auto* label = o->AddComponent<RichTextLabelEx>();
  struct Case {
    std::string in;
    bool number;
    double value;
  };
  // Surrounding spaces, thousands commas and exponents count as numbers. Trailing letters, a
  // second point, markup, hex and an unfinished exponent do not.
  const std::vector<Case> cases = {
      {"12345", true, 12345}, {"abc", false, 0},         {" 99 ", true, 99}, {"-1200.5", true, -1200.5},
      {"1,280", true, 1280},  {"2e3", true, 2000},       {"", false, 0},     {"12abc", false, 0},
      {"1.2.3", false, 0},    {"<sprite=1>5", false, 0}, {"0x1A", false, 0}, {"1e", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Set afresh for each row, so a value left by the row before cannot pass for a result.
    label->d = -7;
    label->SetText(c.in);
    if (c.number) {
      EXPECT_DOUBLE_EQ(label->d, c.value);
      EXPECT_EQ(label->GetText(), StringUtil::Numdispose(c.value));
    } else {
      EXPECT_EQ(label->d, -7) << "a text that is not a number leaves the number alone";
      EXPECT_EQ(label->GetText(), c.in);
    }
  }
  label->SetText("12345");
  EXPECT_NE(label->GetText(), "12345") << "shown in its short form";
}

}  // namespace
