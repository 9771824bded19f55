#pragma once
// The kitchen in the shared running world: opening it, reading its cookers and dish cells, and
// putting the player's kitchen where a test needs it through the game's own requests.
#include <string>

#include "GameWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/Cooker.h"
#include "game/panels/production/KichenPanel.h"
#include "game/panels/production/SubFoodListObj.h"

namespace hstest {

class KitchenTest : public WorldTest {
 protected:
  // The kitchen opened by the main panel's button, once its three lists are in and it has opened.
  KichenPanel* OpenKitchen() {
    MainPanel* main = UIManager::Instance()->GetUI<MainPanel>();
    EXPECT_NE(main, nullptr);
    if (!main || !Click(main->mCtrl->kitchen_btn.Get())) return nullptr;
    return WaitKitchen();
  }
  KichenPanel* WaitKitchen() {
    auto* k = w.WaitPanel<KichenPanel>();
    EXPECT_NE(k, nullptr);
    if (!k) return nullptr;
    EXPECT_TRUE(w.RunUntil([&] {
      return UIManager::Instance()->IsShowPanel<KichenPanel>() && k->cookerListResponse && k->foodListResponse &&
             k->storeListResponse;
    }));
    return k;
  }

  static Cooker* Slot(KichenPanel* k, size_t i) { return k->mCtrl->cookerLst.at(i).Get(); }
  static SubFoodListObj* Cell(KichenPanel* k, int position) {
    for (auto [i, cell] : k->mCtrl->foodList_sv->VisibleCells())
      if (i + 1 == position) return cell->GetComponent<SubFoodListObj>();
    return nullptr;
  }
  static bool Shown(const eng::Ref<eng::SceneObject>& o) { return o && o->ActiveSelf(); }
  template <class T>
  static bool Shown(const eng::Ref<T>& c) {
    return c && c->Owner()->ActiveSelf();
  }
  // Which of the four looks a slot shows: "locked", "idle", "done", "cooking", or a mix.
  static std::string Look(Cooker* c) {
    std::string out;
    if (Shown(c->unlock_obj)) out += "locked";
    if (Shown(c->unused_Obj)) out += "idle";
    if (Shown(c->completed_obj)) out += "done";
    if (Shown(c->cookProgress_sldr)) out += "cooking";
    return out;
  }

  int UidNumber() { return std::stoi(w.Uid()); }
  // Sets warehouse counts on the server (0 removes the item).
  void SetStock(const nlohmann::json& items) { w.Dev("POST", "/dev/grant", {{"uid", UidNumber()}, {"items", items}}); }
  nlohmann::json Cookers() {
    nlohmann::json out = nlohmann::json::array();
    const nlohmann::json player = w.Player();
    for (const auto& s : player["slots"])
      if (s["id"].get<int>() > 200) out.push_back(s);
    return out;
  }
  nlohmann::json StoredCooker(int id) {
    const nlohmann::json cookers = Cookers();
    for (const auto& s : cookers)
      if (s["id"] == id) return s;
    return nlohmann::json::object();
  }
  int64_t Held(int item) {
    const nlohmann::json player = w.Player();
    return player["items"].value(std::to_string(item), int64_t{0});
  }

  // The player's own request, answered before going on; false when it was refused or failed.
  template <class T, class Request>
  bool Send(const char* path, const Request& req) {
    bool answered = false;
    int refusals = 0;
    const FEvent<int, std::string>::Callback refused([&](int, const std::string&) { ++refusals; });
    EventManager::OnNetProtocolError.AddEventListener(refused);
    bool failed = false;
    net::Post<T>(
        path, req, [&](const T&) { answered = true; }, [&](const std::string&) { failed = true; });
    w.RunUntil([&] { return answered || failed || refusals > 0; }, 10);
    EventManager::OnNetProtocolError.RemoveListener(refused);
    return answered;
  }
  // Every cooker empty: finished dishes collected, cooking ones finished by the server clock first.
  void EmptyCookers() {
    bool cooking = false;
    for (const auto& s : Cookers()) cooking |= s["item"].get<int>() != 0;
    if (!cooking) return;
    w.AdvanceServerClock(3600);
    const nlohmann::json cookers = Cookers();
    for (const auto& s : cookers) {
      if (s["item"].get<int>() == 0) continue;
      GainFoodRequest req;
      req.shouhuo_type = 2;
      req.shouhuo_id = s["id"];
      EXPECT_TRUE(Send<GainFoodResponse>(NetConst::LAND_GAIN_CROP, req)) << s.dump();
    }
  }
  // A cooker list as the server could send it, for looks the player cannot reach at will.
  static CookerListResponse List(std::vector<CookerData> slots) {
    CookerListResponse r;
    r.status = 200;
    r.list = std::move(slots);
    return r;
  }
};

}  // namespace hstest
