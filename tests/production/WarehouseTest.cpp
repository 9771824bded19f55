// The warehouse and the sell panel in the running game: the two tabs, the quantity, plain and
// double sales, each checked on screen, in the reports and in the server's stored state.
#include <sstream>

#include "GameWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/EventManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/resource/MusicManager.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/panels/production/StoreSellPanel.h"
#include "game/panels/production/SubWarehouseObj.h"
#include "game/panels/production/WareHousePanel.h"

namespace {

using hstest::Click;
using nlohmann::json;

class Warehouse : public hstest::WorldTest {
 protected:
  // Opens the warehouse and waits for its own store list to be drawn.
  WareHousePanel* OpenWarehouse() {
    UIManager::Instance()->OpenUI<WareHousePanel>(nullptr);
    WareHousePanel* p = w.WaitPanel<WareHousePanel>();
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    EXPECT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<WareHousePanel>(); }));
    EXPECT_TRUE(w.RunUntil([&] { return p->mCtrl->empty_obj->ActiveSelf() || p->mCtrl->item_sv->Count() > 0; }));
    return p;
  }
  // Sets the warehouse on the server and waits until GameManager holds it.
  void Hold(const json& items) {
    w.Dev("POST", "/dev/grant", {{"uid", std::stoi(w.Uid())}, {"items", items}});
    CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net,
                                             NetTools::HttpGetConnectEx<StoreListResponse>(NetConst::STORES_BAG));
    ASSERT_TRUE(w.RunUntil([&] {
      for (auto& [id, n] : items.items())
        if (GameManager::Instance()->GetItemNumByID(std::stoi(id)) != n.get<int>()) return false;
      return true;
    }));
  }
  SubWarehouseObj* Cell(WareHousePanel* p, int position) {
    for (auto [i, cell] : p->mCtrl->item_sv->VisibleCells())
      if (i + 1 == position) return cell->GetComponent<SubWarehouseObj>();
    return nullptr;
  }
  SubWarehouseObj* CellOf(WareHousePanel* p, int itemId) {
    const auto& list = p->CurrentList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].item_id == itemId) return Cell(p, static_cast<int>(i) + 1);
    return nullptr;
  }
  // The properties of the last analytics event of that name the stand-in forwarded.
  json LastEvent(const std::string& name) {
    std::istringstream lines(w.Events());
    json last;
    for (std::string line; std::getline(lines, line);) {
      json e = json::parse(line, nullptr, false);
      if (!e.is_discarded() && e.value("name", "") == name) last = e["properties"];
    }
    return last;
  }
  // The button click sound played within a few frames.
  bool ClickSoundWithin(int frames) {
    for (int i = 0; i < frames; ++i) {
      for (const auto& s : MusicManager::Instance()->soundList)
        if (s && s->Clip() && s->Clip()->Name().ends_with("Audio/Buttons.ogg")) return true;
      w.RunFrames(1);
    }
    return false;
  }
  // Customers pay coins while a test runs (the garden at its first level: 40 each); what they paid
  // between two stored states.
  static int CustomerCoins(const json& before, const json& after) {
    return 40 * (after["customer_paid"].get<int>() - before["customer_paid"].get<int>());
  }
  int Held(int id) {
    const json items = w.Player()["items"];
    return items.contains(std::to_string(id)) ? items[std::to_string(id)].get<int>() : 0;
  }
};

