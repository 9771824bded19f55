// A new player's first session through the server's whole tutorial chain: the real client drawn
// offscreen at 750 x 1624, the real game server in development mode and the Java stand-in. The
// player taps inside each step's cut-out (or the continue button where nothing is to be tapped),
// and every step is checked on screen and on the server: the cut-out sits on its control, a tap
// beside it is caught, the resume point is stored. Half-way the game is restarted and resumes at
// the recorded step. One picture a step goes to <build>/screenshots/guide/.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BuildPaths.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RectTransform.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/View.h"
#include "game/config/ConfigTables.h"
#include "game/core/launch/GameBoot.h"
#include "game/guide/GuideBase.h"
#include "game/guide/GuideController.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuidePanel.h"
#include "game/net/login/NetDataManager.h"
#include "game/scene/MainPanel.h"
#include "game/scene/SceneModule.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LeaveAfterTests.h"
#include "support/LocalServerFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using namespace hstest;

// The plot unlock video (advert 10, by row of the server's advert table) fills and plays by itself;
// every other advert fails at once.
std::string StandInAnswers() {
  std::ifstream in(std::string(HS_SOURCE_DIR) + "/server/data/AdvertConfig.json");
  const json ads = json::parse(in, nullptr, false);
  const std::string unlock = ads.is_array() && ads.size() > 10 ? ads[10].value("ad_id", "") : "";
  return "delay_ms=1\nad.fill=fail\nad.fill." + unlock + "=success\nad.load_ms=1\nad.auto_watch_ms=50\n";
}

struct World {
  LocalServerFixture server;
  bool ok = false;
  std::string error;
  World() {
    LocalServerOptions o("hs_e2e_guide");
    o.standIn = StandInAnswers();
    ok = server.Start(o, &error) && server.ConnectGame(&error);
  }
};

World& TheWorld() {
  static World w;
  return w;
}

// The VM's threads outlive static destruction: stop the server and leave once the tests are done.
::testing::Environment* const kLeaveAfterTests =
    ::testing::AddGlobalTestEnvironment(new LeaveAfterTests([] { TheWorld().server.Stop(); }));

struct Row {
  int id = 0, next = 0, wait = 0, restart = 0;
  std::string caption, panel;
};

// The chain as the server hands it out, from its first step.
std::map<int, Row> ServerChain() {
  std::ifstream in(std::string(HS_SOURCE_DIR) + "/server/data/New_guide_Config.json");
  std::map<int, Row> rows;
  for (const json& r : json::parse(in)) {
    Row row;
    row.id = r["guide_id"];
    row.next = r["guide_next"];
    row.wait = r["guide_need_wait"];
    row.restart = r["guide_restart_id"];
    row.caption = r["guide_icon_text"];
    row.panel = r["guide_panel_name"];
    rows[row.id] = row;
  }
  return rows;
}

// Picture names for the reviewer.
const std::map<int, std::string> kWhat = {{10001, "welcome"},       {20002, "order_strip"},  {20003, "order_button"},
                                          {20004, "order_detail"},  {20005, "order_reward"}, {20006, "order_close"},
                                          {30001, "first_plot"},    {30002, "crop_list"},    {30003, "growing"},
                                          {30004, "waiting"},       {30005, "harvest"},      {40001, "order_complete"},
                                          {40003, "reward_close"},  {50001, "guide_task"},   {50002, "task_reward"},
                                          {60001, "more_land"},     {60002, "locked_plot"},  {60003, "unlock_video"},
                                          {60004, "plot_unlocked"}, {70001, "piggy_bank"},   {70002, "yuanbao"}};

