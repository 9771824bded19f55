#pragma once
// Paths of the game server, appended to "https://" + host.

struct NetConst {
  static constexpr const char* GAME_CONFIG = "/api/backend/game_config_messages/gain_rules";
  static constexpr const char* GM_CLEAR_DATA = "/api/v1/wechat_user/gm_clear_data";
  static constexpr const char* WECHAT_USER = "/operate/wechat_user";
  static constexpr const char* LAND_LISTS = "/operate/land/land_lists";
  static constexpr const char* LAND_GAIN_CROP = "/operate/land/gain_crop";
  // The bare land path; the other land entries extend it.
  static constexpr const char* LAND_LISTS_UNLOCK = "/operate/land";
  static constexpr const char* LAND_CROP_LISTS = "/operate/crops/crop_lists";
  // The bare crops path, which LAND_CROP_LISTS and CROPS_LISTS_UNLOCK extend.
  static constexpr const char* CROP_LAND_PLANT = "/operate/crops";
  static constexpr const char* ORDER_LISTS = "/operate/order";
  static constexpr const char* CROPS_LISTS_UNLOCK = "/operate/crops/unlock_crop";
  // Same path as LAND_GAIN_CROP, so a change of the route has to be made in both.
  static constexpr const char* LAND_CROPS_GAIN = "/operate/land/gain_crop";
  static constexpr const char* LAND_CROPS_QUICK = "/operate/land/speed_up";
  static constexpr const char* FOOD_LIST = "/operate/foods";
  static constexpr const char* STORES_BAG = "/operate/stores";
  static constexpr const char* STORES_BAG_SELL = "/operate/stores/crops_sell";
  static constexpr const char* COURTYARDS_LIST = "/operate/courtyards";
  static constexpr const char* GAME_PROPORTIO = "/operate/small_game/proportio";
  static constexpr const char* USER_TASK = "/operate/user_task";
  static constexpr const char* OFF_LINE = "/operate/off_line";
  // Sits under /api/v1 like GM_CLEAR_DATA, not under /operate like its neighbours.
  static constexpr const char* HEART_BEAT = "/api/v1/wechat_user/change_info";
  static constexpr const char* GAIN_SUR_REWARD = "/operate/land/gain_sur_reward";
  static constexpr const char* EVERY_DAY = "/operate/every_days";
  static constexpr const char* GAIN_CASH_REWARD = "/operate/withdrawal";
  static constexpr const char* NPC_REWARD = "/operate/small_game/npc_reward";
  static constexpr const char* GUIDE_TASK = "/operate/guide_task";
  static constexpr const char* GUIDE_TASK_COMPLETE = "/operate/guide_task/complete_task";
  static constexpr const char* SMALL_GAME = "/operate/small_game";
  static constexpr const char* NEW_GUIDE = "/operate/user_guide_record";
};
