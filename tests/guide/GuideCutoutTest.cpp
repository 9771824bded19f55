// The cut-out sits exactly on its target on every screen shape, follows a target in a scrolled
// list, and lets taps through only inside the target.
#include <SDL_image.h>

#include "BuildPaths.h"
#include "GuideFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/guide/GuideBase.h"
#include "game/guide/GuideController.h"

namespace {

// Each TEST_P below runs once for every Shape listed at the end of the file. GuideFixture is not a
// gtest fixture itself, so SetUp and TearDown pass on to its Start and Stop.
class GuideCutout : public ::testing::TestWithParam<Shape>, public GuideFixture {
 protected:
  // Start comes first because it sets gm, which LoadTable uses. Step 30002 has a caption, which
  // brings up the hand, and both rows have 0 as their next step.
  void SetUp() override {
    Start(GetParam());
    auto step = GuideRow(30002, 0, "点击种植");
    step.guide_bg_deviation = 300;
    LoadTable({step, GuideRow(20002, 0)});
  }
  void TearDown() override { Stop(); }
  // Follows Panel() without a null check, so call it only once a step has started and Settle has
  // let the panel load.
  eng::CutoutOverlay* Overlay() { return Panel()->mCtrl->mask->mask.Get(); }
  float Scale() { return uiRoot->GetComponent<eng::Canvas>()->ScaleFactor(); }
  // The margin is in design units and the rectangles are in screen pixels, hence the scale. The
  // hole grows by m on each side: at scale 1.5 a margin of 10 is 15 pixels, so a target 300 pixels
  // wide at x 100 needs a hole 330 wide at x 85.
  void ExpectHoleOn(eng::RectTransform* t, float margin) {
    SDL_FRect want = eng::ScreenRectOf(t);
    SDL_FRect got = Overlay()->HoleOnScreen();
    float m = margin * Scale();
    EXPECT_NEAR(got.x, want.x - m, 0.01f);
    EXPECT_NEAR(got.y, want.y - m, 0.01f);
    EXPECT_NEAR(got.w, want.w + 2 * m, 0.01f);
    EXPECT_NEAR(got.h, want.h + 2 * m, 0.01f);
  }
  // The screen size is part of the name, as in guide_cutout_750x1624.png, so runs on different
  // shapes don't overwrite each other's pictures.
  std::string ShotPath(const std::string& name) {
    auto dir = std::filesystem::path(HS_BINARY_DIR) / "screenshots" / "guide";
    std::filesystem::create_directories(dir);
    return (dir / ("guide_" + name + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png"))
        .string();
  }
};

TEST_P(GuideCutout, TargetOfTwoHundredByHundredWithMarginsTenGivesHundredTenAndSixty) {
  eng::Button* btn = MakeButton("plant_btn", {-120, -250}, {200, 100});
  gm->RegGuideInfo(30002, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  gm->DoGuide(30002);
  Settle();
  ASSERT_NE(Panel(), nullptr);
  const eng::Material& m = Overlay()->material;
  // The material holds half extents in design units with the margin added: 200 / 2 + 10 = 110
  // across and 100 / 2 + 10 = 60 down. They are the same on every screen shape because no pixel
  // scale enters.
  EXPECT_NEAR(m.GetFloat("_SliderX"), 110, 0.01f);
  EXPECT_NEAR(m.GetFloat("_SliderY"), 60, 0.01f);
  auto c = m.GetVector("_Center");
  EXPECT_NEAR(c[0], -120, 0.01f);
  EXPECT_NEAR(c[1], -250, 0.01f);
  ExpectHoleOn(eng::RectOf(btn->Owner()), 10);
  // The hand's group sits on the target's centre.
  auto hand = Panel()->mCtrl->point_obj->GetTransform().position();
  eng::Point2 corners[4];
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
  eng::RectOf(btn->Owner())->GetWorldCorners(corners);
  EXPECT_NEAR(hand.x, (corners[0].x + corners[2].x) / 2, 0.5f);
  EXPECT_NEAR(hand.y, (corners[0].y + corners[2].y) / 2, 0.5f);
  std::string error;
  // Only a failure to save fails the test; the picture is kept for looking at and is not compared.
  EXPECT_TRUE(eng::View::SaveScreenshot(ShotPath("cutout"), &error)) << error;
}

TEST_P(GuideCutout, TapsPassOnlyInsideTheTarget) {
  // Placed well clear of the target: it spans y -450 to -350 while the target spans -50 to 50, so
  // the hole can't reach it.
  eng::Button* below = MakeButton("other_btn", {200, -400}, {160, 100});
  eng::Button* btn = MakeButton("plant_btn", {0, 0}, {200, 100});
  gm->RegGuideInfo(30002, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  gm->DoGuide(30002);
  Settle();
  SDL_FRect r = eng::ScreenRectOf(eng::RectOf(btn->Owner()));
  SDL_FRect o = eng::ScreenRectOf(eng::RectOf(below->Owner()));
  eng::SceneObject* inside = eng::UISystem::Raycast({r.x + r.w / 2, r.y + r.h / 2});
  ASSERT_NE(inside, nullptr);
  EXPECT_TRUE(inside->IsChildOf(btn->Owner()));
  eng::SceneObject* outside = eng::UISystem::Raycast({o.x + o.w / 2, o.y + o.h / 2});
  ASSERT_NE(outside, nullptr);
  EXPECT_FALSE(outside->IsChildOf(below->Owner()));  // caught by the overlay
  // Just outside the target's edge is caught too (the margin is only drawn).
  eng::SceneObject* edge = eng::UISystem::Raycast({r.x - 2, r.y + r.h / 2});
  EXPECT_TRUE(edge == nullptr || !edge->IsChildOf(btn->Owner()));

  // Between steps the cut-out sits on the reset rect off screen: every tap on screen is caught.
  Panel()->Reset();
  // One frame lets the mask take up the reset rect. The ray then goes to the target's old centre,
  // which let taps through a moment ago.
  driver.Step(1);
  eng::SceneObject* after = eng::UISystem::Raycast({r.x + r.w / 2, r.y + r.h / 2});
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(after->IsChildOf(btn->Owner()));
}

TEST_P(GuideCutout, FollowsATargetInAScrolledList) {
  // A clipped list whose content holds cells; the target is the third cell's child.
  eng::SceneObject* view = eng::SceneObject::Create("plant_sv", uiRoot);
  auto* vrt = view->AddComponent<eng::RectTransform>();
  vrt->SetSize(600, 500);
  view->AddComponent<eng::RectMask>();
  view->AddComponent<eng::Image>();
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  eng::SceneObject* content = eng::SceneObject::Create("Content", view);
  auto* crt = content->AddComponent<eng::RectTransform>();
  // Anchor and pivot both sit at the top middle, so the cells' y values count down from the top
  // edge of the list.
  crt->SetAnchors({0.5f, 1}, {0.5f, 1});
  crt->SetPivot({0.5f, 1});
  crt->SetSize(600, 1200);
  scroll->content = eng::Ref<eng::RectTransform>(crt);
  eng::Button* cell = nullptr;
  for (int i = 0; i < 6; ++i) {
    eng::Button* b = MakeButton("cell" + std::to_string(i), {0, -100 - 200.f * i}, {560, 180}, content);
    auto* rt = eng::RectOf(b->Owner());
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The position is set again because the anchors have changed since MakeButton set it. Cell 2
    // lies at -100 - 400 = -500 and is 180 high, so it covers 410 to 590 below the top of a view
    // only 500 high: it starts out partly clipped.
    rt->SetAnchoredPosition({0, -100 - 200.f * i});
    if (i == 2) cell = b;
  }
  gm->RegGuideInfo(30002, GuideInfo(eng::RectOf(cell->Owner()), cell, false, nullptr));
  gm->DoGuide(30002);
  Settle();
  ExpectHoleOn(eng::RectOf(cell->Owner()), 10);
  SDL_FRect before = eng::ScreenRectOf(eng::RectOf(cell->Owner()));

  // Scrolling by 150 brings cell 2 up to 260 to 440 below the top of the view, wholly visible, so
  // the ray at its centre can reach it.
  scroll->SetOffset({0, 150});
  driver.Step(2);
  SDL_FRect after = eng::ScreenRectOf(eng::RectOf(cell->Owner()));
  // Screen y grows downwards, so a move up makes y smaller. At scale 2 the 150 units are 300
  // pixels.
  EXPECT_NEAR(before.y - after.y, 150 * Scale(), 0.5f);  // it did move on screen
  ExpectHoleOn(eng::RectOf(cell->Owner()), 10);
  eng::SceneObject* hit = eng::UISystem::Raycast({after.x + after.w / 2, after.y + after.h / 2});
  SDL_FRect vr = eng::ScreenRectOf(vrt);
  ASSERT_NE(hit, nullptr) << after.x << "," << after.y << " " << after.w << "x" << after.h << " view " << vr.x << ","
                          << vr.y << " " << vr.w << "x" << vr.h << " before " << before.y;
  EXPECT_TRUE(hit->IsChildOf(cell->Owner()));
  std::string error;
  EXPECT_TRUE(eng::View::SaveScreenshot(ShotPath("scrolled_list"), &error)) << error;
}

TEST_P(GuideCutout, ClosedTargetLeavesNoHole) {
  eng::Button* btn = MakeButton("plant_btn", {0, 0}, {200, 100});
  gm->RegGuideInfo(30002, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  gm->DoGuide(30002);
  Settle();
  // Makes sure there was a hole to lose; otherwise the last check would pass without the target's
  // removal having any effect.
  ASSERT_TRUE(Overlay()->HasHole());
  eng::SceneObject::Destroy(btn->Owner());
  driver.Step(2);
  EXPECT_FALSE(Overlay()->HasHole());
}

// The picture as drawn offscreen: every picture under the overlay (a full-screen white, an icon, a
// label, the target) is dimmed outside the hole, and the hole shows them at full brightness.
TEST_P(GuideCutout, OffscreenPictureIsDimmedEverywhereButTheHole) {
  auto make = [&](const char* name, eng::Point2 pos, eng::Point2 size) {
    eng::SceneObject* o = eng::SceneObject::Create(name, uiRoot);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->SetAnchoredPosition(pos);
    rt->SetSize(size.x, size.y);
    return o;
  };
  eng::SceneObject* white = make("white", {0, 0}, {0, 0});
  // Replaces the zero size given above: the white fills the root, so it also shows in the margin
  // between the button and the edge of the hole.
  eng::RectOf(white)->Stretch();
  white->AddComponent<eng::Image>();
  make("coin", {200, -400}, {120, 120})->AddComponent<eng::Image>()->LoadSprite("Icon/coin.png");
  auto* label = make("label", {-150, 400}, {300, 80})->AddComponent<eng::Text>();
  label->SetText("订单完成");
  label->SetColor({0.9f, 0.2f, 0.1f, 1});
  eng::Button* btn = MakeButton("plant_btn", {0, 0}, {200, 100});
  auto quiet = GuideRow(60004, 0);
  quiet.guide_text = "";  // no bubble, no hand: nothing of the guide above the overlay
  LoadTable({quiet});
  gm->RegGuideInfo(60004, GuideInfo(eng::RectOf(btn->Owner()), btn, false, nullptr));
  gm->DoGuide(60004);
  Settle(5);
  ASSERT_TRUE(Overlay()->HasHole());
  const std::string path = ShotPath("dimmed");
  std::string error;
  ASSERT_TRUE(eng::View::SaveScreenshot(path, &error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 fixes the byte order in memory as red, green, blue, alpha whatever the PNG held, which
  // the p[0] to p[2] reads below depend on.
  SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the check on px, so a failed conversion does not leak it.
  SDL_FreeSurface(loaded);
  ASSERT_NE(px, nullptr);
  const SDL_FRect hole = Overlay()->HoleOnScreen();
  // The brightest value that white can keep under the overlay, plus 4 for rounding. With an alpha
  // of 0.5 this is 127 + 4 = 131.
  const int limit = static_cast<int>(255 * (1 - Overlay()->GetAlpha())) + 4;
  int brightOutside = 0, darkInside = 0, inside = 0;
  // Looks at every second pixel in each direction, about a quarter of the picture, which keeps
  // large screens quick.
  for (int y = 1; y < px->h; y += 2)
    for (int x = 1; x < px->w; x += 2) {
      // Rows are stepped by pitch, not by w * 4, because a surface may pad its rows.
      const Uint8* p = static_cast<const Uint8*>(px->pixels) + y * px->pitch + x * 4;
      const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      // Pixels within one pixel of the hole's edge count as neither in nor out, since the edge may
      // fall between pixels and blend both sides.
      const bool in = x > hole.x + 1 && x < hole.x + hole.w - 1 && y > hole.y + 1 && y < hole.y + hole.h - 1;
      const bool out = x < hole.x - 1 || x > hole.x + hole.w + 1 || y < hole.y - 1 || y > hole.y + hole.h + 1;
      // Inside, the darkest channel is tested, so a tint counts as dimming as well; outside, the
      // brightest channel is tested, so one undimmed colour is enough to fail.
      if (in) ++inside, darkInside += lo < 250;
      if (out) brightOutside += hi > limit;
    }
  SDL_FreeSurface(px);
  // Without enough samples inside, the zero expected for darkInside would prove nothing.
  EXPECT_GT(inside, 100);
  EXPECT_EQ(darkInside, 0) << "the hole is dimmed";
  EXPECT_EQ(brightOutside, 0) << "pictures drawn undimmed outside the hole";
}

// A target near an edge or a corner (the task strip's reward button at the bottom, a close button
// top right): the finger still touches its centre, and the hand, its caption and the bubble stay on
// the screen, the bubble clear of the hand.
TEST_P(GuideCutout, HandAndBubbleStayOnTheScreenBesideATargetAtAnyEdge) {
  const eng::LocalRect screen = eng::RectOf(uiRoot)->Rect();
  // Half sizes, because positions count from the centre of the root. On a root of 750 by 1624,
  // "bottom middle" is at y -812 + 70 = -742, and a button 80 high there ends 30 units above the
  // bottom edge.
  const float w = screen.w / 2, h = screen.h / 2;
  struct Case {
    const char* where;
    eng::Point2 at;
    int flip, deviation;
  } cases[] = {
      {"bottom middle", {0, -h + 70}, 0, -300},
      {"bottom right", {w - 60, -h + 70}, 0, -300},
      {"right edge", {w - 60, 0}, 0, 300},
      {"top right, flipped", {w - 60, h - 60}, 1, 300},
      {"left edge, flipped", {-w + 60, -200}, 1, 300},
      {"top left", {-w + 60, h - 60}, 0, -300},
      {"middle", {0, -200}, 0, 300},
  };
  std::vector<New_guide_Info> rows;
  for (int i = 0; i < int(std::size(cases)); ++i) {
    rows.push_back(GuideRow(40001 + i, 0, "点击领取"));
    rows.back().guide_flip = cases[i].flip;
    rows.back().guide_bg_deviation = cases[i].deviation;
  }
  LoadTable(rows);
  // The width test rejects an empty rectangle, which would otherwise pass as lying on the screen.
  auto inside = [&](const eng::LocalRect& r) {
    return r.w > 0 && r.x >= screen.x - 0.01f && r.y >= screen.y - 0.01f && r.XMax() <= screen.XMax() + 0.01f &&
           r.YMax() <= screen.YMax() + 0.01f;
  };
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.where);
    eng::Button* b = MakeButton("get_btn", c.at, {100, 80});
    // Lays the button out before its step starts, so the hand and bubble are placed from its real
    // position.
    driver.Step(1);
    gm->RegGuideInfo(40001 + i, GuideInfo(eng::RectOf(b->Owner()), b, false, nullptr));
    gm->DoGuide(40001 + i);
    Settle(40);  // the hand's tap runs
    ASSERT_NE(Panel(), nullptr);
    GuidePanelCtrl* ctrl = Panel()->mCtrl;
    ExpectHoleOn(eng::RectOf(b->Owner()), 10);
    const eng::Vec3 tip = ctrl->point_obj->GetTransform().position();
    const eng::Point2 centre = eng::RectOf(b->Owner())->WorldPosition();
    EXPECT_NEAR(tip.x, centre.x, 0.5f);
    EXPECT_NEAR(tip.y, centre.y, 0.5f);
    const eng::LocalRect hand = Panel()->HandBounds(), bubble = Panel()->BubbleBounds();
    EXPECT_TRUE(inside(hand)) << hand.x << ", " << hand.y << ", " << hand.w << " x " << hand.h;
    EXPECT_TRUE(inside(bubble)) << bubble.x << ", " << bubble.y << ", " << bubble.w << " x " << bubble.h;
    // Drawn where it was reckoned: the caption reads the right way up and lies on the screen.
    const SDL_FRect txt = eng::ScreenRectOf(eng::RectOf(ctrl->finger_txt->Owner()));
    // These are screen pixels, so the limits are the Shape's own size and not the root's rectangle
    // used for the bounds above.
    EXPECT_GE(txt.x, -0.5f);
    EXPECT_GE(txt.y, -0.5f);
    EXPECT_LE(txt.x + txt.w, GetParam().w + 0.5f);
    EXPECT_LE(txt.y + txt.h, GetParam().h + 0.5f);
    const eng::Vec3 hs = ctrl->point_obj->GetTransform().localScale,
                    ts = ctrl->finger_txt->Owner()->GetTransform().localScale;
    // The caption is scaled along with the hand, so it has to undo a mirrored hand: -1 * -1 = 1
    // keeps the text readable, and an unflipped hand gives 1 * 1.
    EXPECT_EQ(hs.x * ts.x, 1);
    EXPECT_EQ(hs.y * ts.y, 1);
    const SDL_FRect box = eng::ScreenRectOf(eng::RectOf(ctrl->des_txt->Owner()->Parent()));
    const SDL_FRect finger = eng::ScreenRectOf(eng::RectOf(ctrl->finger_img->Owner()));
    SDL_FRect overlap;
    // SDL insists on an output rectangle; only the returned yes or no matters here.
    EXPECT_FALSE(SDL_IntersectFRect(&box, &finger, &overlap)) << "the bubble covers the hand";
    EXPECT_FALSE(SDL_IntersectFRect(&box, &txt, &overlap)) << "the bubble covers the caption";
    // Moves the mask off the button before the button is destroyed, and the frame after that
    // finishes the clean-up, so the next case starts with no old target.
    Panel()->Reset();
    eng::SceneObject::Destroy(b->Owner());
    driver.Step(1);
  }
}

// The bubble's offset comes from the table: one too large for the screen still leaves the bubble,
// its helper included, on the screen.
TEST_P(GuideCutout, BubbleWithAnOversizedOffsetStaysOnTheScreen) {
  auto up = GuideRow(10001, 10002), down = GuideRow(10002, 0);
  // Far past the edge in both directions: on a root 1624 high the edge is only 812 from the
  // centre.
  up.guide_bg_deviation = 1500;
  down.guide_bg_deviation = -1500;
  LoadTable({up, down});
  const eng::LocalRect screen = eng::RectOf(uiRoot)->Rect();
  // Both steps are started directly and have no registered target, so the table's offset and the
  // screen's edge decide where the bubble goes.
  for (int id : {10001, 10002}) {
    SCOPED_TRACE(id);
    gm->DoGuide(id);
    Settle();
    ASSERT_NE(Panel(), nullptr);
    const eng::LocalRect b = Panel()->BubbleBounds();
    ASSERT_GT(b.h, 300);  // the box and the helper above it
    EXPECT_GE(b.y, screen.y - 0.01f);
    EXPECT_LE(b.YMax(), screen.YMax() + 0.01f);
    // It went as far as the screen lets it.
    EXPECT_NEAR(id == 10001 ? b.YMax() : b.y, id == 10001 ? screen.YMax() : screen.y, 0.01f);
  }
}

// The shapes run from 16:9 (1080 by 1920) to 20:9 (1440 by 3200). The size becomes the test's
// name, joined by an x because gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Screens, GuideCutout,
                         ::testing::Values(Shape{750, 1624}, Shape{1080, 2340}, Shape{1080, 1920}, Shape{720, 1280},
                                           Shape{1440, 3200}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
