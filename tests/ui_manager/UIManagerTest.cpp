// The panel manager's list handling against real templates, loaded asynchronously, on a test clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIComponents.h"
#include "game/core/EventManager.h"
#include "game/ui/PanelRegistry.h"
#include "game/ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

// Written by each Probe class and cleared in SetUp, so the order and the counts a test reads from
// it cover that test alone.
std::vector<std::string> gEvents;  // "init:A", "exit:A", "tween:A"

class TestCtrl : public UIControl {};

// A panel class that differs from the others just in its name. The name is a pointer template
// argument, so it must be an array with static storage, like kA below; a string literal could not
// be passed. Each name gives a separate type, which lets the typed lookups tell PanelA from PanelB
// although their code is the same.
template <const char* Name>
class Probe : public BaseUI {
 public:
  static constexpr const char* kPanelName = Name;
  const char* PanelName() const override { return Name; }
  void Init(UIControl* ctrl, UIParameterPtr param) override {
    BaseUI::Init(ctrl, param);
    // Keeps the pointer itself, so a test can tell which of two equal-looking parameters the panel
    // was opened with.
    received = param;
    gEvents.push_back(std::string("init:") + Name);
  }
  void OnTweenComplete() override {
    BaseUI::OnTweenComplete();
    gEvents.push_back(std::string("tween:") + Name);
  }
  void OnExit() override { gEvents.push_back(std::string("exit:") + Name); }
  UIParameterPtr received;
};

constexpr char kA[] = "PanelA";
constexpr char kB[] = "PanelB";
constexpr char kC[] = "PanelC";
constexpr char kMasked[] = "MaskedPanel";
constexpr char kAnimated[] = "AnimatedPanel";
constexpr char kBroken[] = "BrokenPanel";
using PanelA = Probe<kA>;
using PanelB = Probe<kB>;
using PanelC = Probe<kC>;
using MaskedPanel = Probe<kMasked>;
using AnimatedPanel = Probe<kAnimated>;
using BrokenPanel = Probe<kBroken>;

struct Param : UIParameter {
  int value = 0;
};
// A valid UIParameter that is not a Param; KitPanel has to turn it down rather than read a value
// out of it.
struct OtherParam : UIParameter {};

// A panel written with the kit: its own holder and parameter types, guarded callbacks.
class KitCtrl : public UIControl {};
class KitPanel : public BaseUI {
  HS_PANEL(KitPanel)

 public:
  KitCtrl* mCtrl = nullptr;
  // Starts at -1 and not at Param's own default of 0, so "no usable parameter" can be told from "a
  // Param whose value was never set".
  int value = -1;
  void Init(UIControl* ctrl, UIParameterPtr param) override {
    // BaseUI::Init is not called here. The holder tests still expect uIControl to be set after
    // this, so Adopt has to do that as well as the cast.
    mCtrl = Adopt<KitCtrl>(ctrl);
    if (auto* p = ParamAs<Param>(param)) value = p->value;
  }
};
// Opens the KitPanel template with a plain test holder: the wrong one.
class MisfitPanel : public BaseUI {
  HS_PANEL(MisfitPanel)

 public:
  // Starts as true, so a false read later proves that Init ran and that Adopt gave null.
  bool adopted = true;
  void Init(UIControl* ctrl, UIParameterPtr) override { adopted = Adopt<KitCtrl>(ctrl) != nullptr; }
};
constexpr char kTop[] = "TopPanel";
constexpr char kTool[] = "ToolPanel";
using TopPanel = Probe<kTop>;
using ToolPanel = Probe<kTool>;

// ctrlData is pasted right behind the closing quote of the type, so it must be empty or begin with
// a comma: `,"Index":500` gives {"type":"TestCtrl","Index":500}. The Templates folder must exist
// already, because a stream that fails to open writes nothing and raises no error. The stream is a
// temporary, so the file is closed when the statement ends, before a load can read it.
void WriteTemplate(const fs::path& dir, const std::string& name, const std::string& ctrlData,
                   const std::string& ctrlType = "TestCtrl") {
  std::ofstream(dir / "Templates" / (name + ".json"))
      << R"({"name":")" << name << R"(","rect":{"anchor":"stretch"},"components":[{"type":")" << ctrlType << "\""
      << ctrlData << R"(}],"children":[{"name":"content","rect":{"anchor":"center","size":[200,200]},)"
      << R"("components":[{"type":"Image","color":"#FFFFFF"}]}]})";
}

