// Every homestead panel in the running game, offscreen at the design size and on a tall phone, saved
// under screenshots/panels/ for review. Besides the pictures, the test checks what a player would
// see as broken: a panel that never shows, labels pushed off the screen, effects far from the
// control they belong to.
#include "GameWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/launch/ToolUI.h"
#include "game/panels/production/CoinNotEnoughPanel.h"
#include "game/panels/production/FoodAcceleratePanel.h"
#include "game/panels/production/KichenPanel.h"
#include "game/panels/production/NotEnoughPanel.h"
#include "game/panels/production/OrderCompletePanel.h"
#include "game/panels/production/OrderDetailPanel.h"
#include "game/panels/production/PlantAcceleratePanel.h"
#include "game/panels/production/PlantListUnlockPanel.h"
#include "game/panels/production/PlantPanel.h"
#include "game/panels/production/StoreSellPanel.h"
#include "game/panels/production/SubPlantObj.h"
#include "game/panels/production/SubWarehouseObj.h"
#include "game/panels/production/UnlockCookerPanel.h"
#include "game/panels/production/UnlockPlantPanel.h"
#include "game/panels/production/WareHousePanel.h"
#include "game/panels/production/YardMangePanel.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanelFunction.h"
#include "game/scene/MainSceneLogic.h"
#include "game/scene/npc/NPCManager.h"
#include "game/ui/Global.h"

namespace {

using hstest::GameWorld;

using Shape = hstest::ScreenShape;

// Screen rectangle (pixels, y down) of a UI node.
SDL_FRect OnScreen(eng::SceneObject* node) { return eng::ScreenRectOf(eng::RectOf(node)); }

class HomesteadPanelShots : public hstest::ShapedWorldTest {
 protected:
  // Saves screenshots/panels/panel_<name>_<WxH>.png.
  void Shot(const std::string& name) { w->Screenshot("panel_" + name + "_" + Size(), "panels"); }
  // Panels open through their logic (clicks, not taps: the taps are the other tests' business).
  template <class T>
  T* Open(std::shared_ptr<UIParameter> param = nullptr) {
    UIManager::Instance()->OpenUI<T>(std::move(param), false);
    T* p = w->WaitPanel<T>();
    EXPECT_NE(p, nullptr) << T::kPanelName;
    // Past its opening animation.
    EXPECT_TRUE(w->RunUntil([] { return UIManager::Instance()->IsShowPanel<T>(); }));
    w->RunFrames(30);
    return p;
  }
  // Every label of a panel that is on screen lies inside the screen.
  void ExpectLabelsOnScreen(BaseUI* panel) {
    ASSERT_NE(panel, nullptr);
    std::function<void(eng::SceneObject*)> walk = [&](eng::SceneObject* o) {
      if (!o->ActiveSelf()) return;
      if (auto* t = o->GetComponent<eng::Text>(); t && !t->GetText().empty()) {
        const SDL_FRect r = OnScreen(o);
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= GetParam().w + 1 && r.y + r.h <= GetParam().h + 1)
            << o->Name() << " \"" << t->GetText() << "\" at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
      }
      for (eng::SceneObject* c : o->Children()) walk(c);
    };
    walk(panel->uIControl->Owner());
  }
  MainSceneLogic* World() {
    MainSceneLogic* logic = nullptr;
    GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>([&](MainSceneLogic* l, int) { logic = l; }, 0);
    return logic;
  }
  // Screen point of a world position.
  static eng::Point2 WorldOnScreen(eng::Vec3 p) { return eng::Camera::World()->WorldToScreenPoint({p.x, p.y}); }
  PlantPanel* OpenCropList(int land) {
    MainPanelFunction::OpenPlantPanel(land - 101);
    auto* p = w->WaitPanel<PlantPanel>();
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    EXPECT_TRUE(w->RunUntil([&] {
      return UIManager::Instance()->IsShowPanel<PlantPanel>() && !p->uIControl->clickmask && p->unlockNum > 0;
    }));
    w->RunFrames(30);
    return p;
  }
  SubPlantObj* Cell(PlantPanel* p, int position) {
    for (auto [i, cell] : p->mCtrl->plant_sv->VisibleCells())
      if (i + 1 == position) return cell->GetComponent<SubPlantObj>();
    return nullptr;
  }
  std::vector<int> EmptyPlots() {
    std::vector<int> out;
    const nlohmann::json player = w->Player();
    for (const auto& s : player["slots"]) {
      const int id = s["id"];
      if (id >= 101 && id <= 106 && s["unlocked"].get<bool>() && s["item"].get<int>() == 0) out.push_back(id);
    }
    return out;
  }
  MainPanel* Main() { return UIManager::Instance()->GetUI<MainPanel>(); }
  // Closes a panel and waits until it has gone, so the next tap meets the homestead.
  void Close(const char* name) {
    UIManager::Instance()->CloseUI(name);
    EXPECT_TRUE(w->WaitClosed(name)) << name;
    w->RunFrames(20);
  }
};

