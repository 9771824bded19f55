/*
 * Plain data records for analytics events, one struct per event. HS_FIELDS declares the members
 * and the JSON properties together, so renaming a member renames the property and reordering the
 * list reorders the output. The structs hold no logic and share no base or state: the code that
 * raises an event fills one in and hands it on. Several events carry the same column with a
 * different type or position, so a record can't be swapped for a similar one without changing what
 * is reported.
 */
#pragma once
// Property records of the analytics events; JSON keys are the field names, in this order.
#include <string>
#include <vector>

#include "game/net/RecordJson.h"
#include "game/net/Responses.h"

// The amounts are doubles here, while CWithdrawalResult carries them as text, so code that fills
// both records has to convert between them. The member is spelled statu, and that spelling is the
// JSON key.
struct CStartWithdrawing {
  HS_FIELDS(CStartWithdrawing, (std::string, scene_id), (int, statu), (int, withdrawal_method), (double, amount),
            (double, total), (std::string, name), (std::string, platform_id))
};

// Here task_id is a string, unlike the int task_id of CMissionCompleted, CReceiveAward and
// CTaskState. The outcome takes two fields, the numeric result and the text result_msg.
struct CWithdrawalResult {
  HS_FIELDS(CWithdrawalResult, (std::string, order_id), (std::string, task_id), (int, withdrawal_method),
            (std::string, amount), (std::string, total), (std::string, name), (std::string, platform_id), (int, result),
            (std::string, result_msg))
};

struct CLevelBegins {
  HS_FIELDS(CLevelBegins, (int, level_id), (std::string, level_name))
};

// Repeats the two level columns of CLevelBegins and adds the outcome as text, so both events of
// one level can be matched by level_id.
struct CLevelOver {
  HS_FIELDS(CLevelOver, (int, level_id), (std::string, level_name), (std::string, result_msg))
};

struct CMissionCompleted {
  HS_FIELDS(CMissionCompleted, (int, task_id), (std::string, task_name))
};

// Same fields as CMissionCompleted, but a separate type, so that completing a task and collecting
// its reward stay distinct events.
struct CReceiveAward {
  HS_FIELDS(CReceiveAward, (int, task_id), (std::string, task_name))
};

struct CAdscenarioStart {
  HS_FIELDS(CAdscenarioStart, (std::string, adscenario_id), (std::string, ad_scenes_name), (int, ad_type))
};

// The placement comes before ad_type here; in CAdShow, CAdVideoComplete, CAdClick and CAdClose it
// comes after. The order shows in the JSON.
struct CAdTrigger {
  HS_FIELDS(CAdTrigger, (std::string, ad_scene), (std::string, major_placement_id), (int, ad_type))
};

struct CAdShow {
  HS_FIELDS(CAdShow, (std::string, ad_scene), (bool, is_ready), (bool, is_effective), (int, ad_type),
            (std::string, major_placement_id))
};

struct CAdVideoComplete {
  HS_FIELDS(CAdVideoComplete, (std::string, ad_scene), (int, ad_type), (std::string, major_placement_id))
};

struct CAdClick {
  HS_FIELDS(CAdClick, (std::string, ad_scene), (int, ad_type), (std::string, major_placement_id))
};

// Unlike the other CAd records from CAdTrigger on, this one has no ad_scene, so a close can be
// tied to its ad only by type and placement.
struct CAdClose {
  HS_FIELDS(CAdClose, (int, ad_type), (std::string, major_placement_id))
};

struct COpenUI {
  HS_FIELDS(COpenUI, (std::string, open_name))
};

struct CCloseUI {
  HS_FIELDS(CCloseUI, (std::string, close_name))
};

struct CCurrencyGet {
  HS_FIELDS(CCurrencyGet, (std::string, change_reason), (int, change_amount), (int, amount_after))
};

// CCurrencyGet with change_id inserted before amount_after, because an item change must also say
// which item it concerns.
struct CItemGet {
  HS_FIELDS(CItemGet, (std::string, change_reason), (int, change_amount), (int, change_id), (int, amount_after))
};

struct CUserInformationLogoutClick {
  HS_FIELDS(CUserInformationLogoutClick, (int, user_information_logout_click_time))
};

struct COrderLevel {
  HS_FIELDS(COrderLevel, (int, order_level_id), (int, order_reward), (int, order_next_id),
            (std::string, order_deduction_item))
};