bool Inside(SDL_FRect r, eng::Point2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }
eng::Point2 Centre(SDL_FRect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
std::string Text(SDL_FRect r) {
  std::ostringstream os;
  os << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
  return os.str();
}

class TutorialChain : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TheWorld().ok) << TheWorld().error;
    shots = fs::path(HS_BINARY_DIR) / "screenshots" / "guide";
    fs::create_directories(shots);
    chain = ServerChain();
    GuideManager::onReport = [this](const std::string& name, const std::string& record) {
      reports.push_back(name);
      if (name == "user_guide") {
        json j = json::parse(record);
        shown.push_back({j.value("guide_id", 0), j.value("guide_state", -1)});
      }
    };
  }
  void TearDown() override {
    GuideManager::onReport = nullptr;
    eng::View::Stop();
    GuideManager::DestroyInstance();
    ResetGameForTests();
  }

  eng::TestDriver& D() { return *driver; }
  bool RunUntil(const std::function<bool()>& done, double seconds = 20, double dt = 1.0 / 60) {
    return RunFramesUntil(D(), done, seconds, dt);
  }
  void Frames(int n, double dt = 1.0 / 60) { RunFrames(D(), n, dt); }

  // A first start wipes the device's preferences; a restart keeps them, as a phone does.
  void Boot(bool fresh) {
    driver = std::make_unique<eng::TestDriver>(1.0 / 60);
    std::string error;
    if (fresh) {
      ASSERT_TRUE(StartHeadlessGame(D(), eng::RenderBackend::Offscreen, &error, 40)) << error;
    } else {
      eng::Platform::ResetQuitForTest();
      ASSERT_TRUE(StartHeadlessView(D(), eng::RenderBackend::Offscreen, &error)) << error;
      RegisterHomestead();
      RegisterGuide();
      ASSERT_NE(StartGame(&error), nullptr) << error;
      ASSERT_TRUE(RunUntil(InHomestead, 40)) << "the game did not come back";
    }
    uid = NetDataManager::Instance()->tLoginJsonData.id;
    ASSERT_FALSE(uid.empty());
  }
  // The game is closed and started again on the same device.
  void Restart() {
    const std::string history = eng::Prefs::Shared().GetString(GuideManager::kHistoryKey);
    eng::View::Stop();
    GuideManager::DestroyInstance();
    ResetGameForTests();  // also empties the preferences
    driver.reset();
    eng::Prefs::Shared().SetString(GuideManager::kHistoryKey, history);
    eng::Prefs::Shared().Save();
    Boot(false);
  }

  GuideManager* GM() { return GuideManager::HasInstance() ? GuideManager::Instance() : nullptr; }
  GuidePanel* Panel() { return GM() ? GM()->Panel() : nullptr; }
  GuidePanelCtrl* Ctrl() { return Panel() ? Panel()->mCtrl : nullptr; }
  eng::CutoutOverlay* Overlay() { return Ctrl()->mask->mask.Get(); }
  json Stored() {
    std::string error;
    json j = TheWorld().server.Call("/dev/player?uid=" + uid, nullptr, &error);
    if (!j.is_object()) {
      ADD_FAILURE() << "no stored player " << uid << ": " << error;
      return json::object();
    }
    return j;
  }

  // The step is on screen: current, shown by the open guide panel, whose opening has finished.
  bool Showing(int id) {
    GuidePanel* p = Panel();
    return GM()->isGuiding && GM()->curGuideId == id && p && p->info.config && p->info.config->guide_id == id &&
           UIManager::Instance()->IsShowPanel("GuidePanel", false);  // it has no opening animation
  }
  void WaitShowing(int id, double seconds = 15) {
    const bool ok = RunUntil([&] { return GM() && Showing(id); }, seconds);
    ASSERT_TRUE(ok) << "step " << id << " not shown; guiding " << (GM() && GM()->isGuiding) << ", current "
                    << (GM() ? GM()->curGuideId : 0) << ", resume point " << (GM() ? GM()->guideStartId : -2)
                    << ", guide panel " << (Panel() != nullptr);
    Frames(20);  // the opening, late pictures, the hand's first move
  }

  eng::RectTransform* Target(int id) { return GM()->GuideDict[id].pos.Get(); }
  eng::Button* AdvanceButton(int id) { return GM()->GuideDict[id].btn.Get(); }

  // The hole is the target's screen rectangle grown by the overlay's margins on every side.
  void ExpectCutoutOnTarget(int id) {
    SCOPED_TRACE("cut-out of step " + std::to_string(id));
    const SDL_FRect hole = Overlay()->HoleOnScreen();
    eng::RectTransform* t = Target(id);
    if (!t) {
      EXPECT_FALSE(Overlay()->HasHole()) << "a step without a target shows a hole " << Text(hole);
      return;
    }
    // A hole over a hidden control would show the player nothing.
    ASSERT_TRUE(t->Owner()->ActiveInHierarchy()) << "the target " << t->Owner()->Name() << " is not on screen";
    const RectGuide* shape = Ctrl()->mask->rectGuide.Get();
    const float scale = Overlay()->Owner()->GetComponentInParent<eng::Canvas>()->ScaleFactor();
    const SDL_FRect want = eng::ScreenRectOf(t);
    const float mx = shape->widths * scale, my = shape->heights * scale;
    const std::string what = "hole " + Text(hole) + " target " + t->Owner()->Name() + " " + Text(want);
    EXPECT_NEAR(hole.x, want.x - mx, 0.5f) << what;
    EXPECT_NEAR(hole.y, want.y - my, 0.5f) << what;
    EXPECT_NEAR(hole.w, want.w + 2 * mx, 0.5f) << what;
    EXPECT_NEAR(hole.h, want.h + 2 * my, 0.5f) << what;
    // On the screen, where the player can reach it.
    EXPECT_GE(want.x, 0) << what;
    EXPECT_GE(want.y, 0) << what;
    EXPECT_LE(want.x + want.w, kPhoneWidth) << what;
    EXPECT_LE(want.y + want.h, kPhoneHeight) << what;
  }

  // Caption: the hand and no continue button; none: the continue button and its hint, no hand.
  // The bubble and the hand stay on the screen and apart.
  void ExpectBubble(const Row& row) {
    SCOPED_TRACE("bubble of step " + std::to_string(row.id));
    const bool caption = !row.caption.empty();
    EXPECT_EQ(Ctrl()->point_obj->ActiveInHierarchy(), caption);
    EXPECT_EQ(Ctrl()->next_btn->Owner()->ActiveInHierarchy(), !caption);
    EXPECT_EQ(Ctrl()->nextTxt_btn->ActiveInHierarchy(), !caption);
    const eng::LocalRect screen = Panel()->RootBounds();
    auto within = [&](const eng::LocalRect& r) {
      return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.XMax() <= screen.XMax() + 0.5f &&
             r.YMax() <= screen.YMax() + 0.5f;
    };
    const eng::LocalRect bubble = Panel()->BubbleBounds();
    if (Ctrl()->bg_obj->ActiveInHierarchy()) EXPECT_TRUE(within(bubble)) << "the bubble leaves the screen";
    if (!caption) return;
    const eng::LocalRect hand = Panel()->HandBounds();
    EXPECT_TRUE(within(hand)) << "the hand or its caption leaves the screen: " << hand.x << ", " << hand.y << ", "
                              << hand.w << " x " << hand.h;
    // The box, not the helper beside it, is what would hide the hand.
    eng::RectTransform* box = eng::RectOf(Ctrl()->des_txt->Owner()->Parent());
    const SDL_FRect b = eng::ScreenRectOf(box), f = eng::ScreenRectOf(eng::RectOf(Ctrl()->finger_img->Owner())),
                    c = eng::ScreenRectOf(eng::RectOf(Ctrl()->finger_txt->Owner()));
    SDL_FRect overlap;
    EXPECT_FALSE(SDL_IntersectFRect(&b, &f, &overlap)) << "the bubble covers the hand";
    EXPECT_FALSE(SDL_IntersectFRect(&b, &c, &overlap)) << "the bubble covers the hand's caption";
  }

  std::vector<std::string> OpenPanels() {
    std::vector<std::string> names;
    for (eng::SceneObject* c : UIManager::Instance()->Root()->Children())
      if (c->ActiveInHierarchy()) names.push_back(c->Name());
    return names;
  }

  // A control of the main panel beside the cut-out, away from the bubble and the guide's buttons:
  // the overlay catches the tap, nothing opens and the step stays.
  void ExpectTapBesideCaught(int id) {
    SCOPED_TRACE("tap beside the cut-out of step " + std::to_string(id));
    SDL_FRect hole = Overlay()->HoleOnScreen();
    std::vector<SDL_FRect> keepOff = {hole, eng::ScreenRectOf(eng::RectOf(Ctrl()->bg_obj.Get())),
                                      eng::ScreenRectOf(eng::RectOf(Ctrl()->skip_btn->Owner())),
                                      eng::ScreenRectOf(eng::RectOf(Ctrl()->next_btn->Owner()))};
    if (eng::RectTransform* t = Target(id)) keepOff.push_back(eng::ScreenRectOf(t));
    MainPanelCtrl* main = UIManager::Instance()->GetUI<MainPanel>()->mCtrl;
    std::vector<eng::SceneObject*> candidates;
    for (auto* b : {&main->kitchen_btn, &main->yardmanage_btn, &main->quest_btn, &main->signin_btn, &main->personal_btn,
                    &main->tixian_btn, &main->moneysave_btn, &main->order_btn})
      if (b->Get() && (*b)->Owner()->ActiveInHierarchy()) candidates.push_back((*b)->Owner());
    for (auto& b : main->plantbtnList)
      if (b && b->Owner()->ActiveInHierarchy()) candidates.push_back(b->Owner());
    eng::SceneObject* under = nullptr;
    eng::Point2 at{};
    for (eng::SceneObject* c : candidates) {
      const eng::Point2 p = Centre(eng::ScreenRectOf(eng::RectOf(c)));
      bool clear = p.x > 0 && p.y > 0 && p.x < kPhoneWidth && p.y < kPhoneHeight;
      for (const SDL_FRect& r : keepOff) clear = clear && !Inside(r, p);
      if (clear) {
        under = c;
        at = p;
        break;
      }
    }
    ASSERT_NE(under, nullptr) << "no control beside the cut-out";
    EXPECT_EQ(eng::UISystem::Raycast(at), Overlay()->Owner()) << "a tap on " << under->Name() << " is not caught";
    const std::vector<std::string> before = OpenPanels();
    TapAt(D(), at, 10);
    EXPECT_TRUE(Showing(id)) << "a tap on " << under->Name() << " moved the tutorial to " << GM()->curGuideId;
    EXPECT_EQ(OpenPanels(), before) << "a tap on " << under->Name() << " opened or closed a panel";
  }

  // The resume point of the step is what the server keeps.
  void ExpectStoredResumePoint(const Row& row) {
    ASSERT_TRUE(RunUntil([&] { return !GM()->RecordSending(); }, 10)) << "resume point not sent";
    EXPECT_EQ(Stored().value("guide_start_id", 0), row.restart) << "step " << row.id;
  }

  fs::path Shot(int index, int id) {
    char name[64];
    std::snprintf(name, sizeof name, "chain_%02d_%d_%s.png", index, id,
                  kWhat.count(id) ? kWhat.at(id).c_str() : "step");
    std::string error;
    EXPECT_TRUE(eng::View::SaveScreenshot((shots / name).string(), &error)) << error;
    return shots / name;
  }

  // Screen rects of everything shown under `root` (but `skip`), a few pixels wider for outlines.
  static void ShownRects(eng::SceneObject* root, const eng::SceneObject* skip, std::vector<SDL_FRect>& out) {
    if (!root || root == skip || !root->ActiveInHierarchy()) return;
    if (eng::RectTransform* rt = eng::RectOf(root)) {
      SDL_FRect r = eng::ScreenRectOf(rt);
      out.push_back({r.x - 6, r.y - 6, r.w + 12, r.h + 12});
    }
    for (eng::SceneObject* c : root->Children()) ShownRects(c, skip, out);
  }

  // In the picture, everything outside the cut-out is under the dimmer, except what is meant to be
  // above it: the guide's own bubble, hand and buttons, and the toast layer. A picture drawn over
  // the dimmer would show up here at its full brightness.
  void ExpectDimmedOutsideTheCutout(const fs::path& picture) {
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(px, nullptr);
    std::vector<SDL_FRect> above;
    const SDL_FRect hole = Overlay()->HoleOnScreen();
    if (hole.w > 0) above.push_back(hole);
    ShownRects(Ctrl()->Owner(), Overlay()->Owner(), above);
    if (const UIManager::PanelGroup* tips = UIManager::Instance()->FindGroup("CommonTips"))
      if (tips->uiObj)
        for (eng::SceneObject* c : tips->uiObj->Children()) ShownRects(c, nullptr, above);
    // The dimmer is black at 70 %: nothing under it is brighter than 30 % of full.
    const float a = Overlay()->GetAlpha();
    const int limit = static_cast<int>(255 * (1 - a)) + 4;
    int bright = 0, firstX = -1, firstY = -1, brightest = 0;
    for (int y = 0; y < px->h; y += 3)
      for (int x = 0; x < px->w; x += 3) {
        bool excused = false;
        for (const SDL_FRect& r : above) excused = excused || Inside(r, {float(x), float(y)});
        if (excused) continue;
        const Uint8* p = static_cast<const Uint8*>(px->pixels) + y * px->pitch + x * 4;
        const int m = std::max({p[0], p[1], p[2]});
        if (m > limit) {
          if (bright++ == 0) firstX = x, firstY = y;
          brightest = std::max(brightest, m);
        }
      }
    SDL_FreeSurface(px);
    EXPECT_EQ(bright, 0) << picture.filename() << ": " << bright << " sampled pixels brighter than " << limit
                         << " outside the cut-out, first at " << firstX << "," << firstY << ", up to " << brightest;
  }

  // The crop of the first plot ripens: the server's clock jumps past its growing time and the
  // client follows in one-second frames.
  void Ripen() {
    const json stored = Stored();
    json plot = json::object();
    for (const json& s : stored.value("slots", json::array()))
      if (s.value("id", 0) == 101) plot = s;
    ASSERT_GT(plot.value("item", 0), 0) << "nothing grows on the first plot: " << stored.dump();
    const long long wait = (plot["end_ms"].get<long long>() - TheWorld().server.ServerNowMs()) / 1000 + 2;
    TheWorld().server.AdvanceClock(wait);
    Frames(static_cast<int>(wait) + 1, 1.0);
  }

  // The player does what the step asks. The order strip opens the order as well as moving its step
  // on; the whole chain takes its continue button so that the order button's step is played too
  // (the strip's tap has a test of its own).
  void Act(const Row& row) {
    eng::Button* button = row.id == 20002 ? nullptr : AdvanceButton(row.id);
    eng::RectTransform* target = Target(row.id);
    if (button || (row.wait == 1 && target && row.id != 30004)) {
      // Inside the cut-out: on the button where it lies in there (a cell's plant button), else on
      // the target's centre.
      const SDL_FRect hole = eng::ScreenRectOf(target);
      eng::Button* own = AdvanceButton(row.id);
      const eng::Point2 at = own ? Centre(eng::ScreenRectOf(eng::RectOf(own->Owner()))) : Centre(hole);
      TapAt(D(), Inside(hole, at) ? at : Centre(hole), 2);
      return;
    }
    if (row.wait == 1) {
      // The continue button shows but the step waits for the game.
      TapAt(D(), Centre(eng::ScreenRectOf(eng::RectOf(Ctrl()->next_btn->Owner()))), 10);
      EXPECT_TRUE(Showing(row.id)) << "the continue button moved a waiting step on";
      Ripen();
      return;
    }
    ASSERT_TRUE(Ctrl()->next_btn->Owner()->ActiveInHierarchy()) << "step " << row.id << " offers nothing to tap";
    TapAt(D(), Centre(eng::ScreenRectOf(eng::RectOf(Ctrl()->next_btn->Owner()))), 2);
  }

  // Plays the steps from `id` on, checking each; stops before `stopAt` (0: to the end).
  void Play(int id, int stopAt, int& index) {
    while (id != 0 && id != stopAt) {
      SCOPED_TRACE("step " + std::to_string(id));
      ASSERT_EQ(chain.count(id), 1u) << "step " << id << " is not in the server's table";
      const Row& row = chain[id];
      ASSERT_NO_FATAL_FAILURE(WaitShowing(id));
      ExpectCutoutOnTarget(id);
      ExpectBubble(row);
      ExpectStoredResumePoint(row);
      ExpectDimmedOutsideTheCutout(Shot(++index, id));
      ASSERT_NO_FATAL_FAILURE(ExpectTapBesideCaught(id));
      ASSERT_NO_FATAL_FAILURE(Act(row));
      id = row.next;
    }
  }

  std::unique_ptr<eng::TestDriver> driver;
  fs::path shots;
  std::string uid;
  std::map<int, Row> chain;
  std::vector<std::string> reports;
  std::vector<std::pair<int, int>> shown;  // user_guide reports: step, seen before
};

