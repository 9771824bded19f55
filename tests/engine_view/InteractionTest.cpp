/*
 * Checks how taps, drags, the wheel and keys reach buttons, toggles, sliders, lists and world
 * sprites, and how UI, screen and world coordinates convert into each other. A test usually builds
 * its objects under the UI root, queues input on Input, steps the driver so that a frame handles
 * it, and then reads counters that listeners have raised. Input without a following step has no
 * effect to check yet. Tests that only read geometry call UISystem::Layout instead of running a
 * frame. The list tests extend the same fixture with a scroll view built from a template, whose
 * fill callback records each cell it is given.
 */
#include <SDL_keycode.h>

#include "ViewFixture.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TapTrigger.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICircularScrollView.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

// The Screen helper holds for the fixture's 750 x 1624 screen alone; tests that set another size
// work out their screen points themselves.
class InteractionTest : public ViewFixture {
 protected:
  // A UI box of `size` centred at `pos` (design units) under `parent`.
  SceneObject* Box(const char* name, Point2 pos, Point2 size, SceneObject* parent = nullptr) {
    // Without a parent the box goes straight under the UI root, as its last child, and so on top
    // of the boxes made before it.
    SceneObject* o = SceneObject::Create(name, parent ? parent : uiRoot_);
    auto* rt = o->AddComponent<RectTransform>();
    rt->rectShape.anchoredPosition = pos;
    rt->rectShape.sizeDelta = size;
    o->AddComponent<Image>();
    return o;
  }
  // The listener keeps the pointer, so the counter must live as long as the button can be clicked.
  // The button reaches 100 units to either side of pos and 50 up and down.
  Button* ButtonAt(Point2 pos, int* clicks) {
    SceneObject* o = Box("btn", pos, {200, 100});
    auto* b = o->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Screen point of a design-space point (750 x 1624 screen: design = screen, centred).
  static Point2 Screen(Point2 ui) { return {ui.x + 375, 812 - ui.y}; }
  // Press and release are handled in separate frames, so the click has happened by the time this
  // returns. A negative release x means "same point as the press", so no release left of the
  // screen can be asked for.
  void Tap(Point2 screen, Point2 release = {-1, -1}) {
    Input::Get().PointerDown(screen);
    driver_.Step(1);
    Input::Get().PointerUp(release.x < 0 ? screen : release);
    driver_.Step(1);
  }
};

TEST_F(InteractionTest, ClickNeedsPressAndReleaseOnTheButton) {
  int clicks = 0;
  Button* b = ButtonAt({0, 0}, &clicks);
  driver_.Step(1);
  Tap(Screen({10, 10}));
  EXPECT_EQ(clicks, 1);
  Tap(Screen({10, 10}), Screen({300, 300}));  // released elsewhere
  EXPECT_EQ(clicks, 1);
  Tap(Screen({150, 0}));  // beside it
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  b->interactable = true;
  b->Owner()->SetActive(false);
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  b->Owner()->SetActive(true);
  // This also drops the counting listener from ButtonAt, so the last tap adds 10 to 1; had the old
  // one stayed, the result would be 12.
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([&] { clicks += 10; });
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 11);
}

TEST_F(InteractionTest, TopMostRaycastTargetTakesTheTap) {
  int below = 0, above = 0;
  ButtonAt({0, 0}, &below);
  SceneObject* cover = Box("cover", {0, 0}, {400, 400});
  Tap(Screen({0, 0}));
  EXPECT_EQ(below, 0) << "the later sibling is on top and catches the tap";
  cover->GetComponent<Image>()->raycastTarget = false;
  Tap(Screen({0, 0}));
  EXPECT_EQ(below, 1);
  cover->GetComponent<Image>()->raycastTarget = true;
  // The cover is a raycast target again at this point, so the sibling order alone decides who gets
  // the tap.
  cover->SetSiblingIndex(0);  // restacked below the button
  Tap(Screen({0, 0}));
  EXPECT_EQ(below, 2);
  (void)above;
}

