/*
 * Tells the engine and the panel manager how to build the production screens. Each registration
 * joins a type name to a function that fills the fields of a control or list cell from its JSON
 * description. Panels are registered as a pair of panel class and control class, while list cells
 * and cookers are plain components. RegisterProduction is the single entry and runs the five
 * groups once; the groups do not depend on one another. This has to happen before a template using
 * one of these names is loaded.
 */
#include "game/panels/production/ProductionModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/panels/production/CoinNotEnoughPanel.h"
#include "game/panels/production/Cooker.h"
#include "game/panels/production/FoodAcceleratePanel.h"
#include "game/panels/production/KichenPanel.h"
#include "game/panels/production/NotEnoughPanel.h"
#include "game/panels/production/OrderCompletePanel.h"
#include "game/panels/production/OrderDetailPanel.h"
#include "game/panels/production/PlantAcceleratePanel.h"
#include "game/panels/production/PlantListUnlockPanel.h"
#include "game/panels/production/PlantPanel.h"
#include "game/panels/production/StoreSellPanel.h"
#include "game/panels/production/SubFoodListObj.h"
#include "game/panels/production/SubPlantObj.h"
#include "game/panels/production/SubWarehouseObj.h"
#include "game/panels/production/UnlockCookerPanel.h"
#include "game/panels/production/UnlockPlantPanel.h"
#include "game/panels/production/WareHousePanel.h"
#include "game/panels/production/YardMangePanel.h"
#include "game/ui/PanelRegistry.h"

namespace {

// The crop list with its cell, the crop purchase, the plot unlock and the growth speed-up. A field
// added to one of these classes has to be added to its bind list too, since declaring it does not
// connect it to a node.
void RegisterPlanting() {
  // List cells: their fields are nodes below the cell's own object.
  eng::RegisterBound<SubPlantObj>("SubPlantObj", [](SubPlantObj& c, eng::Binder& b, const nlohmann::json& d) {
    // NormalCallBack in the plant panel checks these fields before using them, so a cell with one
    // of them unbound still shows the rest.
    HS_BIND_IN(c, b, c.Owner(), d, plant_img, plant_txt, coin_txt, lock_obj, plant_btn, lock_btn);
  });
  // The two template arguments must stay a pair: PlantPanel::Init adopts its control as
  // PlantPanelCtrl. It uses close_btn and plant_sv without a null check, so the template has to
  // supply both, whereas Content is checked.
  RegisterPanelType<PlantPanel, PlantPanelCtrl>("PlantPanelCtrl",
                                                [](PlantPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
                                                  HS_BIND(c, b, d, plant_sv, close_btn, Content);
                                                });
  RegisterPanelType<PlantListUnlockPanel, PlantListUnlockPanelCtrl>(
      "PlantListUnlockPanelCtrl", [](PlantListUnlockPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, buy_btn, icon_img, profit_txt, buy_txt, des_txt, title_txt);
      });
  RegisterPanelType<UnlockPlantPanel, UnlockPlantPanelCtrl>(
      "UnlockPlantPanelCtrl", [](UnlockPlantPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, confirm_btn);
      });
  RegisterPanelType<PlantAcceleratePanel, PlantAcceleratePanelCtrl>(
      "PlantAcceleratePanelCtrl", [](PlantAcceleratePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, confirm_btn, tips_txt, des_txt, main_img);
      });
}

// The order list with its cell, the order completion and the coin shortage notice. SubOrderObj has
// no include of its own here and comes in through one of the panel headers above, so dropping an
// include that looks idle can break this function.
void RegisterOrders() {
  eng::RegisterBound<SubOrderObj>("SubOrderObj", [](SubOrderObj& c, eng::Binder& b, const nlohmann::json& d) {
    HS_BIND_IN(c, b, c.Owner(), d, icon_img, name_txt, progress_sldr, order_btn, btn_txt);
  });
  // The quoted name is plain text that the compiler does not compare with the class. Renaming a
  // control class leaves the text behind, so the two must be changed together, along with the
  // templates that use the name.
  RegisterPanelType<OrderDetailPanel, OrderDetailPanelCtrl>(
      "OrderDetailPanelCtrl", [](OrderDetailPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, title_txt, reward_txt, objList, root, bottom);
      });
  RegisterPanelType<OrderCompletePanel, OrderCompletePanelCtrl>(
      "OrderCompletePanelCtrl", [](OrderCompletePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, des_txt, reward_txt, cash_btn, close_btn, bg);
      });
  RegisterPanelType<CoinNotEnoughPanel, CoinNotEnoughPanelCtrl>(
      "CoinNotEnoughPanelCtrl", [](CoinNotEnoughPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, confirm_btn, des_txt, gap_txt);
      });
}