TEST_P(HomesteadPanelShots, EveryHomesteadPanel) {
  MainPanel* main = Main();
  ASSERT_NE(main, nullptr);
  auto empty = EmptyPlots();
  ASSERT_GE(empty.size(), 2u) << "a new player has empty plots";

  // The crop list, then the purchase of a locked crop from it.
  PlantPanel* list = OpenCropList(empty[0]);
  ASSERT_NE(list, nullptr);
  ExpectLabelsOnScreen(list);
  // Each income reads as one centred pair: the coin, a small gap, then the number.
  for (int p = 1; p <= 6; ++p) {
    SubPlantObj* c = Cell(list, p);
    ASSERT_NE(c, nullptr) << "cell " << p;
    eng::SceneObject* coin = c->coin_txt->Owner()->Parent()->FindChild("coin_icon");
    ASSERT_NE(coin, nullptr);
    const SDL_FRect icon = OnScreen(coin), price = OnScreen(c->coin_txt->Owner()), cell = OnScreen(c->Owner());
    const float unit = cell.w / 196;  // screen pixels per design unit
    EXPECT_GE(price.x - (icon.x + icon.w), 2 * unit) << c->coin_txt->GetText() << " touches its coin";
    EXPECT_NEAR(price.w, c->coin_txt->PreferredWidth() * unit, unit) << c->coin_txt->GetText();
    EXPECT_NEAR((icon.x + price.x + price.w) / 2, cell.x + cell.w / 2, 2 * unit) << c->coin_txt->GetText();
    EXPECT_NEAR(icon.y + icon.h / 2, price.y + price.h / 2, unit) << c->coin_txt->GetText();
  }
  Shot("PlantPanel");
  int locked = 0;
  for (int p = 1; p <= 6 && !locked; ++p)
    if (SubPlantObj* c = Cell(list, p); c && c->lock_obj->ActiveSelf()) locked = p;
  ASSERT_NE(locked, 0) << "a new player has locked crops on the first page";
  ASSERT_TRUE(hstest::Click(Cell(list, locked)->lock_btn.Get()));
  auto* buy = w->WaitPanel<PlantListUnlockPanel>();
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(w->RunUntil([] { return UIManager::Instance()->IsShowPanel<PlantListUnlockPanel>(); }));
  w->RunFrames(30);
  ExpectLabelsOnScreen(buy);
  Shot("PlantListUnlockPanel");
  Close("PlantListUnlockPanel");

  // Sow wheat on two plots: the first ripens (server clock), the second keeps growing.
  ASSERT_TRUE(hstest::Click(Cell(list, 1)->plant_btn.Get()));
  ASSERT_TRUE(w->RunUntil([&] { return EmptyPlots().size() == empty.size() - 1; }));
  w->AdvanceServerClock(3600);
  list = OpenCropList(empty[1]);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(hstest::Click(Cell(list, 1)->plant_btn.Get()));
  ASSERT_TRUE(w->RunUntil([&] { return EmptyPlots().size() == empty.size() - 2; }));
  main->PlantRequest();
  w->RunFrames(190);  // the sowing toasts are gone before the next picture

  // Speed-up of a growing crop.
  auto* speed = Open<PlantAcceleratePanel>(std::make_shared<PlantAccelerateParameter>(20001));
  ExpectLabelsOnScreen(speed);
  Shot("PlantAcceleratePanel");
  Close("PlantAcceleratePanel");

  auto* unlock = Open<UnlockPlantPanel>();
  ExpectLabelsOnScreen(unlock);
  Shot("UnlockPlantPanel");
  Close("UnlockPlantPanel");

  // The order strip opens its detail, as a tap would.
  ASSERT_TRUE(hstest::Click(main->mCtrl->order_btn.Get()));
  auto* detail = w->WaitPanel<OrderDetailPanel>();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(w->RunUntil([] { return UIManager::Instance()->IsShowPanel<OrderDetailPanel>(); }));
  w->RunFrames(30);
  ExpectLabelsOnScreen(detail);
  Shot("OrderDetailPanel");
  Close("OrderDetailPanel");

  // A harvest that completes an order: its three toasts over the completion panel.
  auto* done = Open<OrderCompletePanel>(std::make_shared<OrderCompleteParameter>(3000));
  ExpectLabelsOnScreen(done);
  Shot("OrderCompletePanel");
  Global::ShowCommonTips("小麦+2");
  Global::ShowCommonTips("获得了3000红包！！！");
  Global::ShowCommonTips("加载广告失败");
  w->RunFrames(50);
  Shot("OrderCompletePanel_toasts");
  Close("OrderCompletePanel");
  w->RunFrames(190);  // the toasts are gone before the next picture

  auto shortage = std::make_shared<CoinNotEnoughParameter>();
  shortage->value = 12000;
  shortage->advId = 18;
  auto* coins = Open<CoinNotEnoughPanel>(shortage);
  ExpectLabelsOnScreen(coins);
  Shot("CoinNotEnoughPanel");
  Close("CoinNotEnoughPanel");

  // The homestead by day with customers on both lanes, then by night.
  ASSERT_NE(World(), nullptr);
  NPCManager::Instance()->GenerateNpc(true, NPCManager::kMoveSpeed, true, 15);
  NPCManager::Instance()->GenerateNpc(false, NPCManager::kMoveSpeed, false, 0);
  w->RunFrames(6 * 60);
  // A red-packet pop near the end of its rise: it must still be on screen, over its balance.
  main->UIShowEffects(E_CurrencyType::RedPacket, 18, 3, 0.1f);
  w->RunFrames(30);
  ExpectLabelsOnScreen(main);
  Shot("MainPanel_day");
  World()->SwitchNight();
  w->RunFrames(90);
  Shot("MainPanel_night");
  World()->SwitchDay();
  w->RunFrames(90);
}