TEST_F(InteractionTest, CutoutOverlayLetsTapsThroughOnlyInsideItsTarget) {
  int clicks = 0;
  Button* target = ButtonAt({0, 200}, &clicks);
  int other = 0;
  ButtonAt({0, -300}, &other);
  SceneObject* overlay = SceneObject::Create("overlay", uiRoot_);
  overlay->AddComponent<RectTransform>()->Stretch();
  auto* cut = overlay->AddComponent<CutoutOverlay>();
  driver_.Step(1);

  // No target: every tap on the overlay is caught.
  Tap(Screen({0, 200}));
  Tap(Screen({0, -300}));
  EXPECT_EQ(clicks + other, 0);

  cut->SetTarget(RectOf(target->Owner()));
  // The target covers x -100..100 and y 150..250. The expected counts are running totals, not
  // counts per tap: the second tap inside brings clicks to 2, and the taps outside must leave it
  // there.
  struct Case {
    Point2 at;
    int clicks, other;
  };
  const std::vector<Case> cases = {
      {{0, 200}, 1, 0},    // centre of the target
      {{95, 245}, 2, 0},   // just inside a corner
      {{105, 200}, 2, 0},  // just outside to the right
      {{0, 255}, 2, 0},    // just above
      {{0, -300}, 2, 0},   // the other button stays shielded
  };
  for (const Case& c : cases) {
    Tap(Screen(c.at));
    EXPECT_EQ(clicks, c.clicks) << c.at.x << "," << c.at.y;
    EXPECT_EQ(other, c.other);
  }
  // "Valid" is seen from the overlay: true means the overlay takes the tap itself, false that it
  // lets the tap through to what lies below.
  EXPECT_FALSE(cut->IsRaycastLocationValid(Screen({0, 200})));
  EXPECT_TRUE(cut->IsRaycastLocationValid(Screen({0, 0})));
}

TEST_F(InteractionTest, CutoutHoleIsInCanvasUnitsAndDrawsAroundIt) {
  // Inside this fixture Screen also names the helper function, but a name before :: is looked up
  // without regard to functions, so this reaches the engine's Screen.
  Screen::Set(1080, 2340);
  SceneObject* overlay = SceneObject::Create("overlay", uiRoot_);
  overlay->AddComponent<RectTransform>()->Stretch();
  auto* cut = overlay->AddComponent<CutoutOverlay>();
  cut->SetHole({100, -50}, 60, 40);
  UISystem::Layout();
  SDL_FRect hole = cut->HoleOnScreen();
  float s = 1080.f / 750;  // the canvas matches the width
  // The hole is given by centre and half sizes with y up, the screen has y down. With s = 1.44 the
  // left edge is 540 + 40 * 1.44 = 597.6, the top 1170 + 10 * 1.44 = 1184.4, and the size 172.8 x
  // 115.2.
  EXPECT_NEAR(hole.x, 540 + (100 - 60) * s, 0.01);
  EXPECT_NEAR(hole.y, 1170 + (50 - 40) * s, 0.01);
  EXPECT_NEAR(hole.w, 120 * s, 0.01);
  EXPECT_NEAR(hole.h, 80 * s, 0.01);
  // The material keeps the half width in canvas units; the screen scale is not applied to it.
  EXPECT_FLOAT_EQ(cut->material.GetFloat("_SliderX"), 60);
}

TEST_F(InteractionTest, WorldScreenUIRoundTrip) {
  Screen::Set(1080, 2340);
  Camera* world = Camera::World();
  Camera* ui = Camera::UI();
  ASSERT_NE(world, nullptr);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(Camera::All()[0], world);
  EXPECT_EQ(Camera::All()[1], ui);
  // Off the origin, so a conversion that forgets the camera's position cannot pass.
  world->Owner()->GetTransform().localPosition = {1.5f, -2, -10};
  SceneObject* panel = Box("panel", {120, -80}, {300, 300});
  // The scale makes the rect's local units differ from UI units, so the conversion into the rect
  // has to undo it and LocalToUI has to apply it again.
  panel->GetTransform().localScale = {2, 2, 1};
  UISystem::Layout();
  RectTransform* rt = RectOf(panel);
  // Each point goes world, screen, rect, UI, screen and back to world, so an error in any single
  // conversion shows as a difference at the end.
  for (Point2 w : {Point2{0, 0}, Point2{3.25f, 4.5f}, Point2{-2, -6}}) {
    Point2 screen = world->WorldToScreenPoint(w);
    Point2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(rt, screen, ui, &local));
    Point2 back = ui->WorldToScreenPoint(rt->LocalToUI().Apply(local));
    EXPECT_NEAR(back.x, screen.x, 1e-2);
    EXPECT_NEAR(back.y, screen.y, 1e-2);
    Point2 w2 = world->ScreenToWorldPoint(back);
    EXPECT_NEAR(w2.x, w.x, 1e-4);
    EXPECT_NEAR(w2.y, w.y, 1e-4);
  }
  // The rect's centre is where layout put it: (120, -80) design units from the centre, scaled.
  Point2 local;
  // The point is (712.8, 1285.2). The panel's own scale of 2 does not enter, since scaling about
  // the centre leaves the centre in place.
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(rt, {540 + 120 * 1.44f, 1170 + 80 * 1.44f}, ui, &local));
  EXPECT_NEAR(local.x, 0, 1e-2);
  EXPECT_NEAR(local.y, 0, 1e-2);
  // World positions of UI objects agree with the engine transform.
  Point2 viaTransform = panel->GetTransform().TransformPoint({0, 0});
  EXPECT_NEAR(viaTransform.x, rt->WorldPosition().x, 1e-3);
  EXPECT_NEAR(viaTransform.y, rt->WorldPosition().y, 1e-3);
}