class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("hs_uimgr_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "Templates");
    WriteTemplate(dir, kA, "");
    WriteTemplate(dir, kB, R"(,"Index":500)");
    WriteTemplate(dir, kC, "");
    WriteTemplate(dir, kMasked, R"(,"NeedMask":true)");
    WriteTemplate(dir, kAnimated, R"(,"NeedMask":true,"NeedAnimation":true)");
    WriteTemplate(dir, kTop, R"(,"Index":1000)");
    WriteTemplate(dir, kTool, R"(,"Index":5000)");
    WriteTemplate(dir, "KitPanel", R"(,"Index":500)", "KitCtrl");
    WriteTemplate(dir, "MisfitPanel", "");
    // The panel is registered below like the others, so its failure shows up when the template is
    // loaded and not when the name is looked up.
    std::ofstream(dir / "Templates" / "BrokenPanel.json") << "{ not json";
    previousRoot = eng::AssetPaths::Root();
    eng::AssetPaths::SetRoot(dir);
    eng::AssetLoader::ClearCache();
    eng::RegisterUIComponents();
    // Registers the panel together with its holder type. The other panels on TestCtrl templates
    // name just themselves; KitPanel brings a second holder type the same way.
    RegisterPanelType<PanelA, TestCtrl>("TestCtrl", nullptr);
    UIManager::RegisterPanel<PanelB>();
    UIManager::RegisterPanel<PanelC>();
    UIManager::RegisterPanel<MaskedPanel>();
    UIManager::RegisterPanel<AnimatedPanel>();
    UIManager::RegisterPanel<BrokenPanel>();
    UIManager::RegisterPanel<TopPanel>();
    UIManager::RegisterPanel<ToolPanel>();
    RegisterPanelType<KitPanel, KitCtrl>("KitCtrl", nullptr);
    UIManager::RegisterPanel<MisfitPanel>();
    UIManager::ResetForTests();
    gEvents.clear();
    // Loads are handed over inside a frame, in the Tasks phase. A test can therefore look at the
    // state between OpenUI and the first Step, while the load is still under way.
    driver.GetEngine().AddPhaseHook(eng::Phase::Tasks, [] { eng::AssetLoader::Poll(); });
    // Tweens advance by the test clock's frame time, given for both arguments, so RunFor(0.25)
    // moves an animation by a quarter of a second however long the test really takes.
    driver.GetEngine().AddPhaseHook(eng::Phase::Tweens, [this] {
      auto dt = static_cast<float>(driver.GetClock().deltaTime());
      eng::TweenManager::Instance().Update(dt, dt);
    });
    root = eng::SceneObject::Create("UIRoot");
    ui = UIManager::Instance();
    EventManager::OnUIClose.AddEventListener(this, &UIManagerTest::OnClosed);
  }
  // The listener goes first: OnUIClose outlives the fixture and would otherwise keep a pointer to
  // a destroyed object, and closes caused by the reset would still reach it. The asset root is put
  // back before the folder is removed.
  void TearDown() override {
    EventManager::OnUIClose.RemoveListener(this, &UIManagerTest::OnClosed);
    UIManager::ResetForTests();
    UIManager::DestroyInstance();
    eng::TweenManager::Instance().Clear();
    eng::AssetLoader::ClearCache();
    eng::AssetPaths::SetRoot(previousRoot);
    // With an error code remove_all does not throw, so a file that cannot be deleted does not fail
    // the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void OnClosed(std::string name) { closed.push_back(name); }

  // Frames until every requested load has been handed over.
  void Settle(int frames = 5) { driver.Step(frames); }

  // Child names from first to last, which is the stacking order: a later child lies above an
  // earlier one.
  std::vector<std::string> RootOrder() const {
    std::vector<std::string> out;
    for (auto* c : root->Children()) out.push_back(c->Name());
    return out;
  }

  eng::TestDriver driver;
  fs::path dir, previousRoot;
  eng::SceneObject* root = nullptr;
  UIManager* ui = nullptr;
  std::vector<std::string> closed;
};

