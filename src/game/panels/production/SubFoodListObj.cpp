/*
 * Fills one dish cell from the config and, once known, the player's own dish state. The cell
 * remembers its dish id, so the same tap listener stays right when the cell is given another dish.
 */
#include "game/panels/production/SubFoodListObj.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/core/StringUtil.h"
#include "game/core/resource/ResourceManager.h"
#include "game/panels/production/KitchenRules.h"

void SubFoodListObj::UpdateInfo(const CItemConfig& itemConfig, const FoodInfo& info, const FoodData* food,
                                const std::vector<StoreData>* store) {
  foodId = info.food_id;
  if (foodIcon_img) ResourceManager::Instance()->GetImageAndSet(info.food_icon, foodIcon_img.Get(), nullptr);
  eng::SetText(foodName_txt, info.food_name);
  // Integer division drops the part below a second: 90500 ms is formatted as 90 seconds.
  eng::SetText(requireTime_txt, StringUtil::FormatTime(static_cast<float>(info.food_time / 1000)));
  eng::SetText(reward_txt, KitchenRules::CoinsPerPortion(info.food_value1));
  eng::SetText(cost_txt, KitchenRules::IngredientsText(info.food_require, itemConfig, store));
  // Without the player's dish state, the labels and the button image keep their previous look.
  if (!food) return;
  eng::Show(toMakeTxt_obj, food->is_unlock);
  eng::Show(toUpgraddTxt_obj, !food->is_unlock);
  if (auto* image = make_btn ? make_btn->Owner()->GetComponent<eng::Image>() : nullptr)
    ResourceManager::Instance()->GetImageAndSet(
        food->is_unlock ? "SquareBg/btn_jianbianhuang.png" : "SquareBg/btn_lan.png", image, nullptr);
}

void SubFoodListObj::AddBtnClickEvent(std::function<void(int)> onClick) {
  if (!make_btn) return;
  // Each call adds one more listener, so a caller that binds the cell again should call
  // RemoveAllListeners first.
  make_btn->onClick.AddListener([this, onClick = std::move(onClick)] { onClick(foodId); });
}

void SubFoodListObj::RemoveAllListeners() {
  if (make_btn) make_btn->onClick.RemoveAllListeners();
}