TEST_F(InteractionTest, CodeMovesOfAUIObjectStick) {
  SceneObject* o = Box("o", {10, 20}, {50, 50});
  UISystem::Layout();
  // The first layout has set localPosition from the anchored position. The second one must take
  // this change over into the anchored position, 10 + 100 = 110, instead of writing the old place
  // back.
  o->GetTransform().localPosition.x += 100;  // a tween or game code moving it
  UISystem::Layout();
  EXPECT_NEAR(RectOf(o)->AnchoredPosition().x, 110, 1e-4);
  EXPECT_NEAR(o->GetTransform().localPosition.x, 110, 1e-4);
}

TEST_F(InteractionTest, WorldTapTriggersTopSpriteFirstAndUIWins) {
  auto sprite = [&](const char* name, Point2 pos, int order) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().localPosition = {pos.x, pos.y, 0};
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetSprite(std::make_shared<Texture>(nullptr, 200, 200, "fake"));  // 2 x 2 units
    s->sortingOrder = order;
    return o->AddComponent<TapTrigger>();
  };
  // back spans x -1..1 and front -0.5..1.5, so x = 0.2 and 0.8 lie in both and x = -0.8 in back
  // alone.
  TapTrigger* back = sprite("back", {0, 0}, 1);
  TapTrigger* front = sprite("front", {0.5f, 0}, 5);
  std::vector<std::string> hits;
  back->AddPointerDown([&](const PointerEvent&) { hits.push_back("back"); });
  front->AddPointerDown([&](const PointerEvent&) { hits.push_back("front"); });
  Camera* cam = Camera::World();
  Tap(cam->WorldToScreenPoint({0.2f, 0}));   // both: the higher order wins
  Tap(cam->WorldToScreenPoint({-0.8f, 0}));  // only the back one
  Tap(cam->WorldToScreenPoint({5, 5}));      // nothing
  EXPECT_EQ(hits, (std::vector<std::string>{"front", "back"}));

  // The trigger's list is emptied and replaced; a disabled trigger lets the tap fall through.
  front->triggers.clear();
  front->AddPointerDown([&](const PointerEvent&) { hits.push_back("front2"); });
  // front still wins here, and "front2" appears without another "front", which shows that the
  // cleared listener is gone.
  Tap(cam->WorldToScreenPoint({0.8f, 0}));
  front->SetEnabled(false);
  Tap(cam->WorldToScreenPoint({0.2f, 0}));
  EXPECT_EQ(hits, (std::vector<std::string>{"front", "back", "front2", "back"}));

  // A UI raycast target above the world takes the tap.
  Box("hud", UISystem::ScreenToUI(cam->WorldToScreenPoint({0, 0})), {100, 100});
  // back is still enabled at this point, so without the box in front of it this tap would add a
  // fifth entry.
  Tap(cam->WorldToScreenPoint({0, 0}));
  EXPECT_EQ(hits.size(), 4u);
}

TEST_F(InteractionTest, KeyReleaseIsSeenForOneFrame) {
  bool seen = false;
  // The release lasts one frame and may be gone once Step returns, so a hook inside the frame
  // looks for it and seen keeps the answer.
  driver_.GetEngine().AddPhaseHook(Phase::Update, [&] { seen = seen || Input::Get().GetKeyUp(SDLK_d); });
  Input::Get().KeyDown(SDLK_d);
  driver_.Step(1);
  EXPECT_FALSE(seen);
  Input::Get().KeyUp(SDLK_d);
  driver_.Step(1);
  EXPECT_TRUE(seen);
  driver_.Step(1);
  EXPECT_FALSE(Input::Get().GetKeyUp(SDLK_d));
  // From SDL events, as the window delivers them.
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_d;
  // Cleared so that the earlier release cannot satisfy the check. No key press comes before this
  // event, and the release must be reported all the same.
  seen = false;
  EXPECT_TRUE(Input::Get().HandleEvent(e));
  driver_.Step(1);
  EXPECT_TRUE(seen);
}