// The second argument of OpenUI is false for a plain open, which needs loadComplete to be true. A
// plain open that comes too early is dropped, not queued: PanelB gets no group and its callback
// stays at 0 even after PanelA has loaded.
TEST_F(UIManagerTest, SecondPlainOpenIsDroppedWhileTheFirstLoads) {
  int cbA = 0, cbB = 0;
  ui->OpenUI<PanelA>(nullptr, false, [&] { ++cbA; });
  EXPECT_FALSE(ui->loadComplete);
  ui->OpenUI<PanelB>(nullptr, false, [&] { ++cbB; });
  EXPECT_EQ(ui->FindGroup(kB), nullptr);
  Settle();
  EXPECT_EQ(cbA, 1);
  EXPECT_EQ(cbB, 0);
  EXPECT_EQ(ui->FindGroup(kB), nullptr);
  EXPECT_TRUE(ui->loadComplete);
  // The gate is open again: a later plain open goes through.
  ui->OpenUI<PanelB>(nullptr, false, [&] { ++cbB; });
  Settle();
  EXPECT_EQ(cbB, 1);
}

TEST_F(UIManagerTest, MultiShowOpensPassTheGate) {
  ui->OpenUI<PanelA>(nullptr, true);
  ui->OpenUI<PanelB>(nullptr, true);
  Settle();
  EXPECT_NE(ui->GetUI<PanelA>(), nullptr);
  EXPECT_NE(ui->GetUI<PanelB>(), nullptr);
}

TEST_F(UIManagerTest, ReopeningAnOpenPanelChangesNothingAndBlocksNothing) {
  auto first = std::make_shared<Param>();
  ui->OpenUI<PanelA>(first, false);
  Settle();
  auto* a = ui->GetUI<PanelA>();
  ASSERT_NE(a, nullptr);
  const int index = a->Index;
  int cb = 0;
  ui->OpenUI<PanelA>(std::make_shared<Param>(), false, [&] { ++cb; });
  // Nothing is loaded for a panel that is already open, so the gate must not shut. If it did, no
  // load would end to open it again and the plain open of PanelB below would be dropped.
  EXPECT_TRUE(ui->loadComplete);
  Settle();
  EXPECT_EQ(ui->GetUI<PanelA>(), a);
  // Both parameters hold the same value, so it is the pointer that shows the second one was
  // ignored.
  EXPECT_EQ(a->received, first);
  EXPECT_EQ(a->Index, index);
  EXPECT_EQ(cb, 0);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "init:PanelA"), 1);
  EXPECT_EQ(root->ChildCount(), 1u);
  ui->OpenUI<PanelB>(nullptr, false);
  Settle();
  EXPECT_NE(ui->GetUI<PanelB>(), nullptr);
}

TEST_F(UIManagerTest, CloseInTheOpeningFrameWaitsForTheLoad) {
  eng::LogCapture log;
  ui->OpenUI<PanelA>(nullptr, false);
  ui->CloseUI(kA);
  // There is no panel to exit yet, so the close is remembered under the name, and OnUIClose waits
  // with it.
  EXPECT_TRUE(ui->IsClosePending(kA));
  EXPECT_TRUE(closed.empty());
  Settle(6);
  // The load is not cancelled. The panel is initialised and then closed, which keeps Init and
  // OnExit paired.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"init:PanelA", "exit:PanelA"}));
  EXPECT_EQ(closed, std::vector<std::string>{kA});
  EXPECT_EQ(ui->FindGroup(kA), nullptr);
  EXPECT_FALSE(ui->IsClosePending(kA));
  EXPECT_EQ(log.Count(eng::LogLevel::Message, "(自定义)界面关闭埋点"), 1);
  EXPECT_GE(log.Count(eng::LogLevel::Message, "DelayCloseUI"), 1);
  // The group is forgotten before the scene object is gone, so the root is checked some frames
  // later.
  driver.Step(2);
  EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(UIManagerTest, ClosingAnUnknownNameOnlyReports) {
  eng::LogCapture log;
  ui->CloseUI("NeverOpened");
  EXPECT_EQ(closed, std::vector<std::string>{"NeverOpened"});
  EXPECT_EQ(log.Count(eng::LogLevel::Message, "(自定义)界面关闭埋点"), 1);
}

TEST_F(UIManagerTest, CloseRunsExitOnceAndDestroysTheObject) {
  ui->OpenUI<PanelA>(nullptr, false);
  Settle();
  // A Ref turns false when its object is destroyed, so it can be tested after the Step where a raw
  // pointer would dangle.
  eng::Ref<eng::SceneObject> obj(root->GetChild(0));
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->Name(), "PanelA(Clone)");
  ui->CloseUI(kA);
  // The second close finds no group, so OnExit is not run again; the event is raised all the same.
  ui->CloseUI(kA);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "exit:PanelA"), 1);
  EXPECT_EQ(closed.size(), 2u);  // every close reports, registered or not
  driver.Step(1);
  EXPECT_FALSE(obj);
}

