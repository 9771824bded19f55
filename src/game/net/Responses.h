/*
 * Records that DecodeRecordText fills from an answer's JSON body, with rows nested as vectors of
 * smaller records. Decoding is strict about types and lenient about presence: a member of the
 * wrong type fails the whole decode, an unknown one is ignored, and an absent one keeps its
 * default. A missing status therefore reads as 0, just like a status sent as 0. Null is accepted
 * for strings only, where it becomes "". A row type has to be declared before the record that
 * lists it.
 */
#pragma once
// Records the server answers with, and their rows. Field names are the JSON member names.
#include <string>
#include <vector>

#include "game/net/RecordJson.h"

struct LoginResponse {
  // An absent, null or empty access_token all end up as "", which NetDataManager treats as a
  // failed login even though the record decoded without error.
  HS_FIELDS(LoginResponse, (int, uid), (int, product_id), (int, reward), (int, copper_coin), (int, golden),
            (std::string, avatar), (bool, bound), (std::string, access_token))
};

struct UserDataResponse {
  HS_FIELDS(UserDataResponse, (int, status), (std::string, message), (int, uid), (int, product_id), (int, reward),
            (int, copper_coin), (int, golden), (bool, bound), (int, land_speed_up), (int, kitchen_speed_up),
            (int, crop_luck_times), (int, food_luck_times))
};

// One plot.
struct CropListData {
  // These rows come both with the full land list and with the answer to gaining a plant, so a
  // change here affects both.
  HS_FIELDS(CropListData, (int, shouhuo_id), (int, crop_id), (int, end_time), (int, crop_unlock))
};

struct LandListResponse {
  HS_FIELDS(LandListResponse, (int, status), (std::string, message), (std::vector<CropListData>, list), (int, golden))
};

// One cooker.
struct CookerData {
  // Same members as CropListData, kept as its own type so that the two lists can't be mixed up in
  // code.
  HS_FIELDS(CookerData, (int, shouhuo_id), (int, crop_id), (int, end_time), (int, crop_unlock))
};

struct CookerListResponse {
  HS_FIELDS(CookerListResponse, (int, status), (std::string, message), (std::vector<CookerData>, list), (int, golden))
};

struct LandCropListResponse {
  // Must stand above the HS_FIELDS line below, which names it as a field type. Other records have
  // a ListData too; each is a distinct nested type with its own field table.
  struct ListData {
    HS_FIELDS(ListData, (int, crop_id), (int, crop_cost), (int, crop_time), (int, crop_unlock))
  };
  HS_FIELDS(LandCropListResponse, (int, status), (std::string, message), (std::vector<ListData>, list), (int, golden))
};

struct OrderListResponse {
  struct ListData {
    // status is a bool in these rows but an int in the enclosing record. The reader takes only
    // true or false for it, so a 0 or 1 here would fail the decode.
    HS_FIELDS(ListData, (int, crop_id), (int, crop_count), (bool, status))
  };
  HS_FIELDS(OrderListResponse, (int, status), (std::string, message), (int, order_level), (int, reward),
            (std::vector<ListData>, list))
};

struct GainPlantResponse {
  HS_FIELDS(GainPlantResponse, (std::string, message), (int, status), (int, reward), (int, copper_coin),
            (bool, if_jing_xi), (std::vector<CropListData>, list))
};

struct GainFoodResponse {
  HS_FIELDS(GainFoodResponse, (std::string, message), (int, status), (int, reward), (int, copper_coin),
            (bool, if_jing_xi), (std::vector<CookerData>, list))
};

struct FoodRequire {
  HS_FIELDS(FoodRequire, (int, require_id), (int, require_count))
};

// One dish.
struct FoodData {
  // Two levels of lists show in error paths: a bad count in the second requirement of the first
  // dish is reported as "list[0].food_require[1].require_count".
  HS_FIELDS(FoodData, (int, food_id), (std::vector<FoodRequire>, food_require), (int, spend_time), (bool, is_unlock))
};

struct FoodListResponse {
  HS_FIELDS(FoodListResponse, (int, status), (std::string, message), (std::vector<FoodData>, list),
            (int, she_shi_level))
};