// Shares order_level_id with COrderLevel, which lets the start time be joined to the order's
// reward and next id.
struct OrderTime {
  HS_FIELDS(OrderTime, (int, order_level_id), (std::string, order_start_time))
};

struct CPlantUiCropClick {
  HS_FIELDS(CPlantUiCropClick, (bool, plant_state), (int, plant_land_id), (int, crop_id),
            (std::string, crop_time_start), (std::string, crop_time_end))
};

struct CPlantUiCropLockClick {
  HS_FIELDS(CPlantUiCropLockClick, (int, lock_click), (bool, relive_lock))
};

struct CHarvestSurprisedCrop {
  HS_FIELDS(CHarvestSurprisedCrop, (int, harvest_surprised_times))
};

struct CCourtyardLevelUpClick {
  HS_FIELDS(CCourtyardLevelUpClick, (int, copper_add), (int, courtyard_id), (int, courtyard_level))
};

// lv_up_success is text despite its flag-like name, so a bool has to be turned into a string
// first.
struct CCourtyardNoMoneyClick {
  HS_FIELDS(CCourtyardNoMoneyClick, (std::string, lv_up_success))
};

struct CCashOutUiBtnClick {
  HS_FIELDS(CCashOutUiBtnClick, (int, cash_out_id), (int, cash_type), (double, cash_num), (int, cash_out_surplus_times))
};

struct CWarehouseUiCropButtonClick {
  HS_FIELDS(CWarehouseUiCropButtonClick, (std::string, warehouse_crop_click))
};

struct CWarehouseUiFoodButtonClick {
  HS_FIELDS(CWarehouseUiFoodButtonClick, (std::string, warehouse_food_click))
};

struct COffLineTime {
  HS_FIELDS(COffLineTime, (int, time_long))
};

struct COffLineRewardDirectClick {
  HS_FIELDS(COffLineRewardDirectClick, (std::string, off_line_direct_reward_time))
};

struct COffLineRewardDoubleClick {
  HS_FIELDS(COffLineRewardDoubleClick, (std::string, off_line_double_reward_time))
};

struct CClockInDayValue {
  HS_FIELDS(CClockInDayValue, (int, day_value))
};

struct CClockInDayRewardButtonClick {
  HS_FIELDS(CClockInDayRewardButtonClick, (std::string, clock_in_day_reward_time))
};

struct CHopeDogButtonClick {
  HS_FIELDS(CHopeDogButtonClick, (std::string, hope_dog_reward), (std::string, hope_dog_reward_time))
};

struct CTaskButtonClick {
  HS_FIELDS(CTaskButtonClick, (std::string, task_reward_time))
};

struct CPlantSpeedSuccess {
  HS_FIELDS(CPlantSpeedSuccess, (int, crop_state), (int, crop_speed_second), (int, crop_id))
};

struct CNpcCreate {
  HS_FIELDS(CNpcCreate, (double, npc_create_time))
};

struct CNpcBuy {
  HS_FIELDS(CNpcBuy, (double, npc_buy_time))
};

// The count is a double here but an int in CHarvestSurprisedCrop.
struct CHarvestSurprisedFood {
  HS_FIELDS(CHarvestSurprisedFood, (double, harvest_surprised_food_times))
};

struct CTaskState {
  HS_FIELDS(CTaskState, (int, task_id), (int, task_second), (int, task_button_state))
};

struct CFoodSpeedSuccess {
  HS_FIELDS(CFoodSpeedSuccess, (int, food_state), (int, food_speed_second), (int, food_id))
};

struct CKitchenCooking {
  // Only members listed in this macro become properties. The ingredient list below is declared
  // outside it, and moving it in would add a key to the event.
  HS_FIELDS(CKitchenCooking, (int, food_id), (std::string, food_time_start), (std::string, food_time_end))
  // Held for the sender; not part of the event's properties.
  std::vector<FoodRequire> cooking_food_list;
};

struct CMissionUIRewardClick {
  HS_FIELDS(CMissionUIRewardClick, (int, mission_reward), (std::string, mission_reward_time), (int, mission_next_id))
};

struct CUserGuide {
  HS_FIELDS(CUserGuide, (int, guide_id), (int, guide_state))
};

struct CUserGuideStart {
  HS_FIELDS(CUserGuideStart, (std::string, user_guide_start_time))
};

struct CUserGuideEnd {
  HS_FIELDS(CUserGuideEnd, (std::string, user_guide_end_time))
};
