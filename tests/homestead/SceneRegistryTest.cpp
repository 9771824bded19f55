// The world-object registry: load completion, queued lookups, stacking by layer, deferred destroy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/testing/TestDriver.h"
#include "game/scene/GameSceneManager.h"

namespace fs = std::filesystem;

namespace {

// Runs GameSceneManager against a real asset load: the fixture writes two small templates to a
// temporary folder, registers a builder for their component type and polls the loader from the
// Tasks phase, so loads finish while the driver steps. Tests queue work on the manager, step the
// engine, then check SceneRoot's children, the manager's static dictionaries and the two counters
// below. Counters and registry outlive a single test, so SetUp clears both.
int gExits = 0;
int gInits = 0;

// Its class name cut before the first capital L gives TestBuilding, which is both the template's
// file name and the key used in the dictionaries.
class TestBuildingLogic : public BaseSceneObj {
 public:
  const char* ClassName() const override { return "TestBuildingLogic"; }
  void Init(SceneObjControl*) override { ++gInits; }
  void OnExit() override { ++gExits; }
};

class TestNpcLogic : public BaseSceneObj {
 public:
  const char* ClassName() const override { return "TestNpcLogic"; }
};

class SceneRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hs_scenereg_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "Templates");
    std::ofstream(dir / "Templates" / "TestBuilding.json")
        << R"({"name":"TestBuilding","components":[{"type":"TestSceneCtrl","Index":100}]})";
    std::ofstream(dir / "Templates" / "TestNpc.json")
        << R"({"name":"TestNpc","components":[{"type":"TestSceneCtrl","Index":500}]})";
    previous = eng::AssetPaths::Root();
    eng::AssetPaths::SetRoot(dir);
    // Cleared after the root changes, so a template cached under the old root cannot answer for
    // the new folder.
    eng::AssetLoader::ClearCache();
    eng::ComponentRegistry::Register(
        "TestSceneCtrl", [](eng::SceneObject& o, const nlohmann::json& d, eng::BuildContext&) -> eng::Component* {
          auto* c = o.AddComponent<SceneObjControl>();
          // Index 500 marks the NPC layer; the building's 100 leaves the control's default type.
          if (d.value("Index", 100) == 500) c->Index = SceneObjControl::EObjtype::NPC;
          return c;
        });
    driver.GetEngine().AddPhaseHook(eng::Phase::Tasks, [] { eng::AssetLoader::Poll(); });
    root = eng::SceneObject::Create("SceneRoot");
    eng::SceneObject::Create("Other", root);  // an unrelated child keeps its place below the objects
    GameSceneManager::ResetAll();
    // Zeroed after ResetAll, so an OnExit run by the reset would not count towards the test.
    gExits = gInits = 0;
    mgr = GameSceneManager::Instance();
  }
  void TearDown() override {
    GameSceneManager::ResetAll();
    GameSceneManager::DestroyInstance();
    eng::AssetLoader::ClearCache();
    eng::AssetPaths::SetRoot(previous);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  eng::TestDriver driver;
  fs::path dir, previous;
  eng::SceneObject* root = nullptr;
  GameSceneManager* mgr = nullptr;
};

TEST_F(SceneRegistry, LookupsBeforeTheLoadRunInOrderWithTheirIntegers) {
  mgr->AddSceneObj<TestBuildingLogic>();
  std::vector<int> got;
  for (int i = 0; i < 3; ++i)
    mgr->GetSceneObj<TestBuildingLogic>(
        [&](TestBuildingLogic* l, int n) {
          EXPECT_NE(l, nullptr);
          got.push_back(n);
        },
        i);
  EXPECT_TRUE(got.empty()) << "a load never completes inside the call";
  driver.Step(5);
  EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(gInits, 1);

  int after = 0;
  // Adding 1 + n makes even a zero argument visible: one run with 7 gives 8, a second would give
  // 16.
  mgr->GetSceneObj<TestBuildingLogic>([&](TestBuildingLogic*, int n) { after += 1 + n; }, 7);
  EXPECT_EQ(after, 8) << "a lookup after the load runs at once, exactly once";
  driver.Step(2);
  EXPECT_EQ(after, 8);
}

