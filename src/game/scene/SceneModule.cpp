#include "game/scene/SceneModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TapTrigger.h"
#include "engine/ui/Text.h"
#include "game/core/launch/GameHooks.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanel.h"
#include "game/scene/MainSceneLogic.h"
#include "game/scene/PanelParameters.h"
#include "game/panels/production/ProductionModule.h"
#include "game/ui/PanelRegistry.h"
#include "game/ui/UIManager.h"

namespace {

// A list field of plain nodes: data[field] names them.
bool BindObjects(std::vector<eng::Ref<eng::SceneObject>>& out, const std::string& field, eng::Binder& b,
                 const nlohmann::json& d) {
  out.clear();
  auto it = d.find(field);
  if (it == d.end() || !it->is_array()) return b.Fail(field, "needs a list of node names");
  for (const auto& n : *it) {
    eng::SceneObject* node = n.is_string() ? eng::Binder::FindNode(b.Root(), n.get<std::string>()) : nullptr;
    if (!node) return b.Fail(field, "no node named " + n.dump());
    out.emplace_back(node);
  }
  return true;
}

void RegisterMainScene() {
  eng::ComponentRegistry::Register(
      "MainSceneCtrl", [](eng::SceneObject& obj, const nlohmann::json& data, eng::BuildContext& ctx) -> eng::Component* {
        auto* ctrl = obj.AddComponent<MainSceneCtrl>();
        if (data.value("Index", 100) == 500) ctrl->Index = SceneObjControl::EObjtype::NPC;
        eng::Ref<MainSceneCtrl> ref(ctrl);
        ctx.AfterBuild([ref, data](eng::Binder& b) {
          MainSceneCtrl* c = ref.Get();
          if (!c) return;
          eng::SceneObject* root = b.Root();
          b.Bind(c->warehouseTrig, "warehouseTrig", root, data);
          b.Bind(c->kitchenTrig, "kitchenTrig", root, data);
          b.Bind(c->houseTrig, "houseTrig", root, data);
          b.Bind(c->shopTrig, "shopTrig", root, data);
          b.Bind(c->dogTrig, "dogTrig", root, data);
          b.BindList(c->nighteffs, "nighteffs", root, data);
          b.BindObject(c->cloudsObj, "cloudsObj", root, data);
          b.BindObject(c->dayEffGroup, "dayEffGroup", root, data);
          b.BindObject(c->nightEffGroup, "nightEffGroup", root, data);
          BindObjects(c->effObj, "effObj", b, data);
          std::vector<eng::Ref<eng::SceneObject>> plots;
          if (!BindObjects(plots, "plants", b, data)) return;
          c->plants.clear();
          for (auto& p : plots) {
            auto* plant = p->AddComponent<PlantObj>();
            plant->plant = eng::Ref<eng::SpriteRenderer>(p->GetComponent<eng::SpriteRenderer>());
            plant->plantRoot = eng::Ref<eng::SceneObject>(p->FindChild("plantRoot"));
            if (!plant->plant || !plant->plantRoot) {
              b.Fail("plants", "plot \"" + p->Name() + "\" needs a sprite and a child \"plantRoot\"");
              return;
            }
            c->plants.emplace_back(plant);
          }
        });
        return ctrl;
      });
}

void RegisterMainPanelType() {
  RegisterPanelType<MainPanel, MainPanelCtrl>(
      "MainPanelCtrl", [](MainPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        eng::SceneObject* r = b.Root();
        b.Bind(c.hongbao_txt, "hongbao_txt", r, d);
        b.Bind(c.coin_txt, "coin_txt", r, d);
        b.Bind(c.yuanbao_txt, "yuanbao_txt", r, d);
        BindObjects(c.effObj, "effObj", b, d);
        b.BindList(c.addEff_txt, "addEff_txt", r, d);
        for (auto [field, name] : {std::pair{&c.tixian_btn, "tixian_btn"}, {&c.moneysave_btn, "moneysave_btn"},
                                   {&c.yardmanage_btn, "yardmanage_btn"}, {&c.kitchen_btn, "kitchen_btn"},
                                   {&c.quest_btn, "quest_btn"}, {&c.signin_btn, "signin_btn"},
                                   {&c.personal_btn, "personal_btn"}, {&c.music_btn, "music_btn"},
                                   {&c.order_btn, "order_btn"}, {&c.orderbg_btn, "orderbg_btn"},
                                   {&c.guideTask_btn, "guideTask_btn"}, {&c.get_btn, "get_btn"}})
          b.Bind(*field, name, r, d);
        b.Bind(c.headicon_img, "headicon_img", r, d);
        b.BindObject(c.topTransform, "topTransform", r, d);
        b.Bind(c.level_txt, "level_txt", r, d);
        b.Bind(c.orderdes_txt, "orderdes_txt", r, d);
        b.BindList(c.orderImageList, "orderImageList", r, d);
        b.BindList(c.orderSldrList, "orderSldrList", r, d);
        b.BindList(c.orderValueList, "orderValueList", r, d);
        b.Bind(c.guideTaskInfo_txt, "guideTaskInfo_txt", r, d);
        b.Bind(c.reward_txt, "reward_txt", r, d);
        b.BindObject(c.taskComplete_obj, "taskComplete_obj", r, d);
        b.BindList(c.plantbtnList, "plantbtnList", r, d);
        b.BindList(c.plantImgList, "plantImgList", r, d);
        b.BindList(c.CdSliderList, "CdSliderList", r, d);
        b.BindList(c.grownCdTextList, "grownCdTextList", r, d);
        b.BindList(c.bubbleTextList, "bubbleTextList", r, d);
      });
}

}  // namespace

void RegisterHomestead() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterMainScene();
  RegisterMainPanelType();
  RegisterProduction();
  GameHooks::CreateSceneManager = [] { GameSceneManager::Instance(); };
  GameHooks::LoadHomestead = [] { GameSceneManager::Instance()->AddSceneObj<MainSceneLogic>(); };
  GameHooks::OpenOrderDetail = [] {
    auto* main = UIManager::Instance()->GetUI<MainPanel>();
    UIManager::Instance()->OpenUI("OrderDetailPanel",
                                  std::make_shared<OrderDetailParamter>(main ? main->orderValue : OrderListResponse{}),
                                  false);
  };
}
