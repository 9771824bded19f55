/*
 * Checks three small widgets: OutlineSelector copies a font style from the settings file to the
 * label beside it, ToggleEx colours its labels by its state, and Rotate turns its object over
 * time. The fixture writes a style file with one font unit and two styles, and resets
 * FontStyleManager before and after each test because its styles are shared. Widgets that act on
 * start need one driver step before their effect can be read.
 */
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/GameWidgets.h"
#include "game/ui/widgets/OutlineSelector.h"
#include "game/ui/widgets/Rotate.h"
#include "game/ui/widgets/ToggleEx.h"

using namespace eng;

namespace {

class LabelWidgetsTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    RegisterGameWidgets();
    WriteFile("Settings/OutlineAsset.json", R"({"fontUnitList": [{"tAsset": "Number", "outlineList": [
        {"name": "DEFAULT", "outlineWidth": 0},
        {"name": "NUM_1", "outlineWidth": 3, "outlineColor": "#7A3A12FF", "shadowOffset": 2, "shadowColor": "#00000080"}]}]})");
    // Drops styles that were read earlier, so the file just written is the one in use.
    FontStyleManager::Reset();
  }
  void TearDown() override {
    FontStyleManager::Reset();
    ViewFixture::TearDown();
  }
  Text* MakeLabel() {
    SceneObject* o = SceneObject::Create("label", uiRoot_);
    Text* t = o->AddComponent<Text>();
    // Neither this font nor the width of 1 appears in the style file, so a label that was left
    // alone can be recognised.
    t->font = "Body";
    t->outlineWidth = 1;
    return t;
  }
};

TEST_F(LabelWidgetsTest, OutlineSelectorAppliesAStyleOrLeavesTheLabelUntouched) {
  struct Case {
    int font, out;
    bool applied;
  };
  // Font unit 0 has styles 0 and 1. Styles 2 and 4 are past the end of its list and font unit 1
  // does not exist; in these cases the label must stay as it was.
  const std::vector<Case> cases = {{0, 1, true}, {0, 0, true}, {0, 2, false}, {0, 4, false}, {1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.font) + "/" + std::to_string(c.out));
    Text* label = MakeLabel();
    auto* sel = label->Owner()->AddComponent<OutlineSelector>();
    sel->fontType = static_cast<FontStyleType>(c.font);
    sel->outType = static_cast<OutlineStyleType>(c.out);
    sel->Apply();
    EXPECT_EQ(label->font, c.applied ? "Number" : "Body");
    // 1 is the label's own width, 3 comes from NUM_1 and 0 from DEFAULT.
    int expectedWidth = !c.applied ? 1 : c.out == 1 ? 3 : 0;
    EXPECT_EQ(label->outlineWidth, expectedWidth);
    if (c.applied && c.out == 1) {
      EXPECT_EQ(label->outlineColor, *Color::FromHex("#7A3A12"));
      EXPECT_EQ(label->shadowOffset, 2);
    }
    EXPECT_EQ(sel->text.Get(), label);
  }
  EXPECT_EQ(FontStyleManager::GetFontUnit(-1), nullptr);
  EXPECT_EQ(FontStyleManager::GetFontUnit(1), nullptr);
  ASSERT_NE(FontStyleManager::GetFontUnit(0), nullptr);
  EXPECT_EQ(FontStyleManager::GetFontUnit(0)->outlineList.size(), 2u);
}

TEST_F(LabelWidgetsTest, OutlineSelectorRunsWhenItStarts) {
  Text* label = MakeLabel();
  auto* sel = label->Owner()->AddComponent<OutlineSelector>();
  sel->outType = OutlineStyleType::NUM_1;
  driver_.Step(1);
  EXPECT_EQ(label->font, "Number");
  EXPECT_EQ(label->outlineWidth, 3);
}

TEST_F(LabelWidgetsTest, ToggleExRecoloursItsLabels) {
  SceneObject* o = SceneObject::Create("tog", uiRoot_);
  auto* tog = o->AddComponent<ToggleEx>();
  Text* a = MakeLabel();
  Text* b = MakeLabel();
  tog->text = {Ref<Text>(a), Ref<Text>(b)};
  const Color off1{0.5f, 0.5f, 0.5f, 1}, off2{0.4f, 0.4f, 0.4f, 1}, on1{1, 0, 0, 1}, on2{0, 1, 0, 1};
  tog->normalColor = {off1, off2};
  tog->changeColor = {on1, on2};
  // The toggle has not started yet, so the colours checked below come from its start in the next
  // step.
  tog->SetIsOn(true, false);
  driver_.Step(1);  // Start colours for the current state
  EXPECT_EQ(a->GetColor(), on1);
  EXPECT_EQ(b->GetColor(), on2);
  tog->SetIsOn(false);
  EXPECT_EQ(a->GetColor(), off1);
  EXPECT_EQ(b->GetColor(), off2);
  tog->SetIsOn(true);
  EXPECT_EQ(b->GetColor(), on2);

  // Without change colours nothing is recoloured; shorter colour lists colour what they cover.
  tog->changeColor.clear();
  a->SetColor(Color::White());
  tog->SetIsOn(false);
  EXPECT_EQ(a->GetColor(), Color::White());
  tog->changeColor = {on1};
  tog->SetIsOn(true);
  EXPECT_EQ(a->GetColor(), on1);
  // changeColor now has one entry, which covers a alone. b still has on2 from the earlier switch,
  // since the switch to off happened while changeColor was empty and recoloured nothing.
  EXPECT_EQ(b->GetColor(), on2);
}

TEST_F(LabelWidgetsTest, RotateSpinsAboutYAtOneHundredDegreesASecond) {
  SceneObject* parent = SceneObject::Create("parent");
  // The parent's tilt makes world and local angles differ. It must show in the world z of 30 and
  // must not be written into the coin's local z, which stays 0.
  parent->GetTransform().localEulerAngles = {0, 0, 30};
  SceneObject* coin = SceneObject::Create("coin", parent);
  coin->GetTransform().localEulerAngles = {10, 5, 0};
  coin->AddComponent<Rotate>();
  driver_.Step(60);  // one second at 60 fps; the first update also turns
  Vec3 world = WorldEulerAngles(coin);
  EXPECT_NEAR(world.x, 10, 1e-3);
  EXPECT_NEAR(world.z, 30, 1e-3);
  // 60 frames of 1/60 second at 100 degrees a second add 100 to the starting 5.
  EXPECT_NEAR(world.y, 5 + 100, 1e-2);
  EXPECT_NEAR(coin->GetTransform().localEulerAngles.z, 0, 1e-3);
}

}  // namespace