TEST_F(InteractionTest, TogglesInAGroup) {
  SceneObject* g = SceneObject::Create("group", uiRoot_);
  g->AddComponent<RectTransform>()->Stretch();
  auto* group = g->AddComponent<ToggleGroup>();
  auto make = [&](Point2 pos) {
    SceneObject* o = Box("tog", pos, {100, 100}, g);
    auto* t = o->AddComponent<Toggle>();
    t->SetGroup(group);
    return t;
  };
  Toggle* a = make({-200, 0});
  Toggle* b = make({200, 0});
  std::vector<bool> heard;
  // Only b is listened to. It hears true when tapped on, nothing when tapped again, and false when
  // a takes over, hence the two entries below.
  b->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  a->SetIsOn(true);
  Tap(Screen({200, 0}));
  EXPECT_FALSE(a->IsOn());
  EXPECT_TRUE(b->IsOn());
  Tap(Screen({200, 0}));  // cannot switch the group off
  EXPECT_TRUE(b->IsOn());
  Tap(Screen({-200, 0}));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

class RecyclingListTest : public InteractionTest {
 protected:
  // The template must be on disk before it is instantiated. The closing layout gives the stretched
  // view its size, as ShowList fills cells at once without waiting for a frame.
  void SetUp() override {
    InteractionTest::SetUp();
    WriteFile("Templates/List.json", R"({"name": "List", "rect": {"anchor": "center", "size": [600, 500]},
      "children": [{"name": "list_sv", "rect": {"anchor": "stretch"},
        "components": [{"type": "UICircularScrollView", "cellSize": [600, 100], "spacing": [0, 0]}],
        "children": [{"name": "Cell", "rect": {"size": [600, 100]},
          "components": [{"type": "Image"}, {"type": "Button"}],
          "children": [{"name": "label", "components": [{"type": "Text"}]}]}]}]})");
    SceneObject* list = AssetLoader::InstantiateNow("List", uiRoot_, nullptr);
    ASSERT_NE(list, nullptr);
    view_ = list->Find("list_sv")->GetComponent<UICircularScrollView>();
    view_->Init([this](SceneObject* cell, int pos) { fills_.emplace_back(cell->Name(), pos); });
    UISystem::Layout();
  }
  UICircularScrollView* view_ = nullptr;
  // Name and position of each filled cell, in call order. Tests clear it to look at the fills of a
  // single action.
  std::vector<std::pair<std::string, int>> fills_;
};

TEST_F(RecyclingListTest, PositionsCountFromOneAndCellsAreNamedFromZero) {
  view_->ShowList(20);
  // 500 units of view show cells 0..5 (the sixth only partly).
  std::vector<std::pair<std::string, int>> expected;
  // Name and position differ by one: cell "5" is filled as position 6.
  for (int i = 0; i <= 5; ++i) expected.emplace_back(std::to_string(i), i + 1);
  EXPECT_EQ(fills_, expected);
  EXPECT_EQ(view_->VisibleCells().size(), 6u);
  EXPECT_EQ(view_->Content()->Name(), "Content");
}

TEST_F(RecyclingListTest, ShowingTheSameCountAgainRefillsTheVisibleCells) {
  view_->ShowList(20);
  fills_.clear();
  view_->ShowList(20);
  // Stops the test here if nothing was refilled, since front() and back() on an empty vector are
  // undefined.
  ASSERT_EQ(fills_.size(), 6u);
  EXPECT_EQ(fills_.front().second, 1);
  EXPECT_EQ(fills_.back().second, 6);
  fills_.clear();
  // Shrinking has to drop the surplus cells as well as refill the rest: three stay visible out of
  // six, and a count of 0 leaves none.
  view_->ShowList(3);
  EXPECT_EQ(fills_, (std::vector<std::pair<std::string, int>>{{"0", 1}, {"1", 2}, {"2", 3}}));
  EXPECT_EQ(view_->VisibleCells().size(), 3u);
  view_->ShowList(0);
  EXPECT_TRUE(view_->VisibleCells().empty());
}

