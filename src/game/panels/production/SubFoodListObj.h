#pragma once
// One cell of the kitchen's dish list: icon, name, cooking time, coins per portion, the ingredients
// held and needed, and the cook (or, for a dish the kitchen's level does not reach, upgrade) button.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class SubFoodListObj : public eng::Component {
 public:
  eng::Ref<eng::Button> make_btn;
  eng::Ref<eng::SceneObject> toMakeTxt_obj, toUpgraddTxt_obj;
  eng::Ref<eng::Image> foodIcon_img;
  eng::Ref<eng::Text> foodName_txt, requireTime_txt, reward_txt, cost_txt;
  int foodId = 0;

  // `food` and `store` are null until the dish list and the warehouse have arrived.
  void UpdateInfo(const CItemConfig& itemConfig, const FoodInfo& info, const FoodData* food,
                  const std::vector<StoreData>* store);
  // The tap handler; it gets the cell's dish id as it is at the tap.
  void AddBtnClickEvent(std::function<void(int)> onClick);
  void RemoveAllListeners();
};
