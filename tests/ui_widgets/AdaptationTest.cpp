/*
 * Checks how the UI follows the shape of the screen: AdaptiveCanvas picks the scale mode of the
 * canvas from width divided by height, and AdaptivePanel reshapes its own rectangle to suit that
 * choice. The fixture puts one AdaptiveCanvas with a 750 x 1334 reference on the UI root. A test
 * sets a size with Screen::Set and must then step the driver, because the change is picked up
 * during a frame. Sizes in layout units are read after UISystem::Layout. The panel finds the
 * canvas through AdaptiveCanvas::Instance and does nothing without it.
 */
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/ui/widgets/AdaptiveCanvas.h"
#include "game/ui/widgets/AdaptivePanel.h"
#include "game/ui/widgets/GameWidgets.h"

using namespace eng;

namespace {

class AdaptationTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    RegisterGameWidgets();
    adaptive_ = uiRoot_->AddComponent<AdaptiveCanvas>();
    adaptive_->referenceResolutoin = {750, 1334};
  }
  AdaptiveCanvas* adaptive_ = nullptr;
};

TEST_F(AdaptationTest, PlanFollowsTheScreenShape) {
  struct Case {
    int w, h;
    AdaptivePlan plan;
    ScaleMode mode;
    float match;
  };
  // Width divided by height decides. From 0.4 to 0.6 the canvas matches the width (0), from 1.6 to
  // 2.5 the height (1), and other shapes expand. The rows sit on or just beside three of these
  // limits.
  const std::vector<Case> cases = {
      {1080, 2340, AdaptivePlan::Match, ScaleMode::MatchWidthOrHeight, 0},  // aspect 0.46: by width
      {1536, 2048, AdaptivePlan::Expand, ScaleMode::Expand, 0},             // tablet 0.75
      {2340, 1080, AdaptivePlan::Match, ScaleMode::MatchWidthOrHeight, 1},  // landscape 2.17: by height
      {1024, 1024, AdaptivePlan::Expand, ScaleMode::Expand, 0},             // square
      {400, 1000, AdaptivePlan::Match, ScaleMode::MatchWidthOrHeight, 0},   // 0.4 is inside
      {600, 1000, AdaptivePlan::Match, ScaleMode::MatchWidthOrHeight, 0},   // 0.6 is inside
      {390, 1000, AdaptivePlan::Expand, ScaleMode::Expand, 0},              // longer than 2:5
      {1600, 1000, AdaptivePlan::Match, ScaleMode::MatchWidthOrHeight, 1},  // 1.6 is inside
      {2600, 1000, AdaptivePlan::Expand, ScaleMode::Expand, 0},             // wider than 2.5
  };
  Canvas* canvas = uiRoot_->GetComponent<Canvas>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::Set(c.w, c.h);
    driver_.Step(1);
    EXPECT_EQ(adaptive_->adaptivePlan, c.plan);
    EXPECT_EQ(canvas->scaleMode, c.mode);
    // In Expand mode the match value has no effect, so the 0 in those rows is not compared.
    if (c.mode == ScaleMode::MatchWidthOrHeight) {
      EXPECT_EQ(canvas->matchWidthOrHeight, c.match);
    }
    EXPECT_EQ(adaptive_->lastwidth, c.w);
    EXPECT_EQ(adaptive_->lastheight, c.h);
    EXPECT_EQ(canvas->referenceResolution, (Point2{750, 1334}));
  }
  EXPECT_EQ(AdaptiveCanvas::Instance, adaptive_);
}

TEST_F(AdaptationTest, AdaptsOnlyWhenTheSizeChanges) {
  Screen::Set(1080, 2340);
  driver_.Step(1);
  // Someone else changes the scaler; the same screen size does not re-adapt.
  Canvas* canvas = uiRoot_->GetComponent<Canvas>();
  // Shrink is a mode that none of the plans above sets, so finding it unchanged proves that
  // nothing wrote to the canvas.
  canvas->scaleMode = ScaleMode::Shrink;
  driver_.Step(2);
  EXPECT_EQ(canvas->scaleMode, ScaleMode::Shrink);
  Screen::Set(1536, 2048);
  driver_.Step(1);
  EXPECT_EQ(canvas->scaleMode, ScaleMode::Expand);
}

TEST_F(AdaptationTest, PanelFillsOrCentresAndUIScalesWithTheScreen) {
  SceneObject* panel = SceneObject::Create("panel", uiRoot_);
  auto* rt = panel->AddComponent<RectTransform>();
  rt->rectShape.anchoredPosition = {30, 40};
  rt->rectShape.sizeDelta = {10, 10};
  panel->GetTransform().localScale = {0.5f, 0.5f, 1};
  panel->AddComponent<AdaptivePanel>();

  Screen::Set(1080, 2340);
  driver_.Step(2);
  UISystem::Layout();
  EXPECT_EQ(rt->rectShape.anchorMin, (Point2{0, 0}));
  EXPECT_EQ(rt->rectShape.anchorMax, (Point2{1, 1}));
  EXPECT_EQ(rt->rectShape.sizeDelta, (Point2{0, 0}));
  EXPECT_EQ(panel->GetTransform().localScale, (Vec3{1, 1, 1}));
  EXPECT_NEAR(rt->Width(), 750, 0.01);  // 1080 / (1080 / 750)
  // 1080 / 750 = 1.44 pixels per unit, so the full height is 2340 / 1.44 = 1625 units.
  EXPECT_NEAR(rt->Height(), 2340 / 1.44f, 0.01);
  EXPECT_NEAR(rt->WorldPosition().x, 0, 0.01);

  Screen::Set(1536, 2048);
  driver_.Step(2);
  UISystem::Layout();
  EXPECT_EQ(rt->rectShape.anchorMin, (Point2{0.5f, 0.5f}));
  EXPECT_EQ(rt->rectShape.anchorMax, (Point2{0.5f, 0.5f}));
  // The scale is the smaller of 1536 / 750 = 2.048 and 2048 / 1334 = 1.535. The canvas is then
  // about 1000 units wide, so a centred panel of 750 leaves a margin on both sides.
  EXPECT_NEAR(rt->Width(), 750, 0.01);
  EXPECT_NEAR(rt->Height(), 1334, 0.01);
  // Expanding shows the whole reference area: the tall side limits the scale.
  EXPECT_NEAR(uiRoot_->GetComponent<Canvas>()->ScaleFactor(), 2048.f / 1334, 1e-4);
}

TEST_F(AdaptationTest, PanelWithoutAdaptiveCanvasIsLeftAlone) {
  // The component is removed at the end of a frame, so Instance is checked after a step.
  SceneObject::Destroy(adaptive_);
  driver_.Step(1);
  EXPECT_EQ(AdaptiveCanvas::Instance, nullptr);
  SceneObject* panel = SceneObject::Create("panel", uiRoot_);
  auto* rt = panel->AddComponent<RectTransform>();
  rt->rectShape.sizeDelta = {10, 10};
  panel->AddComponent<AdaptivePanel>();
  driver_.Step(2);
  EXPECT_EQ(rt->rectShape.sizeDelta, (Point2{10, 10}));
}

}  // namespace
