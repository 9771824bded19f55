/*
 * Checks how one-per-class objects are created, found and destroyed, both as plain classes and as
 * components living on a scene object. The small types in the unnamed namespace count their Init
 * and UnInit calls and note what Instance() returns in the middle of Init; the tests then read
 * those counters. Component tests build a TestDriver first, because the instance lives in that
 * engine's scene. Plain instances belong to no engine, so their tests end with DestroyInstance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "game/core/Single.h"
#include "game/core/SingletonMono.h"
#include "game/core/SingletonTemplate.h"

namespace {
struct PlainB;
struct PlainA : SingletonTemplate<PlainA> {
  int inits = 0;
  bool sawSelf = false;
  PlainB* b = nullptr;
  void Init() override;
  void UnInit() override { ++uninits; }
  // Static, so it can still be read after the instance is gone. It is never reset, hence the test
  // compares against an earlier value.
  static inline int uninits = 0;
};
struct PlainB : SingletonTemplate<PlainB> {
  PlainA* a = nullptr;
  void Init() override { a = PlainA::Instance(); }  // re-entrant: A is still inside its Init
};
void PlainA::Init() {
  ++inits;
  sawSelf = Instance() == this;
  // PlainB's Init asks for PlainA while this call is still running. The chain A, B, A ends only
  // because A's instance is already set before Init starts.
  b = PlainB::Instance();
}

struct CountingMgr : Single<CountingMgr> {
  int inits = 0;
  bool sawSelf = false;
  void Init() override {
    ++inits;
    sawSelf = Instance() == this;
  }
};
struct MonoMgr : SingletonMono<MonoMgr> {
  int inits = 0;
  void Init() override { ++inits; }
};

struct Slow : SingletonTemplate<Slow> {
  static inline std::atomic<int> created{0};
  Slow() {
    ++created;
    // Keeps the first constructor busy long enough for the other threads to ask for the instance
    // meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
};
}  // namespace

TEST(SingletonTemplate, InitRunsOnceAfterTheInstanceIsSetAndMayNest) {
  PlainA* a = PlainA::Instance();
  EXPECT_EQ(a->inits, 1);
  EXPECT_TRUE(a->sawSelf);
  ASSERT_NE(a->b, nullptr);
  EXPECT_EQ(a->b->a, a);
  EXPECT_EQ(PlainA::Instance(), a);
  EXPECT_EQ(a->inits, 1);

  int before = PlainA::uninits;
  PlainA::DestroyInstance();
  EXPECT_EQ(PlainA::uninits, before + 1);
  EXPECT_FALSE(PlainA::HasInstance());
  PlainA::DestroyInstance();  // nothing left: no second UnInit
  EXPECT_EQ(PlainA::uninits, before + 1);
  EXPECT_EQ(PlainA::Instance()->inits, 1);  // a fresh one
  PlainA::DestroyInstance();
  // PlainA's Init created this one as a side effect, and destroying PlainA does not remove it.
  PlainB::DestroyInstance();
}

TEST(SingletonTemplate, ConcurrentFirstUseCreatesOne) {
  std::vector<std::thread> threads;
  // Sized up front so that each thread writes only its own element and needs no lock; the joins
  // come before any read.
  std::vector<Slow*> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = Slow::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Slow::created.load(), 1);
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
  Slow::DestroyInstance();
}

TEST(Single, InstanceLivesOnItsOwnNamedObjectThatSurvivesSceneChanges) {
  eng::TestDriver driver;
  CountingMgr* mgr = CountingMgr::Instance();
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(mgr->inits, 1);
  EXPECT_TRUE(mgr->sawSelf);
  EXPECT_EQ(mgr->Owner()->Name(), "CountingMgr");
  EXPECT_EQ(CountingMgr::GetInstance(), mgr);
  EXPECT_EQ(driver.GetScene().Find("CountingMgr"), mgr->Owner());
  driver.GetScene().DestroyNonSurvivors();
  driver.Step();
  EXPECT_EQ(CountingMgr::Instance(), mgr);
  EXPECT_EQ(mgr->inits, 1);
}

TEST(Single, APlacedComponentBecomesTheInstanceAndASecondOneIsNot) {
  eng::TestDriver driver;
  auto* placed = eng::SceneObject::Create("Placed")->AddComponent<MonoMgr>();
  EXPECT_EQ(placed->inits, 1);
  // Becoming the instance also renames the object, from "Placed" to the class name.
  EXPECT_EQ(placed->Owner()->Name(), "MonoMgr");
  EXPECT_EQ(MonoMgr::Instance(), placed);
  auto* second = eng::SceneObject::Create("Second")->AddComponent<MonoMgr>();
  EXPECT_EQ(second->inits, 0);
  EXPECT_EQ(MonoMgr::Instance(), placed);
}

TEST(Single, DestroyInstanceRemovesItsObjectAndNextUseMakesAFreshOne) {
  eng::TestDriver driver;
  CountingMgr* first = CountingMgr::Instance();
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  eng::Ref<eng::SceneObject> obj(first->Owner());
  CountingMgr::DestroyInstance();
  EXPECT_FALSE(CountingMgr::HasInstance());
  // HasInstance is false at once, but the object itself is checked only after a frame has run.
  driver.Step();
  EXPECT_FALSE(obj);
  CountingMgr* second = CountingMgr::Instance();
  EXPECT_EQ(second->inits, 1);
  EXPECT_EQ(driver.GetScene().Roots().size(), 1u);
}

TEST(Single, ANewEngineGetsANewInstance) {
  CountingMgr* old = nullptr;
  {
    eng::TestDriver driver;
    old = CountingMgr::Instance();
    ASSERT_NE(old, nullptr);
  }
  eng::TestDriver driver;
  EXPECT_FALSE(CountingMgr::HasInstance());
  EXPECT_EQ(CountingMgr::Instance()->inits, 1);
}

TEST(Single, StraysOfTheClassAreDestroyedWhenTheInstanceIsMade) {
  eng::TestDriver driver;
  auto* holder = eng::SceneObject::Create("Holder");
  holder->SetActive(false);  // not awake yet, so not the instance
  auto* strayObj = eng::SceneObject::Create("Stray", holder);
  strayObj->AddComponent<MonoMgr>();
  eng::Ref<eng::SceneObject> stray(strayObj);
  MonoMgr* mgr = MonoMgr::Instance();
  EXPECT_NE(mgr->Owner(), strayObj);
  EXPECT_EQ(mgr->inits, 1);
  driver.Step();
  EXPECT_FALSE(stray);
  EXPECT_EQ(MonoMgr::Instance(), mgr);
}