// A lookup of a panel that is still loading returns null and stores its callback under the panel's
// name. One run of the deferred task serves one name and then stops, so the count for PanelA goes
// 1, still 1 after PanelB was served, and 0 after the second run.
TEST_F(UIManagerTest, DeferredLookupsServeOneNamePerRun) {
  int calledA = 0, calledB = 0;
  ui->OpenUI<PanelA>(nullptr, true);
  ui->OpenUI<PanelB>(nullptr, true);
  EXPECT_EQ(ui->GetUI<PanelA>([&] { ++calledA; }), nullptr);
  EXPECT_EQ(ui->GetUI<PanelB>([&] { ++calledB; }), nullptr);
  EXPECT_EQ(ui->DelayedLookupCount(kA), 1u);
  Settle();
  // Both loaded: the later name in the table is served, the other waits for the next lookup.
  EXPECT_EQ(calledB, 1);
  EXPECT_EQ(calledA, 0);
  EXPECT_EQ(ui->DelayedLookupCount(kA), 1u);
  ui->GetUI("Unloaded", nullptr);  // any deferred lookup starts the task again
  driver.Step(1);
  EXPECT_EQ(calledA, 1);
  EXPECT_EQ(ui->DelayedLookupCount(kA), 0u);
}

TEST_F(UIManagerTest, LookupOfALoadedPanelRunsTheCallbackAtOnce) {
  ui->OpenUI<PanelA>(nullptr, false);
  Settle();
  int called = 0;
  EXPECT_NE(ui->GetUI<PanelA>([&] { ++called; }), nullptr);
  EXPECT_EQ(called, 1);
  // Another class under the same name is not this panel.
  EXPECT_EQ(ui->GetUI<PanelB>(), nullptr);
  EXPECT_EQ(dynamic_cast<PanelA*>(ui->GetUI(kA)), ui->GetUI<PanelA>());
}

TEST_F(UIManagerTest, LookupWhoseCallbackClosesThePanelReturnsNone) {
  ui->OpenUI<PanelA>(nullptr, false);
  Settle();
  // The callback runs before the result is settled. It closes the panel, so returning the pointer
  // found earlier would hand out a destroyed object; the lookup has to give null.
  EXPECT_EQ(ui->GetUI<PanelA>([&] { ui->CloseUI(kA); }), nullptr);
  EXPECT_EQ(ui->FindGroup(kA), nullptr);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "exit:PanelA"), 1);
}

TEST_F(UIManagerTest, StackingFollowsLayerThenLoadOrder) {
  ui->OpenUI<PanelA>(nullptr, false);
  Settle();
  ui->OpenUI<PanelB>(nullptr, false);
  Settle();
  ui->OpenUI<PanelC>(nullptr, false);
  Settle();
  EXPECT_EQ(RootOrder(), (std::vector<std::string>{"PanelA(Clone)", "PanelC(Clone)", "PanelB(Clone)"}));
  // Index is the layer plus the running number of the load: 100 + 1, 500 + 2, 100 + 3. The
  // templates of PanelA and PanelC name no Index and land in layer 100. Sorted by Index that gives
  // 101, 103, 502, the order checked above, although PanelC was loaded last.
  EXPECT_EQ(ui->GetUI<PanelA>()->Index, 101);
  EXPECT_EQ(ui->GetUI<PanelB>()->Index, 502);
  EXPECT_EQ(ui->GetUI<PanelC>()->Index, 103);
}