TEST_F(Warehouse, TabsSplitTheStoreListByTheTenThousandsOfTheId) {
  WareHousePanel* panel = OpenWarehouse();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->itemType, WareHousePanel::kCropTab);
  // 29999 is still a crop; 30000 and 10000 are not.
  StoreListResponse list;
  for (int id : {20001, 30000, 29999, 10000, 30001, 20002}) list.list.push_back({id, 3, 0, ""});
  EventManager::SprotoBroadcastMessage(list);

  auto ids = [](const std::vector<StoreData>& v) {
    std::vector<int> out;
    for (const auto& e : v) out.push_back(e.item_id);
    return out;
  };
  EXPECT_EQ(ids(panel->plantList), (std::vector<int>{20001, 29999, 20002}));
  EXPECT_EQ(ids(panel->cookList), (std::vector<int>{30000, 10000, 30001}));
  EXPECT_EQ(panel->mCtrl->item_sv->Count(), 3);
  ASSERT_NE(Cell(panel, 1), nullptr);
  EXPECT_EQ(Cell(panel, 1)->count_txt->GetText(), "小麦x3");
  EXPECT_EQ(Cell(panel, 3)->count_txt->GetText(), "玉米x3");
  w.RunFrames(20);
  while (ClickSoundWithin(1)) w.RunFrames(1);  // nothing of the opening left playing

  // A change reported by the tab already shown plays nothing and keeps the list.
  panel->mCtrl->plant_tog->onValueChanged.Invoke(true);
  EXPECT_FALSE(ClickSoundWithin(30));
  EXPECT_EQ(panel->itemType, WareHousePanel::kCropTab);
  EXPECT_EQ(panel->mCtrl->item_sv->Count(), 3);

  // The player's finger on the other tab: a click, the dishes, and the crops tab goes dark.
  ASSERT_TRUE(w.Tap(panel->mCtrl->product_tog));
  EXPECT_TRUE(ClickSoundWithin(30));
  EXPECT_EQ(panel->itemType, WareHousePanel::kDishTab);
  EXPECT_FALSE(panel->mCtrl->plant_tog->IsOn());
  EXPECT_EQ(panel->mCtrl->item_sv->Count(), 3);
  EXPECT_EQ(Cell(panel, 3)->count_txt->GetText(), "玉米浓汤x3");

  // The current tab survives a redraw; an empty tab says so.
  list.list.erase(list.list.begin() + 1);
  list.list.erase(list.list.begin() + 2, list.list.begin() + 4);
  EventManager::SprotoBroadcastMessage(list);
  EXPECT_EQ(panel->itemType, WareHousePanel::kDishTab);
  EXPECT_EQ(panel->mCtrl->item_sv->Count(), 0);
  EXPECT_TRUE(panel->mCtrl->empty_obj->ActiveSelf());
  EXPECT_TRUE(w.Tap(panel->mCtrl->plant_tog));
  EXPECT_FALSE(panel->mCtrl->empty_obj->ActiveSelf());
  EXPECT_EQ(panel->mCtrl->item_sv->Count(), 3);

  // Closed, it no longer listens.
  UIManager::Instance()->CloseUI("WareHousePanel");
  EventManager::SprotoBroadcastMessage(list);
}

TEST_F(Warehouse, TheQuantityStartsAtEverythingAndStaysBetweenOneAndTheCount) {
  struct Case {
    int held;
    int subs, adds;  // taps, in this order
    int want;
  };
  const Case cases[] = {
      {1, 1, 0, 1},                // one held: minus does nothing
      {1, 0, 1, 1},                // one held: plus does nothing
      {4, 0, 1, 4},                // plus stops at the count
      {4, 2, 0, 2}, {4, 5, 1, 2},  // minus stops at 1, plus goes on from there
  };
  for (const Case& c : cases) {
    auto param = std::make_shared<StoreSellPanelParameter>();
    param->cropId = 20002;  // corn, 80 coins each
    param->icon = "Icon/Item/20002.png";
    param->maxCount = c.held;
    param->type = 1;
    UIManager::Instance()->OpenUI<StoreSellPanel>(param);
    StoreSellPanel* p = w.WaitPanel<StoreSellPanel>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sellNum, c.held);
    EXPECT_EQ(p->price, 80);
    EXPECT_EQ(p->mCtrl->name_txt->GetText(), "玉米");
    EXPECT_EQ(p->mCtrl->totalNum_txt->GetText(), "售价：" + std::to_string(80 * c.held));
    EXPECT_EQ(p->mCtrl->advSell_btn->Owner()->ActiveSelf(), !HS_WHITE_PACK);
    for (int i = 0; i < c.subs; ++i) EXPECT_TRUE(Click(p->mCtrl->sub_btn.Get()));
    for (int i = 0; i < c.adds; ++i) EXPECT_TRUE(Click(p->mCtrl->add_btn.Get()));
    EXPECT_EQ(p->sellNum, c.want) << c.held << " held, " << c.subs << " minus, " << c.adds << " plus";
    EXPECT_EQ(p->mCtrl->sellNum_txt->GetText(), std::to_string(c.want));
    EXPECT_EQ(p->mCtrl->totalNum_txt->GetText(), "售价：" + std::to_string(80 * c.want));
    UIManager::Instance()->CloseUI("StoreSellPanel");
    ASSERT_TRUE(w.WaitClosed("StoreSellPanel"));
  }
}

TEST_F(Warehouse, ThePlainEditionOffersNoDoubleSale) {
  const bool plain = Launcher::Instance()->isWhitePack;
  Launcher::Instance()->isWhitePack = true;
  auto param = std::make_shared<StoreSellPanelParameter>();
  param->cropId = 20001;
  param->maxCount = 2;
  param->type = 1;
  UIManager::Instance()->OpenUI<StoreSellPanel>(param);
  StoreSellPanel* p = w.WaitPanel<StoreSellPanel>();
  Launcher::Instance()->isWhitePack = plain;
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->mCtrl->advSell_btn->Owner()->ActiveSelf());
  EXPECT_TRUE(p->mCtrl->sell_btn->Owner()->ActiveInHierarchy());
}