TEST_F(RecyclingListTest, ScrollingRecyclesCellsWithNewPositions) {
  view_->ShowList(20);
  driver_.Step(1);
  fills_.clear();
  view_->Scroll()->SetOffset({0, 1000});  // ten cells down
  driver_.Step(1);
  std::vector<int> positions;
  for (auto& f : fills_) positions.push_back(f.second);
  // The order in which recycled cells are refilled does not matter here, so the positions are
  // sorted before comparing.
  std::sort(positions.begin(), positions.end());
  EXPECT_EQ(positions, (std::vector<int>{11, 12, 13, 14, 15, 16}));
  auto cells = view_->VisibleCells();
  ASSERT_EQ(cells.size(), 6u);
  // Visible cells are paired with an index from 0: an offset of 1000 over cells of 100 makes 10
  // the first index, which is position 11.
  EXPECT_EQ(cells.front().first, 10);
  EXPECT_EQ(cells.front().second->Name(), "10");
  // No more cells were made than fit the view.
  EXPECT_LE(view_->Content()->ChildCount(), 7u);
}

TEST_F(RecyclingListTest, DraggingScrollsAndDoesNotClickTheCell) {
  view_->ShowList(20);
  int clicks = 0;
  for (auto& [i, cell] : view_->VisibleCells()) cell->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  driver_.Step(1);
  // The view's top is at 250, so y = 100 lies 150 units down the list, on cell 1, which has a
  // click listener.
  Point2 start = Screen({0, 100});
  Input::Get().PointerDown(start);
  driver_.Step(1);
  // Ten moves of 20 pixels, one a frame, make the pointer travel 200 pixels in a drag spread over
  // time.
  for (int k = 1; k <= 10; ++k) {
    Input::Get().PointerMove({start.x, start.y - 20.f * k});  // drag up: the list moves on
    driver_.Step(1);
  }
  Input::Get().PointerUp({start.x, start.y - 200});
  driver_.Step(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(view_->Scroll()->Offset().y, 150);
  // Let the inertia run out; the offset stays within the list.
  driver_.Step(300);
  EXPECT_LE(view_->Scroll()->Offset().y, view_->Scroll()->MaxOffset().y + 0.5f);
  EXPECT_GE(view_->Scroll()->Offset().y, 0);
}

}  // namespace

namespace {

TEST_F(RecyclingListTest, MouseWheelScrollsTheListUnderThePointer) {
  view_->ShowList(20);
  driver_.Step(1);
  Input::Get().Scroll(Screen({0, 0}), {0, -2});  // two steps towards the user: down the list
  driver_.Step(1);
  // Two steps gave 120, so one step moves 60 units. The ten steps back would lead to 120 - 600 =
  // -480 and are stopped at 0.
  EXPECT_NEAR(view_->Scroll()->Offset().y, 120, 0.01);
  Input::Get().Scroll(Screen({0, 0}), {0, 10});
  driver_.Step(1);
  EXPECT_NEAR(view_->Scroll()->Offset().y, 0, 0.01) << "the wheel stops at the ends";
  // y = 700 is well above the view's top at 250. The wheel turns down the list, so an offset of
  // 120 would show if the list took it.
  Input::Get().Scroll(Screen({0, 700}), {0, -2});  // not over the list
  driver_.Step(1);
  EXPECT_NEAR(view_->Scroll()->Offset().y, 0, 0.01);
}

}  // namespace

namespace {

TEST_F(InteractionTest, SafeAreaKeepsANodeClearOfTheNotch) {
  Screen::Set(1080, 2340, {0, 90, 0, 60});
  SceneObject* safe = SceneObject::Create("safe", uiRoot_);
  safe->AddComponent<RectTransform>();
  safe->AddComponent<SafeArea>();
  UISystem::Layout();
  // Corners start at the bottom left and run clockwise, so c[0] and c[2] together give all four
  // edges.
  Point2 c[4];
  RectOf(safe)->GetWorldCorners(c);
  // UI space is screen pixels from the centre, y up: the top edge sits 90 px below the screen top.
  EXPECT_NEAR(c[1].y, 1170 - 90, 0.01);
  EXPECT_NEAR(c[0].y, -1170 + 60, 0.01);
  EXPECT_NEAR(c[0].x, -540, 0.01);
  EXPECT_NEAR(c[2].x, 540, 0.01);
}

}  // namespace