TEST_F(UIManagerTest, MaskWithoutAnimationKeepsTheShieldOnTop) {
  ui->OpenUI<MaskedPanel>(nullptr, false);
  // Far more frames than a load takes, to show that the shield stays and is not just late in
  // going.
  Settle(60);
  eng::SceneObject* panel = root->GetChild(0);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->ChildCount(), 3u);
  EXPECT_EQ(panel->GetChild(0)->Name(), "mask");
  EXPECT_EQ(panel->GetChild(1)->Name(), "content");
  EXPECT_EQ(panel->GetChild(2)->Name(), "clickmask");
  // Without an animation the panel never counts as shown, only as loaded.
  EXPECT_FALSE(ui->IsShowPanel<MaskedPanel>());
  EXPECT_TRUE(ui->IsShowPanel(kMasked, true));
  EXPECT_TRUE(ui->IsShowPanel(kMasked, false));
}

TEST_F(UIManagerTest, OpeningAnimationScalesInThenDropsTheShield) {
  ui->OpenUI<AnimatedPanel>(nullptr, false);
  // Stops in the first frame in which the panel can be found. Settle would run on for a fixed
  // number of frames and the scale would no longer be near zero.
  ASSERT_TRUE(driver.StepUntil([&] { return ui->GetUI<AnimatedPanel>() != nullptr; }, 20));
  eng::SceneObject* panel = root->GetChild(0);
  ASSERT_NE(panel, nullptr);
  eng::SceneObject* content = panel->FindChild("content");
  EXPECT_LT(content->GetTransform().localScale.x, 0.05f);  // grows from nothing
  EXPECT_FALSE(ui->IsShowPanel<AnimatedPanel>());
  driver.RunFor(0.25);
  // Ease-in towards the overshoot, whose z is 0.
  EXPECT_GT(content->GetTransform().localScale.x, 0.4f);
  EXPECT_LT(content->GetTransform().localScale.x, 1.1f);
  EXPECT_FLOAT_EQ(content->GetTransform().localScale.z, 0.f);
  EXPECT_NE(panel->FindChild("clickmask"), nullptr);  // taps are swallowed meanwhile
  // 0.25 + 0.3 = 0.55 seconds since the panel appeared, which is past the end of the animation.
  driver.RunFor(0.3);
  EXPECT_FLOAT_EQ(content->GetTransform().localScale.x, 1.f);
  EXPECT_FLOAT_EQ(content->GetTransform().localScale.z, 1.f);
  EXPECT_TRUE(ui->IsShowPanel<AnimatedPanel>());
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "tween:AnimatedPanel"), 1);
  // The shield is still in the tree until the end of a frame, so it takes one more step before the
  // child is gone; the mask behind the content stays.
  driver.Step(1);
  EXPECT_EQ(panel->FindChild("clickmask"), nullptr);
  EXPECT_NE(panel->FindChild("mask"), nullptr);
}

// Closed while it scales in: the animation may still end in that frame (its widgets go at the frame's
// end), but the closed panel's logic is gone and must not be called.
TEST_F(UIManagerTest, OpeningAnimationEndingAfterTheCloseCallsNothing) {
  ui->OpenUI<AnimatedPanel>(nullptr, false);
  ASSERT_TRUE(driver.StepUntil([&] { return ui->GetUI<AnimatedPanel>() != nullptr; }, 20));
  ui->CloseUI(kAnimated);
  // One long frame carries the animation past its end while the closed panel's widgets still
  // exist, which is the moment a stale callback would fire.
  driver.Step(1, 2.0);
  driver.Step(2);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "tween:AnimatedPanel"), 0);
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "exit:AnimatedPanel"), 1);
}

// A failure box while another of its kind is open comes once that one has closed.
TEST_F(UIManagerTest, RetryBoxWaitsForTheOpenBoxOfItsKind) {
  ui->OpenUIWhenReady<PanelB>(std::make_shared<Param>());
  Settle(8);
  auto* first = ui->GetUI<PanelB>();
  ASSERT_NE(first, nullptr);
  auto second = std::make_shared<Param>();
  // PanelB is open, so this request is held back with its own parameter instead of being treated
  // as a reopen, which would lose it.
  ui->OpenUIWhenReady<PanelB>(second);
  Settle(8);
  EXPECT_EQ(ui->GetUI<PanelB>()->received, first->received);
  // The panel behind first is destroyed by this call, so from here on it has to be looked up
  // again.
  ui->CloseUI(kB);
  Settle(8);
  ASSERT_NE(ui->GetUI<PanelB>(), nullptr);
  EXPECT_EQ(ui->GetUI<PanelB>()->received, second);
}