TEST_P(HomesteadPanelShots, WarehouseSellAndCourtyard) {
  // A warehouse with a little of everything, fetched again as the game would after a harvest.
  w->Dev("POST", "/dev/grant",
         {{"uid", std::stoi(w->Uid())},
          {"items", {{"20001", 12}, {"20002", 6}, {"20003", 4}, {"20004", 9}, {"30001", 2}, {"30003", 1}}}});
  auto* house = Open<WareHousePanel>();
  ASSERT_NE(house, nullptr);
  ASSERT_TRUE(w->RunUntil([&] { return house->plantList.size() == 4 && house->cookList.size() == 2; }));
  w->RunFrames(30);
  ExpectLabelsOnScreen(house);
  Shot("WareHousePanel");

  SubWarehouseObj* corn = nullptr;
  for (auto [i, cell] : house->mCtrl->item_sv->VisibleCells())
    if (house->plantList.at(static_cast<size_t>(i)).item_id == 20002) corn = cell->GetComponent<SubWarehouseObj>();
  ASSERT_NE(corn, nullptr);
  ASSERT_TRUE(hstest::Click(corn->sell_btn.Get()));
  auto* sell = w->WaitPanel<StoreSellPanel>();
  ASSERT_NE(sell, nullptr);
  ASSERT_TRUE(w->RunUntil([] { return UIManager::Instance()->IsShowPanel<StoreSellPanel>(); }));
  ASSERT_TRUE(hstest::Click(sell->mCtrl->sub_btn.Get()));
  w->RunFrames(30);
  ExpectLabelsOnScreen(sell);
  Shot("StoreSellPanel");
  Close("StoreSellPanel");
  Close("WareHousePanel");

  auto* yard = Open<YardMangePanel>();
  ASSERT_NE(yard, nullptr);
  // Facilities at several levels, one at the top.
  CourtyardDataResponse state;
  state.list = {{103, 3}, {205, 5}, {302, 2}, {410, 10}, {501, 1}};
  EventManager::SprotoBroadcastMessage(state);
  w->RunFrames(30);
  ExpectLabelsOnScreen(yard);
  Shot("YardMangePanel");
  Close("YardMangePanel");
}

