/*
 * Defines the row types of the configuration tables and, at the end, one table class per row type.
 * Each HS_CONFIG_TABLE line ties together a class name, the JSON name of the row list, the row
 * struct and the column used as key. Once a table's row list is filled, InitData must run to index
 * it by that column; until then operator[] finds nothing. Rows keep the server's values as they
 * come, and the encoded text columns are left for their users to parse.
 */
#pragma once
// The seventeen configuration tables. Columns are the JSON member names, in the server's order.
#include <string>
#include <vector>

#include "game/config/ConfigTable.h"

struct ActivitydayInfo {
  HS_FIELDS(ActivitydayInfo, (int, activity_id), (std::string, activity_name), (int, activity_value),
            (int, activity_reward), (std::string, activity_text), (int, activity_sort))
};

// Keyed by ad_name rather than by a number, so lookups in CAdvertConfig take a string.
// PreloadConfig turns each row into an ad parameter, trimming ad_id and passing ad_type on as
// text.
struct AdvertInfo {
  HS_FIELDS(AdvertInfo, (std::string, ad_name), (std::string, ad_id), (std::string, ad_desc), (int, ad_type),
            (std::string, on_off), (int, times), (int, cd), (int, toplimit))
};

// The column names start with a capital C, and that spelling is both the JSON key and the name
// given to HS_CONFIG_TABLE below.
struct CoinsInfo {
  HS_FIELDS(CoinsInfo, (int, Coins_id), (std::string, Coins_name), (std::string, Coins_icon),
            (std::string, Coins_ename))
};

// crop_time is text in the "level_milliseconds|..." form that CropGrowTimeMs reads, so growth time
// depends on the order level. It can't be used as a number directly.
struct CropInfo {
  HS_FIELDS(CropInfo, (int, crop_id), (std::string, crop_name), (std::string, crop_icon), (int, crop_sort),
            (int, crop_cost), (int, crop_value1), (int, crop_value_min), (int, crop_value_max),
            (std::string, crop_time), (std::string, crop_effect1), (std::string, crop_effect2))
};

struct DingdanInfo {
  HS_FIELDS(DingdanInfo, (int, dingdan_id), (std::string, dingdan_name), (std::string, dingdan_target),
            (int, dingdan_reward), (int, dingdan_untie))
};

// food_time is a plain int, unlike the text crop_time of CropInfo, so the level lookup of
// CropGrowTimeMs doesn't apply to it.
struct FoodInfo {
  HS_FIELDS(FoodInfo, (int, food_id), (std::string, food_name), (std::string, food_icon), (int, food_sort),
            (std::string, food_require), (int, food_value1), (int, food_value_min), (int, food_value_max),
            (int, food_time), (int, food_lv))
};

struct GuidetaskInfo {
  HS_FIELDS(GuidetaskInfo, (int, guide_task_id), (std::string, guide_task_name), (int, guide_task_type),
            (std::string, guide_task_value), (int, guide_task_reward), (std::string, guide_task_text),
            (int, guide_task_untie))
};

struct HoperewardInfo {
  HS_FIELDS(HoperewardInfo, (int, hope_reward_id), (std::string, hope_reward_name), (int, hope_reward_type),
            (int, hope_reward_ratio))
};

struct ItemInfo {
  HS_FIELDS(ItemInfo, (int, item_id), (std::string, item_name), (int, item_sell), (std::string, item_icon),
            (int, item_sort))
};

struct JingxiInfo {
  HS_FIELDS(JingxiInfo, (int, jingxi_id), (std::string, jingxi_name), (int, jingxi_type), (int, jingxi_value),
            (int, jingxi_reward_min), (int, jingxi_reward_max))
};

struct New_guide_Info {
  HS_FIELDS(New_guide_Info, (int, guide_id), (std::string, guide_name), (std::string, guide_text),
            (std::string, guide_icon_text), (int, guide_type), (int, guide_next), (std::string, guide_panel_name),
            (int, guide_flip), (std::string, guide_finger_deviation), (int, guide_bg_deviation),
            (int, guide_restart_id), (int, guide_need_wait))
};