TEST_F(UIManagerTest, HiddenPanelIsReactivatedByOpenAndStillCloses) {
  ui->OpenUI<PanelA>(nullptr, false);
  Settle();
  ui->HideUI<PanelA>();
  eng::SceneObject* obj = root->GetChild(0);
  EXPECT_FALSE(obj->ActiveSelf());
  // Hiding keeps the group; with false as the second argument a hidden panel still counts.
  EXPECT_TRUE(ui->IsShowPanel(kA, false));
  ui->OpenUI<PanelA>(nullptr, false);
  // No frame has run since the open: the existing object is switched on within the call and
  // nothing is loaded.
  EXPECT_TRUE(obj->ActiveSelf());
  ui->HideUI<PanelA>();
  ui->CloseUI(kA);
  EXPECT_EQ(ui->FindGroup(kA), nullptr);
}

TEST_F(UIManagerTest, BrokenTemplateIsReportedForgottenAndReopensTheGate) {
  eng::LogCapture log;
  ui->OpenUI<BrokenPanel>(nullptr, false);
  Settle();
  EXPECT_EQ(ui->FindGroup(kBroken), nullptr);
  // The failed load must open the gate too, or each later plain open would be dropped for good.
  // PanelA below proves it with a real open.
  EXPECT_TRUE(ui->loadComplete);
  EXPECT_GE(log.Count(eng::LogLevel::Error, "BrokenPanel"), 1);
  ui->OpenUI<PanelA>(nullptr, false);
  Settle();
  EXPECT_NE(ui->GetUI<PanelA>(), nullptr);
}

TEST_F(UIManagerTest, UnregisteredNameFailsLoudlyWithoutTouchingTheGate) {
  eng::LogCapture log;
  ui->OpenUI("NoSuchPanel", nullptr, false);
  // The name is turned down before a load starts, so the gate is not shut for something that will
  // never arrive.
  EXPECT_TRUE(ui->loadComplete);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "NoSuchPanel"), 1);
}

TEST_F(UIManagerTest, RetryBoxWaitsForTheGateInsteadOfBeingDropped) {
  ui->OpenUI<PanelA>(nullptr, true);
  // PanelA is still loading. A plain OpenUI would be lost here, while this call leaves no group
  // yet and opens PanelB once the load is through.
  ui->OpenUIWhenReady<PanelB>(std::make_shared<Param>());
  EXPECT_EQ(ui->FindGroup(kB), nullptr);
  Settle(8);
  EXPECT_NE(ui->GetUI<PanelB>(), nullptr);
}

TEST_F(UIManagerTest, OpenAndCloseAreReportedWithTheirLogLines) {
  eng::LogCapture log;
  ui->OpenUI<PanelA>(nullptr, false);
  Settle();
  EXPECT_EQ(log.Count(eng::LogLevel::Message, "(自定义)PanelA界面打开埋点"), 1);
}

TEST_F(UIManagerTest, KitPanelAdoptsItsHolderAndReadsItsParameter) {
  struct Case {
    const char* name;
    UIParameterPtr param;
    int expected;
  };
  auto mine = std::make_shared<Param>();
  mine->value = 7;
  const Case cases[] = {{"own parameter", mine, 7},
                        {"another panel's parameter", std::make_shared<OtherParam>(), -1},
                        {"no parameter", nullptr, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui->OpenUI<KitPanel>(c.param, false);
    Settle();
    auto* panel = ui->GetUI<KitPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->mCtrl, nullptr);
    EXPECT_EQ(panel->uIControl, panel->mCtrl);
    // The holder keeps the template's 500, the value of POP. The running number goes into the
    // panel's own Index, as in 502 for PanelB in the stacking test.
    EXPECT_EQ(panel->mCtrl->Index, UIControl::EUItype::POP);
    EXPECT_EQ(panel->value, c.expected);
    // Without this close the next case would be a reopen, which changes nothing, and would read
    // the value of the case before it.
    ui->CloseUI(KitPanel::kPanelName);
    Settle(1);
  }
}