// The kitchen with one cooker of each look, its speed-up and unlock offers, and the ingredient shortfall.
TEST_P(HomesteadPanelShots, EveryKitchenPanel) {
  KichenPanel* k = Open<KichenPanel>();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(w->RunUntil([&] { return k->cookerListResponse && k->foodListResponse && k->storeListResponse; }));
  // One cooker of each look: cooking, done, idle, locked.
  CookerListResponse looks;
  looks.status = 200;
  looks.list = {{201, 30003, 45, 1}, {202, 30001, 0, 1}, {203, 0, 0, 1}, {204, 0, 0, 0}};
  EventManager::SprotoBroadcastMessage(looks);
  w->RunFrames(30);
  ExpectLabelsOnScreen(k);
  Shot("KichenPanel");

  ExpectLabelsOnScreen(Open<FoodAcceleratePanel>());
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
  param->foodData.food_id = 30004;
  param->foodData.food_require = {{20005, 2}, {20011, 1}};
  DataManager::Instance()->GetGameConfig<CItemConfig>([&](const CItemConfig& t) { param->itemConfig = t; });
  param->storeList = {{20005, 2, 200, "Icon/Item/20005.png"}};
  ExpectLabelsOnScreen(Open<NotEnoughPanel>(param));
  Shot("NotEnoughPanel");
  Close("NotEnoughPanel");
}

// The world's piggy-bank glow sits on the piggy-bank button, and each plot's bubble right above its
// plot, on every screen shape (a wide one too, where the UI widens instead of growing taller): both
// are placed through the two cameras as the panel opens.
class HomesteadPlacement : public HomesteadPanelShots {};

TEST_P(HomesteadPlacement, WorldEffectsAndBubblesSitOnTheirControls) {
  MainPanel* main = Main();
  ASSERT_NE(main, nullptr);
  MainSceneLogic* world = World();
  ASSERT_NE(world, nullptr);
  ASSERT_GE(world->mCtrl->effObj.size(), 3u);
  eng::SceneObject* piggy = world->mCtrl->effObj[2].Get();
  ASSERT_NE(piggy, nullptr);
  ASSERT_GT(piggy->ChildCount(), 0u);
  const SDL_FRect button = OnScreen(main->mCtrl->moneysave_btn->Owner());
  const eng::Point2 glow = WorldOnScreen(piggy->GetChild(0)->GetTransform().position());
  EXPECT_NEAR(glow.x, button.x + button.w / 2, button.w / 4);
  EXPECT_NEAR(glow.y, button.y + button.h / 2, button.h / 4);

  int shown = 0;
  for (int p = 0; p < 6; ++p) {
    if (!main->mCtrl->plantbtnList[p]->Owner()->ActiveInHierarchy()) continue;  // not laid out while hidden
    ++shown;
    const SDL_FRect bubble = OnScreen(main->mCtrl->plantbtnList[p]->Owner());
    const eng::Point2 plot = WorldOnScreen(world->mCtrl->plants[p]->Owner()->GetTransform().position());
    EXPECT_NEAR(bubble.x + bubble.w / 2, plot.x, 2) << "plot " << p;
    EXPECT_LT(bubble.y + bubble.h / 2, plot.y) << "plot " << p << ": the bubble floats above its plot";
    EXPECT_GT(bubble.y + bubble.h, plot.y - 2 * bubble.h) << "plot " << p;
  }
  EXPECT_GE(shown, 2) << "a sow bubble and a signboard at least";
}

INSTANTIATE_TEST_SUITE_P(Screens, HomesteadPlacement,
                         ::testing::Values(Shape{750, 1624}, Shape{1080, 1920}, Shape{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });
INSTANTIATE_TEST_SUITE_P(Screens, HomesteadPanelShots, ::testing::Values(Shape{750, 1624}, Shape{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
