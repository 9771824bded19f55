/*
 * Connects the homestead's scene, main panel and customers to the rest of the game.
 * RegisterHomestead first registers the template bindings, which fill the control objects from
 * JSON and report missing nodes through the binder, then fills the hooks through which other code
 * reaches the homestead. The hooks look up their manager or panel when called, not when
 * registered.
 */
#include "game/scene/SceneModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TapTrigger.h"
#include "engine/ui/Text.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/GameHooks.h"
#include "game/panels/production/OrderDetailPanel.h"
#include "game/panels/production/ProductionModule.h"
#include "game/panels/rewards/RewardsModule.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanel.h"
#include "game/scene/MainSceneLogic.h"
#include "game/scene/WxHeadImage.h"
#include "game/scene/npc/NPCManager.h"
#include "game/scene/npc/NPCModule.h"
#include "game/ui/PanelRegistry.h"
#include "game/ui/UIManager.h"

namespace {

// A list field of plain nodes: data[field] names them.
bool BindObjects(std::vector<eng::Ref<eng::SceneObject>>& out, const std::string& field, eng::Binder& b,
                 const nlohmann::json& d) {
  // Starts empty, so binding again does not add to an earlier result.
  out.clear();
  auto it = d.find(field);
  if (it == d.end() || !it->is_array()) return b.Fail(field, "needs a list of node names");
  for (const auto& n : *it) {
    // An entry that is not a string is treated like an unknown name: the binding fails and the
    // message shows the entry. Nodes found before it stay in the list.
    eng::SceneObject* node = n.is_string() ? eng::Binder::FindNode(b.Root(), n.get<std::string>()) : nullptr;
    if (!node) return b.Fail(field, "no node named " + n.dump());
    out.emplace_back(node);
  }
  // An empty list counts as bound; only a missing or non-list field and bad entries fail.
  return true;
}

void RegisterMainScene() {
  eng::RegisterBound<MainSceneCtrl>(
      "MainSceneCtrl",
      [](MainSceneCtrl& c, eng::Binder& b, const nlohmann::json& data) {
        HS_BIND(c, b, data, warehouseTrig, kitchenTrig, houseTrig, shopTrig, dogTrig, nighteffs, cloudsObj, dayEffGroup,
                nightEffGroup);
        BindObjects(c.effObj, "effObj", b, data);
        std::vector<eng::Ref<eng::SceneObject>> plots;
        // The plots are first read as plain nodes, because their PlantObj does not come from the
        // data and is added below.
        if (!BindObjects(plots, "plants", b, data)) return;
        c.plants.clear();
        for (auto& p : plots) {
          auto* plant = p->AddComponent<PlantObj>();
          plant->plant = eng::Ref<eng::SpriteRenderer>(p->GetComponent<eng::SpriteRenderer>());
          plant->plantRoot = eng::Ref<eng::SceneObject>(p->FindChild("plantRoot"));
          // Both parts are required: the sprite shows the ground and carries the tap, and
          // plantRoot holds the crop look. Binding stops at the first bad plot, and with fewer
          // than six plots RefreshLandList draws nothing.
          if (!plant->plant || !plant->plantRoot) {
            b.Fail("plants", "plot \"" + p->Name() + "\" needs a sprite and a child \"plantRoot\"");
            return;
          }
          c.plants.emplace_back(plant);
        }
      },
      [](MainSceneCtrl& c, const nlohmann::json& data) {
        // A missing Index reads as 100, and values other than 500 leave c.Index as it was.
        if (data.value("Index", 100) == 500) c.Index = SceneObjControl::EObjtype::NPC;
      });
}

void RegisterMainPanelType() {
  RegisterPanelType<MainPanel, MainPanelCtrl>(
      "MainPanelCtrl", [](MainPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, hongbao_txt, coin_txt, yuanbao_txt);
        // Bound apart from the other fields because it is a list of plain nodes looked up by name.
        BindObjects(c.effObj, "effObj", b, d);
        HS_BIND(c, b, d, addEff_txt, tixian_btn, moneysave_btn, yardmanage_btn, kitchen_btn, quest_btn, signin_btn,
                personal_btn, music_btn, order_btn, orderbg_btn, guideTask_btn, get_btn, headicon_img, topTransform,
                level_txt, orderdes_txt, orderImageList, orderSldrList, orderValueList, guideTaskInfo_txt, reward_txt,
                taskComplete_obj, plantbtnList, plantImgList, CdSliderList, grownCdTextList, bubbleTextList);
      });
}

}  // namespace

void RegisterHomestead() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call during registration returns at once.
  done = true;
  RegisterMainScene();
  RegisterMainPanelType();
  RegisterProduction();
  RegisterNPC();
  // The scene logic knows the customer manager only through these two functions and tests them
  // before calling, so it also runs when they are not set.
  MainSceneLogic::StartGenerateNPC = [] { NPCManager::Instance()->StartGenerateNPC(); };
  MainSceneLogic::StopGenerateNPC = [] { NPCManager::Instance()->StopGenerateNPC(); };
  RegisterRewards();
  GameHooks::CreateSceneManager = [] { GameSceneManager::Instance(); };
  GameHooks::LoadHomestead = [] { GameSceneManager::Instance()->AddSceneObj<MainSceneLogic>(); };
  // Does nothing while there is no main panel to refresh.
  GameHooks::RefreshHeadIcon = [] {
    if (auto* main = UIManager::Instance()->GetUI<MainPanel>()) main->RefreshHeadIcon();
  };
  GameHooks::LoadWxHeadImage = [](const std::string& url, eng::Ref<eng::RawImage> image) {
    // The coroutine takes its own copy of the address, so it does not depend on the caller's
    // string while it waits.
    CoroutineMgr::Instance()->StartCoroutine(EWorkType::UI, GetWxHeadImage(url, std::move(image)));
  };
  GameHooks::OpenOrderDetail = [] {
    // Without a main panel the detail panel opens with an empty order response instead of a null
    // one.
    auto* main = UIManager::Instance()->GetUI<MainPanel>();
    UIManager::Instance()->OpenUI("OrderDetailPanel",
                                  std::make_shared<OrderDetailParamter>(main ? main->orderValue : OrderListResponse{}),
                                  false);
  };
}