// paycash_value is the one double among the columns of these tables; the other numeric columns are
// ints.
struct PaycashInfo {
  HS_FIELDS(PaycashInfo, (int, paycash_id), (std::string, paycash_name), (int, paycash_type),
            (std::string, paycash_restrict), (double, paycash_value), (int, paycash_times), (int, paycash_front),
            (std::string, paycash_text), (std::string, paycash_no_text))
};

// The minimum and maximum are text here, whereas CropInfo and FoodInfo hold theirs as ints, so
// they need parsing before any arithmetic.
struct SheshiInfo {
  HS_FIELDS(SheshiInfo, (int, sheshi_id), (std::string, sheshi_name), (std::string, sheshi_icon), (int, sheshi_lv),
            (int, sheshi_upcost), (int, sheshi_type), (std::string, sheshi_value_min), (std::string, sheshi_value_max),
            (std::string, sheshi_pattern), (std::string, sheshi_text))
};

struct ShouhuoInfo {
  HS_FIELDS(ShouhuoInfo, (int, shouhuo_id), (std::string, shouhuo_name), (int, shouhuo_type),
            (std::string, shouhuo_icon))
};

struct SpeedInfo {
  HS_FIELDS(SpeedInfo, (int, speed_id), (std::string, speed_name), (std::string, speed_icon), (int, speed_value),
            (int, speed_times))
};

struct TaskInfo {
  HS_FIELDS(TaskInfo, (int, task_id), (std::string, task_name), (int, task_type), (int, task_value), (int, task_reward),
            (std::string, task_text), (int, task_sort))
};

// As in SheshiInfo, the two reward bounds are strings, while yuanbao_value is an int.
struct YuanbaoInfo {
  HS_FIELDS(YuanbaoInfo, (int, yuanbao_id), (std::string, yuanbao_name), (int, yuanbao_type), (int, yuanbao_value),
            (std::string, yuanbao_reward_min), (std::string, yuanbao_reward_max))
};

// The second argument must equal the class name without its leading C, or the static_assert stops
// the build: CAdvertConfig gives AdvertConfig, and CNew_guide_Config gives New_guide_Config,
// underscores included. That name is also the JSON member and the name the table is requested by.
// The key type follows the last argument's column, and its values must be unique, since InitData
// fails on a duplicate.
HS_CONFIG_TABLE(CActivitydayConfig, ActivitydayConfig, ActivitydayInfo, activity_id)
HS_CONFIG_TABLE(CAdvertConfig, AdvertConfig, AdvertInfo, ad_name)
HS_CONFIG_TABLE(CCoinsConfig, CoinsConfig, CoinsInfo, Coins_id)
HS_CONFIG_TABLE(CCropConfig, CropConfig, CropInfo, crop_id)
HS_CONFIG_TABLE(CDingdanConfig, DingdanConfig, DingdanInfo, dingdan_id)
HS_CONFIG_TABLE(CFoodConfig, FoodConfig, FoodInfo, food_id)
HS_CONFIG_TABLE(CGuidetaskConfig, GuidetaskConfig, GuidetaskInfo, guide_task_id)
HS_CONFIG_TABLE(CHoperewardConfig, HoperewardConfig, HoperewardInfo, hope_reward_id)
HS_CONFIG_TABLE(CItemConfig, ItemConfig, ItemInfo, item_id)
HS_CONFIG_TABLE(CJingxiConfig, JingxiConfig, JingxiInfo, jingxi_id)
HS_CONFIG_TABLE(CNew_guide_Config, New_guide_Config, New_guide_Info, guide_id)
HS_CONFIG_TABLE(CPaycashConfig, PaycashConfig, PaycashInfo, paycash_id)
HS_CONFIG_TABLE(CSheshiConfig, SheshiConfig, SheshiInfo, sheshi_id)
HS_CONFIG_TABLE(CShouhuoConfig, ShouhuoConfig, ShouhuoInfo, shouhuo_id)
HS_CONFIG_TABLE(CSpeedConfig, SpeedConfig, SpeedInfo, speed_id)
HS_CONFIG_TABLE(CTaskConfig, TaskConfig, TaskInfo, task_id)
HS_CONFIG_TABLE(CYuanbaoConfig, YuanbaoConfig, YuanbaoInfo, yuanbao_id)