// The warehouse list with its cell, and the sale of a single item kind.
void RegisterWarehouse() {
  eng::RegisterBound<SubWarehouseObj>("SubWarehouseObj",
                                      [](SubWarehouseObj& c, eng::Binder& b, const nlohmann::json& d) {
                                        HS_BIND_IN(c, b, c.Owner(), d, icon_img, count_txt, sell_btn);
                                      });
  RegisterPanelType<WareHousePanel, WareHousePanelCtrl>(
      "WareHousePanelCtrl", [](WareHousePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, item_sv, plant_tog, product_tog, plantbtn_txt, productbtn_txt, close_btn, empty_obj);
      });
  RegisterPanelType<StoreSellPanel, StoreSellPanelCtrl>("StoreSellPanelCtrl", [](StoreSellPanelCtrl& c, eng::Binder& b,
                                                                                 const nlohmann::json& d) {
    // StoreSellPanel::Init attaches listeners to all five buttons unchecked, and ShowCount writes
    // both number texts the same way, so these nodes are required in the template.
    HS_BIND(c, b, d, close_btn, sub_btn, add_btn, sell_btn, advSell_btn, icon_img, sellNum_txt, totalNum_txt, name_txt);
  });
}

// The courtyard list and its upgrade cell. The spelling of YardMangePanel is part of the
// registered name, so it is kept in the quoted text as well.
void RegisterCourtyard() {
  eng::RegisterBound<SubYardObj>("SubYardObj", [](SubYardObj& c, eng::Binder& b, const nlohmann::json& d) {
    HS_BIND_IN(c, b, c.Owner(), d, icon_img, title_txt, des_txt, coin_txt, upgrade_btn, maxed_obj);
  });
  RegisterPanelType<YardMangePanel, YardMangePanelCtrl>(
      "YardMangePanelCtrl", [](YardMangePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, title_txt, objList);
      });
}

// The kitchen with its cookers and dish cells, and the small panels for speeding up, unlocking a
// cooker and missing ingredients. Cooker and SubFoodListObj are bound from their own object, so
// several copies can stand under one panel without sharing nodes.
void RegisterKitchen() {
  eng::RegisterBound<Cooker>("Cooker", [](Cooker& c, eng::Binder& b, const nlohmann::json& d) {
    HS_BIND_IN(c, b, c.Owner(), d, cooker_btn, unlock_obj, unused_Obj, food_img, completed_obj, cookProgress_sldr,
               lastTime_txt, fire_obj);
  });
  eng::RegisterBound<SubFoodListObj>("SubFoodListObj", [](SubFoodListObj& c, eng::Binder& b, const nlohmann::json& d) {
    // UpdateInfo in the dish cell tests foodIcon_img and make_btn before use. The field names,
    // toUpgraddTxt_obj included, have to match the members letter for letter.
    HS_BIND_IN(c, b, c.Owner(), d, make_btn, toMakeTxt_obj, toUpgraddTxt_obj, foodIcon_img, foodName_txt,
               requireTime_txt, reward_txt, cost_txt);
  });
  RegisterPanelType<KichenPanel, KichenPanelCtrl>(
      "KichenPanelCtrl", [](KichenPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, title_txt, accelerate_btn, foodList_sv, cookerLst);
      });
  RegisterPanelType<FoodAcceleratePanel, FoodAcceleratePanelCtrl>(
      "FoodAcceleratePanelCtrl", [](FoodAcceleratePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, confirm_btn, tips_txt);
      });
  RegisterPanelType<UnlockCookerPanel, UnlockCookerPanelCtrl>(
      "UnlockCookerPanelCtrl", [](UnlockCookerPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, confirm_btn);
      });
  RegisterPanelType<NotEnoughPanel, NotEnoughPanelCtrl>(
      "NotEnoughPanelCtrl", [](NotEnoughPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, titleText_txt, requireText_txt, goToPlant_btn, btnText_txt, makeNow_btn);
      });
}

}  // namespace

void RegisterProduction() {
  static bool done = false;
  if (done) return;
  // Set before the groups run, so a repeated call returns without registering the same names
  // twice.
  done = true;
  RegisterPlanting();
  RegisterOrders();
  RegisterWarehouse();
  RegisterCourtyard();
  RegisterKitchen();
}
