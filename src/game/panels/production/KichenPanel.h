#pragma once
// The kitchen: a row of cookers and the list of dishes. A tap on a dish starts it on a free cooker when
// the warehouse holds its ingredients; a tap on a finished cooker collects it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class SceneObject;
class Text;
class UICircularScrollView;
}  // namespace eng
class Cooker;

class KichenPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, accelerate_btn;
  eng::Ref<eng::Text> title_txt;
  eng::Ref<eng::UICircularScrollView> foodList_sv;
  std::vector<eng::Ref<Cooker>> cookerLst;  // one per slot, in slot order
};

class KichenPanel : public BaseUI {
  HS_PANEL(KichenPanel)

 public:
  KichenPanelCtrl* mCtrl = nullptr;
  std::optional<CFoodConfig> foodConfig;
  std::optional<CItemConfig> itemConfig;
  std::optional<CookerListResponse> cookerListResponse;
  std::optional<FoodListResponse> foodListResponse;
  std::optional<StoreListResponse> storeListResponse;
  bool cookerBtnclick = true;   // false while a collect is in flight
  bool foodBtnCanClick = true;  // false while a cook request is in flight

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;

  void GetFoodConfigCallback(const CFoodConfig& table);
  void GetItemConfigCallback(const CItemConfig& table);
  void GetCookerListCallback(const CookerListResponse& response);
  void GetFoodListCallback(const FoodListResponse& response);
  void GetStoreListCallback(const StoreListResponse& response);

  void UpdateCookerList();
  void UpdateFoodList();
  void NormalCallBack(eng::SceneObject* cell, int index);

  void CookerOnClick(int CookerId);
  void MakeFoodBtnClick(int foodId);
  bool IsEnougth(const FoodData& food) const;

 private:
  void Collect(const CookerData& cooker);
  void Cook(const FoodData& food);
};
