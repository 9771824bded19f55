// The kitchen's panels in the running game at the design size and on a tall phone, saved under
// screenshots/panels/ for review: the kitchen with a cooker in each of its four looks, the speed-up,
// the cooker unlock and the ingredient shortfall. Labels must stay on screen.
#include "KitchenFixture.h"
#include "engine/ui/CutoutOverlay.h"
#include "game/config/loader/DataManager.h"
#include "game/panels/production/FoodAcceleratePanel.h"
#include "game/panels/production/NotEnoughPanel.h"
#include "game/panels/production/UnlockCookerPanel.h"

namespace {

using hstest::GameWorld;

// A screen size in pixels. It is also the test's parameter and part of each picture's name.
struct Shape {
  int w, h;
};

class KitchenShots : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    // The game world is built once per process at the size set before the first Get, so a second
    // shape in the same process can only be skipped.
    if (GameWorld::Built() && (GameWorld::screenWidth != GetParam().w || GameWorld::screenHeight != GetParam().h))
      GTEST_SKIP() << "this process already runs the game on another screen; ctest runs each shape alone";
    GameWorld::screenWidth = GetParam().w;
    GameWorld::screenHeight = GetParam().h;
    w = &GameWorld::Get();
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(w->ok) << w->error;
    w->CloseExtraPanels();
    w->StandIn("ad.fill", "success");
  }
  void TearDown() override {
    // The pointer is still null when SetUp skipped, and then there is nothing to close.
    if (!w) return;
    // The pop-ups are closed before the kitchen beneath them. A panel that is not open is passed
    // over, so this also tidies up after a test that stopped halfway.
    for (const char* name : {"FoodAcceleratePanel", "UnlockCookerPanel", "NotEnoughPanel", "KichenPanel"})
      if (UIManager::Instance()->GetUI(name)) UIManager::Instance()->CloseUI(name);
    w->CloseExtraPanels();
  }

  std::string Size() const { return std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h); }
  void Shot(const std::string& name) { w->Screenshot("panel_" + name + "_" + Size(), "panels"); }
  // Waits in two stages, first for the panel to exist and then for it to count as shown, and then
  // runs 30 more frames so the picture is taken of a settled panel. The checks do not stop the
  // test, so the result can be null.
  template <class T>
  T* Open(std::shared_ptr<UIParameter> param = nullptr) {
    UIManager::Instance()->OpenUI<T>(std::move(param), false);
    T* p = w->WaitPanel<T>();
    EXPECT_NE(p, nullptr) << T::kPanelName;
    EXPECT_TRUE(w->RunUntil([] { return UIManager::Instance()->IsShowPanel<T>(); }));
    w->RunFrames(30);
    return p;
  }
  // Walks the panel's tree from its root and skips a hidden object with everything below it. A
  // label with text may pass the screen's edge by one pixel, which leaves room for rounding.
  void ExpectLabelsOnScreen(BaseUI* panel) {
    ASSERT_NE(panel, nullptr);
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(eng::SceneObject*)> walk = [&](eng::SceneObject* o) {
      if (!o->ActiveSelf()) return;
      if (auto* t = o->GetComponent<eng::Text>(); t && !t->GetText().empty()) {
        const SDL_FRect r = eng::ScreenRectOf(eng::RectOf(o));
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= GetParam().w + 1 && r.y + r.h <= GetParam().h + 1)
            << o->Name() << " \"" << t->GetText() << "\" at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
      }
      for (eng::SceneObject* c : o->Children()) walk(c);
    };
    walk(panel->uIControl->Owner());
  }
  // Waits until the panel is really gone, so it cannot appear in the next picture.
  void Close(const char* name) {
    UIManager::Instance()->CloseUI(name);
    EXPECT_TRUE(w->WaitClosed(name)) << name;
    w->RunFrames(20);
  }

  GameWorld* w = nullptr;
};

TEST_P(KitchenShots, EveryKitchenPanel) {
  KichenPanel* k = Open<KichenPanel>();
  ASSERT_NE(k, nullptr);
  // The server's own lists must be in first; a late cooker list would overwrite the made-up one
  // below.
  ASSERT_TRUE(w->RunUntil([&] { return k->cookerListResponse && k->foodListResponse && k->storeListResponse; }));
  // One cooker of each look: cooking, done, idle, locked.
  CookerListResponse looks;
  looks.status = 200;
  looks.list = {{201, 30003, 45, 1}, {202, 30001, 0, 1}, {203, 0, 0, 1}, {204, 0, 0, 0}};
  // Hands the list to the listeners as if the server had sent it, so the server's cookers stay as
  // they are.
  EventManager::SprotoBroadcastMessage(looks);
  w->RunFrames(30);
  ExpectLabelsOnScreen(k);
  Shot("KichenPanel");

  ExpectLabelsOnScreen(Open<FoodAcceleratePanel>());
  // The label starts with dashes in place of the number. Waiting for it to change keeps the
  // placeholder out of the picture.
  ASSERT_TRUE(w->RunUntil([] {
    auto* p = UIManager::Instance()->GetUI<FoodAcceleratePanel>();
    return p && p->mCtrl->tips_txt->GetText() != "今日剩余--次";
  }));
  Shot("FoodAcceleratePanel");
  Close("FoodAcceleratePanel");

  ExpectLabelsOnScreen(Open<UnlockCookerPanel>());
  Shot("UnlockCookerPanel");
  Close("UnlockCookerPanel");

  auto param = std::make_shared<KichenPanelParameter>();
  // The potatoes are met exactly, 2 of 2, and item 20011 is not in stock at all, so the panel has
  // the second ingredient to report.
  param->foodData.food_id = 30004;
  param->foodData.food_require = {{20005, 2}, {20011, 1}};
  DataManager::Instance()->GetGameConfig<CItemConfig>([&](const CItemConfig& t) { param->itemConfig = t; });
  param->storeList = {{20005, 2, 200, "Icon/Item/20005.png"}};
  ExpectLabelsOnScreen(Open<NotEnoughPanel>(param));
  Shot("NotEnoughPanel");
  Close("NotEnoughPanel");
}

INSTANTIATE_TEST_SUITE_P(Screens, KitchenShots, ::testing::Values(Shape{750, 1624}, Shape{1080, 2400}),
                         [](const auto& info) {
                           // Names each run by its size, such as 750x1624, so that one shape can
                           // be picked with a test filter and run in its own process.
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