namespace {

TEST_F(InteractionTest, APanelOpenedByATapArrivesOnALaterFrame) {
  WriteFile("Templates/Popup.json", R"({"name": "Popup", "rect": {"size": [100, 100]}})");
  int clicks = 0;
  Button* b = ButtonAt({0, 0}, &clicks);
  // Zero stands for "has not arrived": a failed load passes null to the callback and leaves it so,
  // which the ASSERT_NE below catches.
  uint64_t clickFrame = 0, arrivalFrame = 0;
  b->onClick.AddListener([&] {
    clickFrame = Time::frameCount();
    // The callback runs after the click handler has returned and writes to locals of the test, so
    // the popup has to arrive before the test ends.
    AssetLoader::Instantiate("Popup", uiRoot_, [&](SceneObject* o) {
      if (o) arrivalFrame = Time::frameCount();
    });
  });
  Tap(Screen({0, 0}));
  driver_.Step(1);
  ASSERT_EQ(clicks, 1);
  ASSERT_NE(arrivalFrame, 0u);
  EXPECT_GT(arrivalFrame, clickFrame);
}

}  // namespace

namespace {

TEST_F(InteractionTest, AnInterceptorOverTheGameSwallowsTaps) {
  int clicks = 0;
  ButtonAt({0, 0}, &clicks);
  bool covering = true;
  int seen = 0;
  // Returning true keeps the event from the UI. covering is captured by reference, so the test can
  // switch the cover on and off without registering again.
  int id = EventSystem::Get().AddInterceptor([&](const PointerEvent&) {
    ++seen;
    return covering;
  });
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(seen, 2);  // down and up
  // Covered only from the release on: the press ends without a click.
  covering = false;
  // This press gets through to the button and its release does not. The plain tap afterwards must
  // count once, so the half-finished press may not leave the button stuck.
  Input::Get().PointerDown(Screen({0, 0}));
  driver_.Step(1);
  covering = true;
  Input::Get().PointerUp(Screen({0, 0}));
  driver_.Step(1);
  EXPECT_EQ(clicks, 0);
  covering = false;
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  EventSystem::Get().RemoveInterceptor(id);
  // Switched on after the removal on purpose: an interceptor that was still registered would
  // swallow this tap and clicks would stay at 1.
  covering = true;
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 2);
}

}  // namespace

namespace {

TEST_F(InteractionTest, ACodeBuiltImageGetsOneRect) {
  // As panels build their click shields: an empty object under the panel, then an image.
  SceneObject* shield = SceneObject::Create("clickmask", uiRoot_);
  // Adding the image is enough to give the object its RectTransform; EnsureRect must then return
  // that one instead of adding a second.
  Image* img = shield->AddComponent<Image>();
  RectTransform* rt = RectOf(shield);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(EnsureRect(shield), rt);
  rt->Stretch();
  img->SetColor({1, 1, 1, 0.01f});
  UISystem::Layout();
  EXPECT_EQ(shield->GetComponents<RectTransform>().size(), 1u);
  EXPECT_NEAR(rt->Width(), 750, 0.01);
  int clicks = 0;
  Button* below = ButtonAt({0, 0}, &clicks);
  // The button was created after the shield and would lie on top of it, so it is moved below for
  // the shield to catch the tap.
  below->Owner()->SetAsFirstSibling();
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 0) << "the almost transparent shield still catches taps";
}

}  // namespace

#include "engine/ui/Slider.h"

namespace {

TEST_F(InteractionTest, SliderFollowsItsValueAndAnInteractiveOneFollowsTheFinger) {
  SceneObject* bar = Box("bar", {0, 0}, {400, 40});
  auto* slider = bar->AddComponent<Slider>();
  SceneObject* fill = Box("fill", {0, 0}, {0, 0}, bar);
  slider->fillRect = Ref<RectTransform>(RectOf(fill));
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  slider->SetValue(0.25f);
  UISystem::Layout();
  // A quarter of the bar's 400 units.
  EXPECT_NEAR(RectOf(fill)->Width(), 100, 0.01);
  slider->SetValue(7);  // clamped
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  Tap(Screen({100, 0}));  // display only: taps do nothing
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  slider->interactable = true;
  Tap(Screen({100, 0}));  // three quarters along
  // The bar runs from x = -200 to 200, so a tap at 100 gives (100 + 200) / 400 = 0.75.
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-3);
  // Heard are 0.25, the clamped 1 and 0.75; the tap on the display-only slider reports nothing.
  EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
