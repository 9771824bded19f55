/*
 * Plain records that a caller fills in and ToJsonText turns into a JSON object. Members the caller
 * leaves alone are still written, as 0, false or "". Renaming a member changes the name sent, and
 * reordering the list changes the order in the body.
 */
#pragma once
// Records the client sends as POST bodies. Field names are the JSON member names.
#include <string>

#include "game/net/RecordJson.h"

struct GameConfigRequset {
  HS_FIELDS(GameConfigRequset, (std::string, table_name))
};

// access_token carries the SDK's login token, which the server verifies.
struct LoginRequest {
  // NetDataManager::FillLoginRequest sets all seven members from the guest login's data and the
  // SDK configuration, for the first login and for a renewal.
  HS_FIELDS(LoginRequest, (int, uid), (int, product_id), (std::string, openid), (std::string, oaid),
            (std::string, nickname), (std::string, headimgurl), (std::string, access_token))
};

struct ProduceListRequest {
  HS_FIELDS(ProduceListRequest, (int, type))
};

struct LandListUnlockRequest {
  HS_FIELDS(LandListUnlockRequest, (int, type))
};

struct PlantListUnlockRequest {
  HS_FIELDS(PlantListUnlockRequest, (int, crop_id), (bool, is_free))
};

struct CropPlantRequest {
  HS_FIELDS(CropPlantRequest, (int, crop_id), (int, land_id))
};

struct GainPlantRequest {
  // Has the same members as GainFoodRequest, but stays a separate type with its own field table.
  HS_FIELDS(GainPlantRequest, (int, shouhuo_type), (int, shouhuo_id))
};

struct GainFoodRequest {
  HS_FIELDS(GainFoodRequest, (int, shouhuo_type), (int, shouhuo_id))
};

struct MakeFoodRequest {
  HS_FIELDS(MakeFoodRequest, (int, food_id), (bool, is_ad_reward))
};

struct OrderCompleteRequest {
  HS_FIELDS(OrderCompleteRequest, (int, order_id))
};

struct StoreSellRequest {
  HS_FIELDS(StoreSellRequest, (int, crop_id), (int, count), (int, type))
};

struct CountyardListRequest {
  // The id is spelled she_shi_id here, while the courtyard answer's rows use sheshi_id.
  HS_FIELDS(CountyardListRequest, (int, she_shi_id), (bool, is_free))
};

struct GetTaskRewardRequest {
  HS_FIELDS(GetTaskRewardRequest, (int, task))
};

struct OfflineRewardRequest {
  HS_FIELDS(OfflineRewardRequest, (int, state))
};

struct HeartbeatRequest {
  HS_FIELDS(HeartbeatRequest, (int, logout_time))
};

struct SurpriseRequest {
  HS_FIELDS(SurpriseRequest, (int, jingxi_type))
};

struct GetActivityRewardRequest {
  HS_FIELDS(GetActivityRewardRequest, (int, receive_sum))
};

struct NewGuideRequest {
  HS_FIELDS(NewGuideRequest, (int, start_id))
};
