/*
 * Checks the object tree: sibling order, lookups, component lifecycle, deferred destruction and
 * transforms. Objects are created in the current scene, which belongs to the fixture's driver, and
 * most of their changes show at once, while Start, Update and the end of destruction need a driver
 * step. The lifecycle tests attach a Recorder that appends to the fixture's call list, and they
 * clear that list between stages so that each comparison covers one stage. Ref handles show when
 * an object is really gone, as a raw pointer cannot be tested after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestDriver.h"

using namespace eng;

namespace {
// Records every lifecycle call as "name:Event".
struct Recorder : Component {
  // Borrowed, and written to as late as OnDestroy, so the list has to outlive the component.
  std::vector<std::string>* log;
  std::string tag;
  Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void Awake() override { log->push_back(tag + ":Awake"); }
  void OnEnable() override { log->push_back(tag + ":OnEnable"); }
  void Start() override { log->push_back(tag + ":Start"); }
  void Update() override { log->push_back(tag + ":Update"); }
  void OnDisable() override { log->push_back(tag + ":OnDisable"); }
  void OnDestroy() override { log->push_back(tag + ":OnDestroy"); }
};
struct Marker : Component {};
struct OtherMarker : Component {};
}  // namespace

// GoogleTest builds a new fixture for each test, so every test begins with its own scene and an
// empty call list.
class SceneTree : public ::testing::Test {
 protected:
  std::vector<std::string> calls;  // outlives the driver: its teardown still records
  TestDriver driver;
};

TEST_F(SceneTree, ChildrenKeepOrderAndRestack) {
  auto* root = SceneObject::Create("Root");
  auto* a = SceneObject::Create("A", root);
  auto* b = SceneObject::Create("B", root);
  auto* c = SceneObject::Create("C", root);
  EXPECT_EQ(root->Children(), (std::vector<SceneObject*>{a, b, c}));
  c->SetAsFirstSibling();
  EXPECT_EQ(root->Children(), (std::vector<SceneObject*>{c, a, b}));
  // An index past the end is clamped to the last place: {c, a, b} becomes {c, b, a}.
  a->SetSiblingIndex(99);
  EXPECT_EQ(root->Children(), (std::vector<SceneObject*>{c, b, a}));
  EXPECT_EQ(b->SiblingIndex(), 1);
  // Moving b below c takes it out of root's list, which leaves c and a.
  b->SetParent(c, 0);
  EXPECT_EQ(root->ChildCount(), 2u);
  EXPECT_EQ(b->Parent(), c);
  EXPECT_EQ(driver.GetScene().Roots(), (std::vector<SceneObject*>{root}));
}

TEST_F(SceneTree, FindsByNameAndPath) {
  auto* root = SceneObject::Create("Canvas");
  auto* panel = SceneObject::Create("MainPanel(Clone)", root);
  auto* top = SceneObject::Create("top", panel);
  auto* btn = SceneObject::Create("shop_btn", top);
  // FindPath on an object begins with its children, so the path omits "Canvas"; the scene's
  // version further down begins with the name of a root.
  EXPECT_EQ(root->FindPath("MainPanel(Clone)/top/shop_btn"), btn);
  EXPECT_EQ(root->FindPath("MainPanel(Clone)/missing/shop_btn"), nullptr);
  EXPECT_EQ(root->FindChild("top"), nullptr);  // not a direct child
  // Find searches the whole subtree, unlike FindChild, which looks one level down.
  EXPECT_EQ(root->Find("shop_btn"), btn);
  EXPECT_EQ(driver.GetScene().FindPath("Canvas/MainPanel(Clone)/top"), top);
  EXPECT_EQ(driver.GetScene().Find("top"), top);
  EXPECT_EQ(driver.GetScene().Find("nothing"), nullptr);
}

TEST_F(SceneTree, RefusesToMoveUnderItsOwnDescendant) {
  LogCapture cap;
  auto* a = SceneObject::Create("A");
  auto* b = SceneObject::Create("B", a);
  // Either move would make a cycle. Each is refused with a logged error and leaves the parent as
  // it was, hence two errors in the count.
  EXPECT_FALSE(a->SetParent(b));
  EXPECT_FALSE(a->SetParent(a));
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Cannot move"), 2);
}

TEST_F(SceneTree, LifecycleOrderAcrossActivationAndDestruction) {
  auto* obj = SceneObject::Create("Obj");
  // Awake and OnEnable run inside AddComponent when the object is active. Start waits for the next
  // step, where it comes just before the first Update.
  obj->AddComponent<Recorder>(&calls, "r");
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  driver.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:Update"}));
  calls.clear();
  obj->SetActive(false);
  // The inactive frame adds no Update, and coming back adds OnEnable but no second Start.
  driver.Step();
  obj->SetActive(true);
  driver.Step();
  // Destroy only marks the object, so nothing is recorded until the step, which then runs
  // OnDisable and OnDestroy without another Update.
  SceneObject::Destroy(obj);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable", "r:OnEnable", "r:Update"}));
  calls.clear();
  driver.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}

TEST_F(SceneTree, InactiveParentDefersAwakeAndStopsUpdates) {
  auto* parent = SceneObject::Create("P");
  parent->SetActive(false);
  auto* child = SceneObject::Create("C", parent);
  // The child is active itself but its parent is not, so even Awake is held back until the whole
  // chain is active.
  child->AddComponent<Recorder>(&calls, "c");
  driver.Step();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  driver.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update"}));
  calls.clear();
  child->SetActive(false);
  parent->SetActive(false);  // the child is already inactive: no second OnDisable
  EXPECT_EQ(calls, (std::vector<std::string>{"c:OnDisable"}));
}

TEST_F(SceneTree, DisabledComponentGetsNoUpdate) {
  auto* obj = SceneObject::Create("Obj");
  auto* r = obj->AddComponent<Recorder>(&calls, "r");
  r->SetEnabled(false);
  // Drops the calls made while adding and disabling. Start has not run yet, so it is still owed
  // and comes after the later OnEnable; Awake is not repeated.
  calls.clear();
  driver.Step(3);
  EXPECT_TRUE(calls.empty());
  r->SetEnabled(true);
  driver.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(SceneTree, HandlesReadAsMissingOnlyAfterTheFrameEnds) {
  auto* root = SceneObject::Create("Root");
  auto* child = SceneObject::Create("Child", root);
  auto* comp = child->AddComponent<Marker>();
  // Taken while everything is alive. The object, a component through its base type and the same
  // component through its own type must all read as missing later.
  Ref<SceneObject> rootRef(root), childRef(child);
  Ref<Component> compRef(comp);
  Ref<Marker> markerRef(comp);
  SceneObject::Destroy(root);
  SceneObject::Destroy(child);  // already going with its parent: destroyed once
  SceneObject::Destroy(root);
  // Still set after three Destroy calls, because the objects remain in memory until the frame's
  // destroy work is done.
  EXPECT_TRUE(rootRef);
  EXPECT_TRUE(childRef->IsDestroying());
  driver.Step();
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(markerRef.Get(), nullptr);
  EXPECT_TRUE(driver.GetScene().Roots().empty());
}

TEST_F(SceneTree, DestroyingAComponentLeavesItsObject) {
  auto* obj = SceneObject::Create("Obj");
  auto* r = obj->AddComponent<Recorder>(&calls, "r");
  obj->AddComponent<Marker>();
  Ref<Recorder> ref(r);
  SceneObject::Destroy(r);
  EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);  // already gone for lookups
  driver.Step();
  EXPECT_FALSE(ref);
  EXPECT_NE(obj->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(obj->Components().size(), 1u);
  // Destroying one component still runs its OnDestroy, though the object that held it lives on.
  EXPECT_EQ(calls.back(), "r:OnDestroy");
}

TEST_F(SceneTree, OnDestroyMayDestroyMoreInTheSameFrame) {
  struct Chain : Component {
    SceneObject* next = nullptr;
    // Runs while the frame's destroy work is under way, so that work must also pick up objects
    // marked in the middle of it. The single step below leaves no second frame for b.
    void OnDestroy() override { SceneObject::Destroy(next); }
  };
  auto* a = SceneObject::Create("A");
  auto* b = SceneObject::Create("B");
  a->AddComponent<Chain>()->next = b;
  Ref<SceneObject> bRef(b);
  SceneObject::Destroy(a);
  driver.Step();
  EXPECT_FALSE(bRef);
}

TEST_F(SceneTree, SceneChangeKeepsSurvivorsOnly) {
  auto* keep = SceneObject::Create("Managers");
  keep->SetSurviveSceneChange(true);
  auto* gone = SceneObject::Create("World");
  Ref<SceneObject> keepRef(keep), goneRef(gone);
  // Marks the objects without the survive flag. They are checked after a step, since destruction
  // is finished within the frame.
  driver.GetScene().DestroyNonSurvivors();
  driver.Step();
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(goneRef);
}

TEST_F(SceneTree, ComponentLookups) {
  auto* root = SceneObject::Create("Root");
  auto* hidden = SceneObject::Create("Hidden", root);
  auto* shown = SceneObject::Create("Shown", root);
  auto* deep = SceneObject::Create("Deep", hidden);
  hidden->SetActive(false);
  auto* inHidden = deep->AddComponent<Marker>();
  auto* inShown = shown->AddComponent<Marker>();
  shown->AddComponent<OtherMarker>();
  // The plain search skips the inactive Hidden branch and finds the marker on Shown. Passing true
  // includes inactive objects, and Deep is then reached first because Hidden comes before Shown.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), inShown);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inHidden);
  EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
  // Asking for the base type matches both Marker and OtherMarker.
  EXPECT_EQ(shown->GetComponents<Component>().size(), 2u);
  // The upward search begins at the object itself and is not put off by its inactive parent.
  EXPECT_EQ(deep->GetComponentInParent<Marker>(), inHidden);
}

TEST_F(SceneTree, WorldTransformFollowsTheParentChain) {
  auto* parent = SceneObject::Create("P");
  auto* child = SceneObject::Create("C", parent);
  parent->GetTransform().localPosition = {100, 50, 1};
  parent->GetTransform().localEulerAngles.z = 90;
  parent->GetTransform().localScale = {2, 2, 1};
  child->GetTransform().localPosition = {10, 0, 2};
  // The local offset (10, 0) is scaled by 2 to (20, 0), turned by 90 degrees to (0, 20), then
  // moved by (100, 50) to (100, 70). Depth is 1 + 2 * 1 = 3.
  Vec3 p = child->GetTransform().position();
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 70, 1e-4);
  EXPECT_EQ(p.z, 3);
  EXPECT_FLOAT_EQ(child->GetTransform().worldRotation(), 90);

  // Setting a world position has to undo the parent's offset, rotation and scale to find the local
  // one; reading it back checks that round trip.
  child->GetTransform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child->GetTransform().position().x, 0, 1e-4);
  EXPECT_NEAR(child->GetTransform().position().y, 0, 1e-4);

  child->GetTransform().SetPosition({120, 60, 0});
  // Without a parent, local values equal world values, so the child must take over the inherited
  // 90 degrees and scale 2 as well as its position.
  child->SetParent(nullptr, -1, /*keepWorldPosition=*/true);
  EXPECT_NEAR(child->GetTransform().localPosition.x, 120, 1e-3);
  EXPECT_NEAR(child->GetTransform().localPosition.y, 60, 1e-3);
  EXPECT_NEAR(child->GetTransform().localEulerAngles.z, 90, 1e-3);
  EXPECT_NEAR(child->GetTransform().localScale.x, 2, 1e-4);
}