TEST_F(TutorialChain, NewPlayerFollowsTheWholeTutorialByTapsAndResumesAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(Boot(true));
  ASSERT_EQ(Stored().value("guide_start_id", -2), 0) << "not a new player";
  int index = 0;

  // The first half: from the welcome to the crop list. The restart comes after the crop is sown.
  const int resumeStep = chain.at(30002).next;
  ASSERT_NO_FATAL_FAILURE(Play(10001, resumeStep, index));
  ASSERT_NO_FATAL_FAILURE(WaitShowing(resumeStep));
  ExpectStoredResumePoint(chain.at(resumeStep));
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "user_guide_start"), 1);

  ASSERT_NO_FATAL_FAILURE(Restart());
  const int resumedAt = chain.at(resumeStep).restart;
  ASSERT_NO_FATAL_FAILURE(WaitShowing(resumedAt));
  EXPECT_EQ(shown.back(), std::make_pair(resumedAt, 1)) << "the history kept on the device marks the step as seen";

  ASSERT_NO_FATAL_FAILURE(Play(resumedAt, 0, index));
  ASSERT_TRUE(RunUntil([&] { return !GM()->isGuiding && !UIManager::Instance()->FindGroup("GuidePanel"); }, 10))
      << "the tutorial did not end";
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "user_guide_end"), 1);
  ASSERT_TRUE(RunUntil([&] { return !GM()->RecordSending(); }, 10));
  EXPECT_EQ(Stored().value("guide_start_id", 0), -1) << "the server does not know the tutorial is done";

  // Every step of the table was shown once, in its order, the resumed one again after the restart.
  std::vector<int> want, got;
  for (int id = 10001; id != 0; id = chain.at(id).next) {
    want.push_back(id);
    if (id == resumeStep) want.push_back(resumedAt);
  }
  for (auto& [id, seen] : shown) got.push_back(id);
  EXPECT_EQ(got, want);
  Frames(30);
  std::string error;
  EXPECT_TRUE(eng::View::SaveScreenshot((shots / "chain_99_done.png").string(), &error)) << error;
}

