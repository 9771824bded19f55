/*
 * Checks the pure geometry behind the view with numbers worked out by hand: placing a rectangle in
 * its parent, canvas scale, world-to-screen mapping and flattened 3D transforms. Nothing here
 * needs an engine or a renderer. Where two functions describe the same mapping, such as a
 * transform and its inverse, they are also checked against each other.
 */
#include <gtest/gtest.h>

#include "engine/render/ViewMath.h"

using namespace eng;

TEST(RectPlacement, AnchorsPivotAndOffsets) {
  // The parent's origin is its centre, so x spans -375 to 375 and y -812 to 812.
  const LocalRect parent{-375, -812, 750, 1624};
  struct Case {
    const char* what;
    RectSpec rectShape;
    Point2 pos;
    float w, h;
  };
  // In the top-left case the anchor is the corner (-375, 812), and the offset (20, -30) moves it
  // to (-355, 782). When anchors stretch, the size is added to the parent's: 750 - 40 = 710 and
  // 1624 - 100 = 1524.
  const std::vector<Case> cases = {
      {"centred box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}}, {10, 20}, 200, 100},
      {"stretch fills the parent", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0}, 750, 1624},
      {"stretch with insets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}}, {0, 0}, 710, 1524},
      {"top-left corner, pivot top-left", {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}}, {-355, 782}, 100, 50},
      {"bottom band", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 180}}, {0, -812}, 750, 180},
      {"negative size clamps to zero", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-5, -5}}, {0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectPlacement p = PlaceRect(c.rectShape, parent);
    EXPECT_NEAR(p.localPosition.x, c.pos.x, 1e-3);
    EXPECT_NEAR(p.localPosition.y, c.pos.y, 1e-3);
    EXPECT_NEAR(p.width, c.w, 1e-3);
    EXPECT_NEAR(p.height, c.h, 1e-3);
    // The rectangle is relative to its pivot: width 200 with pivot 0.5 starts at -100.
    EXPECT_NEAR(p.rect.x, -c.rectShape.pivot.x * c.w, 1e-3);
  }
}

TEST(CanvasScale, MatchAndExpand) {
  // 1080 wide phone against 750 design width, matching width.
  EXPECT_NEAR(CanvasScaleFactor(ScaleMode::MatchWidthOrHeight, 1080, 2340, 750, 1624, 0), 1.44f, 1e-4);
  EXPECT_NEAR(CanvasScaleFactor(ScaleMode::MatchWidthOrHeight, 1080, 2340, 750, 1624, 1), 2340.f / 1624, 1e-4);
  // Log-space halfway between 2x and 0.5x is 1x.
  EXPECT_NEAR(CanvasScaleFactor(ScaleMode::MatchWidthOrHeight, 1500, 812, 750, 1624, 0.5f), 1.0f, 1e-4);
  // The ratios are 1536 / 750 = 2.048 and 2048 / 1334 = 1.535. Expand takes the smaller, Shrink
  // the larger.
  EXPECT_NEAR(CanvasScaleFactor(ScaleMode::Expand, 1536, 2048, 750, 1334, 0), 2048.f / 1334, 1e-4);
  EXPECT_NEAR(CanvasScaleFactor(ScaleMode::Shrink, 1536, 2048, 750, 1334, 0), 1536.f / 750, 1e-4);
  // A screen without size yields 1 rather than 0, so dividing by the scale stays possible.
  EXPECT_EQ(CanvasScaleFactor(ScaleMode::Expand, 0, 0, 750, 1334, 0), 1.0f);
}

TEST(OrthoView, HundredDesignPixelsPerUnitAndRoundTrip) {
  OrthoView v;  // default: 750 x 1624, orthographic size 8.12
  // The orthographic size is half the height in units: 1624 / (2 x 8.12) = 100.
  EXPECT_NEAR(v.PixelsPerUnit(), 100.f, 1e-3);
  // Screen y grows downwards from the top: x is 375 + 100 = 475 and y is 812 - 200 = 612.
  Point2 s = v.WorldToScreen({1, 2});
  EXPECT_NEAR(s.x, 475, 1e-3);
  EXPECT_NEAR(s.y, 612, 1e-3);
  v.center = {3, -1};
  v.orthographicSize = 5;
  v.screenW = 1080;
  v.screenH = 2340;
  for (Point2 w : {Point2{0, 0}, Point2{-4.5f, 7.25f}, Point2{10, -3}}) {
    Point2 back = v.ScreenToWorld(v.WorldToScreen(w));
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
    Point2 viaMatrix = v.WorldToScreenMatrix().Apply(w);
    Point2 direct = v.WorldToScreen(w);
    EXPECT_NEAR(viaMatrix.x, direct.x, 1e-3);
    EXPECT_NEAR(viaMatrix.y, direct.y, 1e-3);
  }
}

TEST(ProjectTRS, SpinAboutYNarrowsThePicture) {
  Affine2 flat = ProjectTRS(0, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(flat.Apply({3, 4}), (Point2{3, 4}));
  Affine2 quarter = ProjectTRS(0, 0, 0, 60, 0, 1, 1);
  EXPECT_NEAR(quarter.Apply({10, 0}).x, 5, 1e-4);  // cos 60 = 0.5
  EXPECT_NEAR(quarter.Apply({0, 10}).y, 10, 1e-4);
  // Scale comes first, then rotation, then translation: (1, 0) becomes (2, 0), turns to (0, 2) and
  // moves to (5, 8).
  Affine2 roll = ProjectTRS(5, 6, 0, 0, 90, 2, 2);
  Point2 p = roll.Apply({1, 0});
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 8, 1e-4);
  Affine2 inv = roll.Inverse();
  Point2 q = inv.Apply(p);
  EXPECT_NEAR(q.x, 1, 1e-4);
  EXPECT_NEAR(q.y, 0, 1e-4);
}