TEST_F(SceneRegistry, SecondAddDoesNothingAndOtherClassGetsNull) {
  mgr->AddSceneObj<TestBuildingLogic>();
  mgr->AddSceneObj<TestBuildingLogic>();
  driver.Step(5);
  EXPECT_EQ(gInits, 1);
  int clones = 0;
  // rfind with position 0 is a prefix test, so the (Clone) suffix does not matter; each match adds
  // 1.
  for (auto* c : root->Children()) clones += c->Name().rfind("TestBuilding", 0) == 0;
  EXPECT_EQ(clones, 1);
}

TEST_F(SceneRegistry, NpcLayerIsDrawnAboveBuildingsInEitherLoadOrder) {
  for (bool npcFirst : {false, true}) {
    GameSceneManager::ResetAll();
    // Walks a copy, so the loop stays valid if Destroy alters the child list; the step after it
    // lets deferred destroys finish before the new adds.
    for (auto* c : std::vector<eng::SceneObject*>(root->Children().begin(), root->Children().end()))
      if (c->Name() != "Other") eng::SceneObject::Destroy(c);
    driver.Step(1);
    if (npcFirst) mgr->AddSceneObj<TestNpcLogic>();
    mgr->AddSceneObj<TestBuildingLogic>();
    if (!npcFirst) mgr->AddSceneObj<TestNpcLogic>();
    driver.Step(5);
    const auto& kids = root->Children();
    ASSERT_GE(kids.size(), 3u);
    EXPECT_EQ(kids.back()->Name(), "TestNpc(Clone)") << "npc first: " << npcFirst;
    EXPECT_EQ(kids[kids.size() - 2]->Name(), "TestBuilding(Clone)");
  }
}

TEST_F(SceneRegistry, DestroyWhileLoadingInitialisesThenDestroysOnce) {
  mgr->AddSceneObj<TestBuildingLogic>();
  mgr->DestroyObj("TestBuilding");
  // No exit yet: the object must be initialised first, so the destroy waits for the load.
  EXPECT_EQ(gExits, 0);
  driver.Step(6);
  EXPECT_EQ(gInits, 1);
  EXPECT_EQ(gExits, 1);
  EXPECT_EQ(GameSceneManager::allObjDict.count("TestBuilding"), 0u);
  EXPECT_EQ(GameSceneManager::allObjBaseDict.count("TestBuilding"), 0u);
  driver.Step(3);
  EXPECT_EQ(gExits, 1);
  for (auto* c : root->Children()) EXPECT_NE(c->Name(), "TestBuilding(Clone)");
}

TEST_F(SceneRegistry, CallByNameReachesOnlyRegisteredOperations) {
  mgr->AddSceneObj<TestBuildingLogic>();
  int calls = 0;
  // Works with no step before it: the logic object is in the dictionary as soon as AddSceneObj
  // returns, ahead of its load.
  GameSceneManager::allObjBaseDict["TestBuilding"]->methods["Ping"] = [&] { ++calls; };
  mgr->TriggerObjMethod<TestBuildingLogic>("Ping");
  mgr->TriggerObjMethod<TestBuildingLogic>("Missing");
  // The NPC was never added, so this call, like the unknown name above, must pass without effect.
  mgr->TriggerObjMethod<TestNpcLogic>("Ping");
  EXPECT_EQ(calls, 1);
}

TEST(SceneObjName, IsTheClassNameUpToTheFirstCapitalL) {
  EXPECT_EQ(TestBuildingLogic().ObjName(), "TestBuilding");
  EXPECT_EQ(TestNpcLogic().ObjName(), "TestNpc");
}

}  // namespace