// One stored item; the quantity travels as "iten_count".
struct StoreData {
  // The spelling has to match the server's member name. A corrected name would not be found in the
  // JSON, and the count would silently stay 0.
  HS_FIELDS(StoreData, (int, item_id), (int, iten_count), (int, item_sell), (std::string, item_icon))
};

struct StoreListResponse {
  HS_FIELDS(StoreListResponse, (int, status), (std::string, message), (std::vector<StoreData>, list))
};

struct OrderCompleteResponse {
  HS_FIELDS(OrderCompleteResponse, (int, status), (std::string, message), (int, reward))
};

struct StoreSellResponse {
  HS_FIELDS(StoreSellResponse, (int, status), (std::string, message), (int, copper_coin), (int, total_copper_coin),
            (std::vector<StoreData>, list), (int, golden))
};

struct CourtyardDataResponse {
  struct ListData {
    HS_FIELDS(ListData, (int, sheshi_id), (int, sheshi_level))
  };
  HS_FIELDS(CourtyardDataResponse, (int, status), (std::string, message), (std::vector<ListData>, list), (int, golden))
};

struct PiggyBankResponse {
  // Both amounts are doubles, so 12 and 12.5 are both accepted. The int golden of other answers
  // would refuse 12.5.
  HS_FIELDS(PiggyBankResponse, (int, status), (std::string, message), (double, golden), (double, gold_ingot))
};

// One daily task.
struct UserTaskData {
  HS_FIELDS(UserTaskData, (int, task_id), (int, task_type), (int, task_value), (int, num), (int, state),
            (int, task_reward))
};

struct UserTaskResponse {
  HS_FIELDS(UserTaskResponse, (int, status), (std::string, message), (int, reward), (std::vector<UserTaskData>, list),
            (int, golden))
};

struct OfflineRewardResponse {
  HS_FIELDS(OfflineRewardResponse, (int, status), (std::string, message), (int, copper_coin), (int, golden),
            (int, logout_duration))
};

struct HeartbeatResponse {
  // The field table is an empty tuple, so any JSON object decodes whatever it contains, while an
  // array, a string or null still fails with "expected object".
  HS_NO_FIELDS(HeartbeatResponse)
};

struct SurpriseResponse {
  HS_FIELDS(SurpriseResponse, (int, status), (std::string, message), (int, reward), (int, golden))
};

struct ActivityData {
  HS_FIELDS(ActivityData, (int, activity_id), (int, state))
};

struct ActivityResponse {
  HS_FIELDS(ActivityResponse, (int, status), (std::string, message), (std::vector<ActivityData>, list),
            (int, clock_in_day), (int, speed_up), (int, speed_up_limit), (int, reward))
};

// One withdrawal option.
struct CashRewardData {
  // Only paycash_value may have a fraction; the other six members must be whole numbers within 32
  // bits.
  HS_FIELDS(CashRewardData, (int, paycash_id), (int, paycash_type), (double, paycash_value), (int, state),
            (int, paycash_times), (int, num), (int, restrict))
};

struct CashRewardResponse {
  HS_FIELDS(CashRewardResponse, (int, status), (std::string, message), (std::vector<CashRewardData>, list),
            (bool, is_auditing))
};

struct NPCRewardResponse {
  HS_FIELDS(NPCRewardResponse, (int, status), (std::string, message), (int, reward), (int, total_reward),
            (int, copper_coin), (int, total_copper_coin))
};

struct GuideTaskResponse {
  // state is a bool here, unlike the int state in UserTaskData, so code handling one can't simply
  // be reused for the other.
  HS_FIELDS(GuideTaskResponse, (int, status), (std::string, message), (int, guide_task_id), (int, guide_task_type),
            (int, guide_num), (int, num), (bool, state), (int, copper_coin), (int, reward_coin), (bool, whether_state))
};

struct WishGiftsResponse {
  HS_FIELDS(WishGiftsResponse, (int, status), (std::string, message), (int, type), (int, id), (int, count),
            (int, golden))
};

struct NewGuideResponse {
  HS_FIELDS(NewGuideResponse, (bool, is_guided), (int, start_id))
};

// The data wipe's answer; GameManager exposes it as GameManager::Empty.
struct GameManagerEmpty {
  // Like the heartbeat's answer, the body must still be a JSON object, though none of its members
  // are read.
  HS_NO_FIELDS(GameManagerEmpty)
};