TEST_F(UIManagerTest, AdoptingTheWrongHolderIsReportedAndGivesNone) {
  eng::LogCapture log;
  ui->OpenUI<MisfitPanel>(nullptr, false);
  Settle();
  auto* panel = ui->GetUI<MisfitPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->adopted);
  // The holder is still recorded although it has the wrong type, so code that needs just a
  // UIControl can go on.
  EXPECT_NE(panel->uIControl, nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "panel MisfitPanel: its template's root carries another widget holder"), 1);
}

TEST_F(UIManagerTest, GuardedCallbacksRunOnlyWhileThePanelIsOpen) {
  ui->OpenUI<KitPanel>(nullptr, false);
  Settle();
  auto* panel = ui->GetUI<KitPanel>();
  ASSERT_NE(panel, nullptr);
  std::vector<std::string> ran;
  // Guard with one function drops the call once the panel is closed; with two, the second runs in
  // its place.
  auto answer = panel->Guard([&](int v) { ran.push_back("answer " + std::to_string(v)); });
  auto video = panel->Guard([&](bool) { ran.push_back("open"); }, [&](bool) { ran.push_back("gone"); });
  answer(1);
  video(true);
  EXPECT_EQ(ran, (std::vector<std::string>{"answer 1", "open"}));
  // Closed: the logic object is gone at once, its widgets only at the end of the frame.
  ui->CloseUI(KitPanel::kPanelName);
  // The panel object no longer exists here, so the wrapper has to find that out without touching
  // it. answer(2) and answer(3) leave no trace, while video adds "gone".
  answer(2);
  video(true);
  driver.Step(1);
  answer(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"answer 1", "open", "gone"}));
}

TEST_F(UIManagerTest, GuardedCallbacksStopWhenTheWidgetsGoFirst) {
  ui->OpenUI<KitPanel>(nullptr, false);
  Settle();
  auto* panel = ui->GetUI<KitPanel>();
  ASSERT_NE(panel, nullptr);
  int ran = 0;
  auto tap = panel->Guard([&] { ++ran; });
  tap();
  // Torn down with its scene (the logic object is still registered).
  eng::SceneObject::Destroy(panel->mCtrl->Owner());
  // Destruction takes effect at the end of a frame. After it the logic object alone is not enough
  // for the guard: its widgets must be alive as well, so ran stays at 1.
  driver.Step(1);
  tap();
  EXPECT_EQ(ran, 1);
}

TEST_F(UIManagerTest, CloseAboveClosesThePopUpsAndKeepsTheScreenAndTheTipsLayer) {
  // The unary plus turns each lambda into a plain function pointer. Without it the four would have
  // four different types and the braced list could not be deduced. Each open is settled before the
  // next, since a plain open during a load is dropped.
  for (auto open : {+[](UIManager* m) { m->OpenUI<PanelA>(); }, +[](UIManager* m) { m->OpenUI<ToolPanel>(); },
                    +[](UIManager* m) { m->OpenUI<PanelB>(); }, +[](UIManager* m) { m->OpenUI<TopPanel>(); }}) {
    open(ui);
    Settle();
  }
  ui->OpenUI<PanelC>(nullptr, true);  // still loading: left to open
  // The layers are 100 for PanelA, 5000 for ToolPanel, 500 for PanelB and 1000 for TopPanel. Those
  // above the UI layer and below the tips layer are closed, so the result is 2. PanelC has no
  // loaded panel yet and is neither closed nor counted.
  EXPECT_EQ(ui->CloseAbove(UIControl::EUItype::UI), 2);
  EXPECT_EQ(closed, (std::vector<std::string>{kTop, kB}));  // top-most first
  EXPECT_NE(ui->GetUI<PanelA>(), nullptr);
  EXPECT_NE(ui->GetUI<ToolPanel>(), nullptr);
  Settle();
  EXPECT_NE(ui->GetUI<PanelC>(), nullptr);
  // Nothing above the pop-up layer is left; a ceiling above the tips layer takes that too.
  EXPECT_EQ(ui->CloseAbove(UIControl::EUItype::POP), 0);
  // The ceiling of 10000 lies above ToolPanel's 5000, so that panel is now in range; PanelA and
  // PanelC are in the floor layer itself and stay.
  EXPECT_EQ(ui->CloseAbove(UIControl::EUItype::UI, static_cast<UIControl::EUItype>(10000)), 1);
  EXPECT_EQ(ui->GetUI<ToolPanel>(), nullptr);
}

}  // namespace