// The order strip of step 20002 opens the order as well as moving the step on: the step asking
// for the order button, whose button now lies under the order, passes on to the order's first
// step as soon as the order is shown.
TEST_F(TutorialChain, TappingTheOrderStripOpensTheOrderAndTheTutorialFollows) {
  ASSERT_FALSE(TheWorld().server.Call("/dev/reset", json::object()).is_null());  // a new player again
  ASSERT_NO_FATAL_FAILURE(Boot(true));
  ASSERT_NO_FATAL_FAILURE(WaitShowing(10001));
  TapAt(D(), Centre(eng::ScreenRectOf(eng::RectOf(Ctrl()->next_btn->Owner()))), 2);
  ASSERT_NO_FATAL_FAILURE(WaitShowing(20002));
  TapAt(D(), Centre(eng::ScreenRectOf(Target(20002))), 2);  // the strip, inside the cut-out
  ASSERT_NO_FATAL_FAILURE(WaitShowing(20004, 10));
  EXPECT_TRUE(UIManager::Instance()->IsShowPanel("OrderDetailPanel"));
  ExpectCutoutOnTarget(20004);
  std::vector<int> got;
  for (auto& [id, seen] : shown) got.push_back(id);
  EXPECT_EQ(got, (std::vector<int>{10001, 20002, 20003, 20004}));
  TapAt(D(), Centre(eng::ScreenRectOf(eng::RectOf(Ctrl()->next_btn->Owner()))), 2);
  ASSERT_NO_FATAL_FAILURE(WaitShowing(20005));
}

}  // namespace
