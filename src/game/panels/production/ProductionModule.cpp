#include "game/panels/production/ProductionModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/panels/production/CoinNotEnoughPanel.h"
#include "game/panels/production/OrderCompletePanel.h"
#include "game/panels/production/OrderDetailPanel.h"
#include "game/panels/production/PlantAcceleratePanel.h"
#include "game/panels/production/PlantListUnlockPanel.h"
#include "game/panels/production/PlantPanel.h"
#include "game/panels/production/SubPlantObj.h"
#include "game/panels/production/UnlockPlantPanel.h"
#include "game/scene/npc/NPCModule.h"
#include "game/ui/PanelRegistry.h"

namespace {

// A component whose fields are nodes below its own object (list cells, order rows).
template <class T>
void RegisterCell(const std::string& type, std::function<void(T&, eng::Binder&, eng::SceneObject*, const nlohmann::json&)> bind) {
  eng::ComponentRegistry::Register(
      type, [bind](eng::SceneObject& obj, const nlohmann::json& data, eng::BuildContext& ctx) -> eng::Component* {
        auto* c = obj.AddComponent<T>();
        eng::Ref<T> ref(c);
        eng::SceneObject* scope = &obj;
        ctx.AfterBuild([ref, bind, scope, data](eng::Binder& b) {
          if (T* t = ref.Get()) bind(*t, b, scope, data);
        });
        return c;
      });
}

void RegisterPlanting() {
  RegisterCell<SubPlantObj>("SubPlantObj", [](SubPlantObj& c, eng::Binder& b, eng::SceneObject* s, const nlohmann::json& d) {
    b.Bind(c.plant_img, "plant_img", s, d);
    b.Bind(c.plant_txt, "plant_txt", s, d);
    b.Bind(c.coin_txt, "coin_txt", s, d);
    b.BindObject(c.lock_obj, "lock_obj", s, d);
    b.Bind(c.plant_btn, "plant_btn", s, d);
    b.Bind(c.lock_btn, "lock_btn", s, d);
  });
  RegisterPanelType<PlantPanel, PlantPanelCtrl>("PlantPanelCtrl", [](PlantPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
    b.Bind(c.plant_sv, "plant_sv", b.Root(), d);
    b.Bind(c.close_btn, "close_btn", b.Root(), d);
    b.BindObject(c.Content, "Content", b.Root(), d);
  });
  RegisterPanelType<PlantListUnlockPanel, PlantListUnlockPanelCtrl>(
      "PlantListUnlockPanelCtrl", [](PlantListUnlockPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        eng::SceneObject* r = b.Root();
        b.Bind(c.close_btn, "close_btn", r, d);
        b.Bind(c.buy_btn, "buy_btn", r, d);
        b.Bind(c.icon_img, "icon_img", r, d);
        b.Bind(c.profit_txt, "profit_txt", r, d);
        b.Bind(c.buy_txt, "buy_txt", r, d);
        b.Bind(c.des_txt, "des_txt", r, d);
        b.Bind(c.title_txt, "title_txt", r, d);
      });
  RegisterPanelType<UnlockPlantPanel, UnlockPlantPanelCtrl>(
      "UnlockPlantPanelCtrl", [](UnlockPlantPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        b.Bind(c.close_btn, "close_btn", b.Root(), d);
        b.Bind(c.confirm_btn, "confirm_btn", b.Root(), d);
      });
  RegisterPanelType<PlantAcceleratePanel, PlantAcceleratePanelCtrl>(
      "PlantAcceleratePanelCtrl", [](PlantAcceleratePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        eng::SceneObject* r = b.Root();
        b.Bind(c.close_btn, "close_btn", r, d);
        b.Bind(c.confirm_btn, "confirm_btn", r, d);
        b.Bind(c.tips_txt, "tips_txt", r, d);
        b.Bind(c.des_txt, "des_txt", r, d);
        b.Bind(c.main_img, "main_img", r, d);
      });
}

void RegisterOrders() {
  RegisterCell<SubOrderObj>("SubOrderObj", [](SubOrderObj& c, eng::Binder& b, eng::SceneObject* s, const nlohmann::json& d) {
    b.Bind(c.icon_img, "icon_img", s, d);
    b.Bind(c.name_txt, "name_txt", s, d);
    b.Bind(c.progress_sldr, "progress_sldr", s, d);
    b.Bind(c.order_btn, "order_btn", s, d);
    b.Bind(c.btn_txt, "btn_txt", s, d);
  });
  RegisterPanelType<OrderDetailPanel, OrderDetailPanelCtrl>(
      "OrderDetailPanelCtrl", [](OrderDetailPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        eng::SceneObject* r = b.Root();
        b.Bind(c.close_btn, "close_btn", r, d);
        b.Bind(c.title_txt, "title_txt", r, d);
        b.Bind(c.reward_txt, "reward_txt", r, d);
        b.BindList(c.objList, "objList", r, d);
        b.BindObject(c.root, "root", r, d);
        b.BindObject(c.bottom, "bottom", r, d);
      });
  RegisterPanelType<OrderCompletePanel, OrderCompletePanelCtrl>(
      "OrderCompletePanelCtrl", [](OrderCompletePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        eng::SceneObject* r = b.Root();
        b.Bind(c.des_txt, "des_txt", r, d);
        b.Bind(c.reward_txt, "reward_txt", r, d);
        b.Bind(c.cash_btn, "cash_btn", r, d);
        b.Bind(c.close_btn, "close_btn", r, d);
        b.BindObject(c.bg, "bg", r, d);
      });
  RegisterPanelType<CoinNotEnoughPanel, CoinNotEnoughPanelCtrl>(
      "CoinNotEnoughPanelCtrl", [](CoinNotEnoughPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        eng::SceneObject* r = b.Root();
        b.Bind(c.close_btn, "close_btn", r, d);
        b.Bind(c.confirm_btn, "confirm_btn", r, d);
        b.Bind(c.des_txt, "des_txt", r, d);
        b.Bind(c.gap_txt, "gap_txt", r, d);
      });
}

}  // namespace

void RegisterProduction() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlanting();
  RegisterOrders();
  RegisterNPC();
}