TEST_F(Warehouse, SellingPartOfACropPaysItsCoinsAndRedrawsTheWarehouse) {
  Hold({{"20002", 5}});
  WareHousePanel* panel = OpenWarehouse();
  ASSERT_NE(panel, nullptr);
  SubWarehouseObj* corn = CellOf(panel, 20002);
  ASSERT_NE(corn, nullptr);
  EXPECT_EQ(corn->count_txt->GetText(), "玉米x5");

  ASSERT_TRUE(w.Tap(corn->sell_btn));
  StoreSellPanel* sell = w.WaitPanel<StoreSellPanel>();
  ASSERT_NE(sell, nullptr);
  EXPECT_EQ(sell->parameter.cropId, 20002);
  EXPECT_EQ(sell->parameter.maxCount, 5);
  EXPECT_EQ(sell->parameter.type, 1);
  // The report carries the unit price in sell_item_num and the count in sell_item_copper.
  const json click = json::parse(LastEvent("warehouse_ui_crop_button_click").value("warehouse_crop_click", "{}"));
  EXPECT_EQ(click, (json{{"sell_item_id", 20002}, {"sell_item_num", 80}, {"sell_item_copper", 5}}));

  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<StoreSellPanel>(); }));
  ASSERT_TRUE(w.Tap(sell->mCtrl->sub_btn));
  ASSERT_TRUE(w.Tap(sell->mCtrl->sub_btn));
  EXPECT_EQ(sell->mCtrl->totalNum_txt->GetText(), "售价：240");
  const json before = w.Player();
  ASSERT_TRUE(w.Tap(sell->mCtrl->sell_btn));
  EXPECT_EQ(UIManager::Instance()->GetUI<StoreSellPanel>(), nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return Held(20002) == 2; }));
  const json after = w.Player();
  EXPECT_EQ(after["copper_coin"].get<int>(), before["copper_coin"].get<int>() + 240 + CustomerCoins(before, after));
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("售卖成功"); }, 5));
  EXPECT_TRUE(w.RunUntil([&] { return corn->count_txt->GetText() == "玉米x2"; }));
  // The balance on screen follows the player record asked for after the sale.
  EXPECT_TRUE(w.RunUntil([&] { return GameManager::Instance()->UserData->copper_coin >= after["copper_coin"]; }));
  EXPECT_TRUE(w.RunUntil([&] { return LastEvent("item_get").value("change_reason", "") == "item_sell "; }, 5));
  EXPECT_EQ(LastEvent("item_get").value("change_amount", 0), -3);
  EXPECT_TRUE(w.RunUntil([&] { return LastEvent("copper_get").value("change_reason", "") == "item_sell"; }, 5));
}

TEST_F(Warehouse, ADishSellsAtDoubleOnlyAfterAWatchedVideo) {
  if (HS_WHITE_PACK) GTEST_SKIP() << "the plain edition offers no double sale";
  Hold({{"30001", 2}});
  WareHousePanel* panel = OpenWarehouse();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(w.Tap(panel->mCtrl->product_tog));
  SubWarehouseObj* soup = CellOf(panel, 30001);
  ASSERT_NE(soup, nullptr);
  ASSERT_TRUE(w.Tap(soup->sell_btn));
  StoreSellPanel* sell = w.WaitPanel<StoreSellPanel>();
  ASSERT_NE(sell, nullptr);
  EXPECT_EQ(sell->parameter.type, 2);
  ASSERT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<StoreSellPanel>(); }));

  // No advert: a tip, nothing sold, the panel stays.
  w.StandIn("ad.fill", "fail");
  const size_t asked = w.EventCount("warehouse_food_double_click");
  ASSERT_TRUE(w.Tap(sell->mCtrl->advSell_btn));
  ASSERT_TRUE(w.RunUntil([&] { return w.TipShown("加载广告失败"); }, 10));
  EXPECT_EQ(UIManager::Instance()->GetUI<StoreSellPanel>(), sell);
  EXPECT_EQ(Held(30001), 2);
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("warehouse_food_double_click") > asked; }, 5));

  w.StandIn("ad.fill", "success");
  const json before = w.Player();
  ASSERT_TRUE(w.Tap(sell->mCtrl->advSell_btn));
  ASSERT_TRUE(w.RunUntil([&] { return Held(30001) == 0; }, 15));
  const json after = w.Player();
  EXPECT_EQ(after["copper_coin"].get<int>(),
            before["copper_coin"].get<int>() + 2 * 2 * 300 + CustomerCoins(before, after));
  EXPECT_EQ(after["double_sales"].get<int>(), before["double_sales"].get<int>() + 1);
  EXPECT_GT(after["golden"].get<int>(), before["golden"].get<int>());
  EXPECT_TRUE(w.WaitClosed("StoreSellPanel"));
  EXPECT_TRUE(w.RunUntil([&] { return w.TipShown("双倍售卖成功"); }, 5));
  EXPECT_TRUE(w.RunUntil([&] { return panel->cookList.empty(); }));
  EXPECT_TRUE(
      w.RunUntil([&] { return LastEvent("golden_get").value("change_reason", "") == "RewardedVideo_sell_double"; }, 5));
}

}  // namespace
