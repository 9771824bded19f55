/*
 * Checks the pool that hands out scene objects made from templates and takes them back for reuse.
 * GetObj answers through a callback, at once when an object is waiting in the group of that name
 * and some frames later when one has to be loaded. PushObj switches an object off and parks it
 * under a node for its group, below a common root. The later tests destroy parked objects or the
 * root from outside and expect the pool to cope.
 */
#include <vector>

#include "ResourceFixture.h"
#include "game/core/resource/PoolManager.h"

namespace {

class PoolManagerTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    WriteAsset("Templates/NPC_01.json",
               R"({"name":"NPC_01","transform":{"position":[1,2,0]},"children":[{"name":"body"}]})");
  }
  // Turns the callback into a return value by running frames until it has been called, for at most
  // 30 rounds. The flag is separate from the result because null is a valid answer.
  eng::SceneObject* Get(const std::string& name) {
    eng::SceneObject* got = nullptr;
    bool called = false;
    PoolManager::Instance()->GetObj(name, [&](eng::SceneObject* o) {
      called = true;
      got = o;
    });
    for (int i = 0; i < 30 && !called; ++i) Settle(1);
    EXPECT_TRUE(called);
    return got;
  }
};

TEST_F(PoolManagerTest, TwoGetsMakeTwoObjectsAndAPushedOneIsReused) {
  eng::SceneObject* a = Get("NPC_01");
  eng::SceneObject* b = Get("NPC_01");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name(), "NPC_01");  // named after the group, not "(Clone)"
  EXPECT_EQ(a->Parent(), nullptr);

  // An unusual position, to see below whether reuse resets it.
  a->GetTransform().localPosition = {7, 8, 0};
  PoolManager::Instance()->PushObj(a);
  EXPECT_FALSE(a->ActiveSelf());
  ASSERT_TRUE(PoolManager::Instance()->poolRoot);
  EXPECT_EQ(PoolManager::Instance()->poolRoot->Name(), "Pool");
  ASSERT_TRUE(a->Parent());
  EXPECT_EQ(a->Parent()->Name(), "NPC_01");
  EXPECT_EQ(a->Parent()->Parent(), PoolManager::Instance()->poolRoot.Get());

  // A waiting object comes back at once, inside the call.
  eng::SceneObject* again = nullptr;
  PoolManager::Instance()->GetObj("NPC_01", [&](eng::SceneObject* o) { again = o; });
  EXPECT_EQ(again, a);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->Parent(), nullptr);
  // The pool leaves the transform as it was, so whoever takes a reused object has to place it.
  EXPECT_EQ(a->GetTransform().localPosition, (eng::Vec3{7, 8, 0}));
}

TEST_F(PoolManagerTest, NewObjectNeverArrivesInsideTheCall) {
  bool called = false;
  PoolManager::Instance()->GetObj("NPC_01", [&](eng::SceneObject*) { called = true; });
  EXPECT_FALSE(called);
  Settle();
  EXPECT_TRUE(called);
}

TEST_F(PoolManagerTest, PushingTwiceKeepsOneEntry) {
  eng::SceneObject* a = Get("NPC_01");
  PoolManager::Instance()->PushObj(a);
  PoolManager::Instance()->PushObj(a);
  // With two entries the same object would be given to two users.
  EXPECT_EQ(PoolManager::Instance()->poolDic["NPC_01"]->objLst.size(), 1u);
  eng::SceneObject* first = nullptr;
  PoolManager::Instance()->GetObj("NPC_01", [&](eng::SceneObject* o) { first = o; });
  EXPECT_EQ(first, a);
  EXPECT_NE(Get("NPC_01"), a);  // the second is a new one
}

TEST_F(PoolManagerTest, ImmediateCopyOfATemplateObjectAndItsReuse) {
  eng::SceneObject* templ = Get("NPC_01");
  // The copy must come out active even though its source is not.
  templ->SetActive(false);
  eng::SceneObject* copy = PoolManager::Instance()->GetInstantiateObject(templ);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, templ);
  EXPECT_EQ(copy->Name(), "NPC_01");
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_TRUE(copy->FindChild("body"));
  PoolManager::Instance()->PushObj(copy);
  // The copy carries the template's name, so it was parked in the group this call looks in.
  EXPECT_EQ(PoolManager::Instance()->GetInstantiateObject(templ), copy);
  EXPECT_EQ(PoolManager::Instance()->GetInstantiateObject(nullptr), nullptr);
}

TEST_F(PoolManagerTest, PoolRootDestroyedFromOutsideIsMadeAgain) {
  eng::SceneObject* a = Get("NPC_01");
  PoolManager::Instance()->PushObj(a);
  eng::SceneObject::Destroy(PoolManager::Instance()->poolRoot.Get());  // e.g. a scene change
  // The parked object is a child of the root and is destroyed with it, so both the root and the
  // list entry are dead now.
  driver.Step();
  eng::SceneObject* fresh = Get("NPC_01");  // the waiting one went with the root
  ASSERT_TRUE(fresh);
  PoolManager::Instance()->PushObj(fresh);
  ASSERT_TRUE(PoolManager::Instance()->poolRoot);
  EXPECT_EQ(fresh->Parent()->Parent(), PoolManager::Instance()->poolRoot.Get());
}

TEST_F(PoolManagerTest, WaitingObjectDestroyedElsewhereIsSkipped) {
  eng::SceneObject* a = Get("NPC_01");
  eng::SceneObject* b = Get("NPC_01");
  PoolManager::Instance()->PushObj(a);
  PoolManager::Instance()->PushObj(b);
  // The group still lists this object in front of b, so the next request has to pass over it.
  eng::SceneObject::Destroy(a);
  driver.Step();
  eng::SceneObject* got = nullptr;
  PoolManager::Instance()->GetObj("NPC_01", [&](eng::SceneObject* o) { got = o; });
  // Still answered inside the call, since b was waiting.
  EXPECT_EQ(got, b);
}

TEST_F(PoolManagerTest, ClearForgetsGroupsButLeavesObjects) {
  eng::SceneObject* a = Get("NPC_01");
  PoolManager::Instance()->PushObj(a);
  eng::Ref<eng::SceneObject> ref(a);
  PoolManager::Instance()->Clear();
  EXPECT_TRUE(PoolManager::Instance()->poolDic.empty());
  EXPECT_FALSE(PoolManager::Instance()->poolRoot);
  driver.Step();
  // The pool only forgot the object; it stays in the scene, and the request below cannot find it
  // again.
  EXPECT_TRUE(ref);
  EXPECT_NE(Get("NPC_01"), a);
}

TEST_F(PoolManagerTest, MissingTemplateGivesNull) {
  bool called = false;
  // Starts as a non-null value that is never dereferenced, so the null checked below can only come
  // from the callback.
  eng::SceneObject* got = reinterpret_cast<eng::SceneObject*>(1);
  PoolManager::Instance()->GetObj("NoSuchThing", [&](eng::SceneObject* o) {
    called = true;
    got = o;
  });
  Settle();
  // A failed load still calls back, so callers have to check for null.
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
}

}  // namespace
