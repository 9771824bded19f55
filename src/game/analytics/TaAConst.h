/*
 * Fixes the event names that the analytics senders pass along, as compile-time strings with no
 * state or code behind them. Callers such as the advert gate and the balance reports pick one
 * constant and hand it to a Track function together with a property record. The array at the end
 * repeats the constants for code that has to walk through them. A new event therefore takes two
 * edits, the constant and its array entry, plus a new array size.
 */
#pragma once
// Names of every analytics event; each constant's name is its value in upper case.
#include <array>
#include <string_view>

// Used through its static members, so no object is needed. Constants have to stand above All,
// whose initialiser uses them. The array size is written by hand: one entry too many does not
// compile, but one too few compiles and leaves an empty name at the end. The strings are what gets
// sent, so editing one starts a different event rather than renaming the old.
struct TaAConst {
  // The start and the result of a withdrawal are two events, so a start can stand without a
  // result.
  static constexpr const char* START_WITHDRAWING = "start_withdrawing";
  static constexpr const char* WITHDRAWAL_RESULT = "withdrawal_result";
  // Begin and end of a level, again as two separate names.
  static constexpr const char* LEVEL_BEGINS = "level_begins";
  static constexpr const char* LEVEL_OVER = "level_over";
  static constexpr const char* MISSION_COMPLETED = "mission_completed";
  static constexpr const char* RECEIVE_AWARD = "receive_award";
  static constexpr const char* APP_HOMEPAGE = "app_homepage";
  // Sent by the advert gate straight after AD_TRIGGER with the same placement, scene and type,
  // though its record calls the placement adscenario_id. It stands apart from the other advert
  // names, which are further down.
  static constexpr const char* ADSCENARIO_START = "adscenario_start";
  // From here to MAIN_UI_MISSION_BTN_CLICK the names share the prefix "main_ui_", so a filter on
  // that prefix picks up this whole block.
  static constexpr const char* MAIN_UI_USER_BTN_CLICK = "main_ui_user_btn_click";
  static constexpr const char* MAIN_UI_CASH_OUT_BTN_CLICK = "main_ui_cash_out_btn_click";
  // The next name adds "cash_out" to this one, and MAIN_UI_CASH_OUT_BTN_CLICK is a third event;
  // the three are easy to mix up.
  static constexpr const char* MAIN_UI_PIGGY_BANK_BTN_CLICK = "main_ui_piggy_bank_btn_click";
  static constexpr const char* MAIN_UI_PIGGY_BANK_CASH_OUT_BTN_CLICK = "main_ui_piggy_bank_cash_out_btn_click";
  static constexpr const char* MAIN_UI_ORDER_DETAILS_BTN_CLICK = "main_ui_order_details_btn_click";
  // Differs from MAIN_UI_COOKING_ROOM_BTN_CLICK by "btn" alone. Both exist and are counted apart,
  // so check which one a call site needs.
  static constexpr const char* MAIN_UI_COOKING_ROOM_CLICK = "main_ui_cooking_room_click";
  static constexpr const char* MAIN_UI_HOUSE_CLICK = "main_ui_house_click";
  static constexpr const char* MAIN_UI_BOOTH_CLICK = "main_ui_booth_click";
  // The four land events tell the actions apart by the word before "land": plant, lock, speed and
  // harvest.
  static constexpr const char* MAIN_UI_PLANT_LAND_BTN_CLICK = "main_ui_plant_land_btn_click";
  static constexpr const char* MAIN_UI_LOCK_LAND_BTN_CLICK = "main_ui_lock_land_btn_click";
  static constexpr const char* MAIN_UI_SPEED_LAND_BTN_CLICK = "main_ui_speed_land_btn_click";
  static constexpr const char* MAIN_UI_HARVEST_LAND_BTN_CLICK = "main_ui_harvest_land_btn_click";
  // Split over two lines for its length only; the value follows the same pattern as its
  // neighbours.
  static constexpr const char* MAIN_UI_COURTYARD_ADMINISTRATION_BTN_CLICK =
      "main_ui_courtyard_administration_btn_click";
  static constexpr const char* MAIN_UI_COOKING_ROOM_BTN_CLICK = "main_ui_cooking_room_btn_click";
  static constexpr const char* MAIN_UI_TASK_BTN_CLICK = "main_ui_task_btn_click";
  static constexpr const char* MAIN_UI_CLOCK_IN_DAY_BTN_CLICK = "main_ui_clock_in_day_btn_click";
  // The plain click and the receive click are distinct events, and the "hope_dog_" names further
  // down do not carry the main_ui prefix.
  static constexpr const char* MAIN_UI_HOPE_DOG_BTN_CLICK = "main_ui_hope_dog_btn_click";
  static constexpr const char* MAIN_UI_HOPE_DOG_RECEIVE_BTN_CLICK = "main_ui_hope_dog_receive_btn_click";
  static constexpr const char* MAIN_UI_WAREHOUSE_BTN_CLICK = "main_ui_warehouse_btn_click";
  static constexpr const char* MAIN_UI_HARVEST_SURPRISED_BTN_CLICK = "main_ui_harvest_surprised_btn_click";
  // Direct and double are two names here, and OFF_LINE_REWARD_DIRECT_CLICK and
  // OFF_LINE_REWARD_DOUBLE_CLICK below are two more; a click sent under one pair does not show up
  // under the other.
  static constexpr const char* MAIN_UI_OFF_LINE_DIRECT_BTN_CLICK = "main_ui_off_line_direct_btn_click";
  static constexpr const char* MAIN_UI_OFF_LINE_DOUBLE_BTN_CLICK = "main_ui_off_line_double_btn_click";
  static constexpr const char* MAIN_UI_MISSION_BTN_CLICK = "main_ui_mission_btn_click";
  // Show and close come as a pair of names for many panels from here on, so a visit is made of two
  // events that have to be matched up.
  static constexpr const char* USER_INFORMATION_UI_SHOW = "user_information_ui_show";
  static constexpr const char* USER_INFORMATION_UI_CLOSE = "user_information_ui_close";
  static constexpr const char* USER_INFORMATION_LOGOUT_CLICK = "user_information_logout_click";
  static constexpr const char* USER_INFORMATION_FEEDBACK_CLICK = "user_information_feedback_click";
  static constexpr const char* USER_INFORMATION_PRIVACY_CLICK = "user_information_privacy_click";
  static constexpr const char* USER_INFORMATION_AGREEMENT_CLICK = "user_information_agreement_click";
  static constexpr const char* USER_INFORMATION_ABOUT_CLICK = "user_information_about_click";
  // Not the same as NPC_CREATE and NPC_BUY near the end, which lack the "_time" ending. As those
  // shorter names are prefixes of these, match whole names and not beginnings.
  static constexpr const char* NPC_CREATE_TIME = "npc_create_time";
  static constexpr const char* NPC_BUY_TIME = "npc_buy_time";
  static constexpr const char* NPC_BUY_REWARD = "npc_buy_reward";
  // These three start with "mission_ui_", while the button on the main UI has its own name,
  // MAIN_UI_MISSION_BTN_CLICK.
  static constexpr const char* MISSION_UI_SHOW = "mission_ui_show";
  static constexpr const char* MISSION_UI_CLOSE = "mission_ui_close";
  static constexpr const char* MISSION_UI_REWARD_CLICK = "mission_ui_reward_click";
  // This panel has a show name but no matching "off_line_ui_close" in the list.
  static constexpr const char* OFF_LINE_UI_SHOW = "off_line_ui_show";
  static constexpr const char* OFF_LINE_TIME = "off_line_time";
  static constexpr const char* OFF_LINE_REWARD = "off_line_reward";
  // The crop and food button names contain "warehouse_ui_", the two double click names just
  // "warehouse_", so the longer prefix misses the latter.
  static constexpr const char* WAREHOUSE_UI_SHOW = "warehouse_ui_show";
  static constexpr const char* WAREHOUSE_UI_CLOSE = "warehouse_ui_close";
  static constexpr const char* WAREHOUSE_UI_CROP_BUTTON_CLICK = "warehouse_ui_crop_button_click";
  static constexpr const char* WAREHOUSE_CROP_DOUBLE_CLICK = "warehouse_crop_double_click";
  static constexpr const char* WAREHOUSE_UI_FOOD_BUTTON_CLICK = "warehouse_ui_food_button_click";
  static constexpr const char* WAREHOUSE_FOOD_DOUBLE_CLICK = "warehouse_food_double_click";
  // The button on the main UI that mentions cash out is MAIN_UI_CASH_OUT_BTN_CLICK; this group has
  // the prefix "cash_out_ui_".
  static constexpr const char* CASH_OUT_UI_SHOW = "cash_out_ui_show";
  static constexpr const char* CASH_OUT_UI_CLOSE = "cash_out_ui_close";
  static constexpr const char* CASH_OUT_UI_BTN_CLICK = "cash_out_ui_btn_click";
  static constexpr const char* CASH_OUT_UI_HELP_CLICK = "cash_out_ui_help_click";
  static constexpr const char* HOPE_DOG_UI_SHOW = "hope_dog_ui_show";
  static constexpr const char* HOPE_DOG_UI_CLOSE = "hope_dog_ui_close";
  static constexpr const char* HOPE_DOG_BUTTON_CLICK = "hope_dog_button_click";
  // The panel and its help page each have a show and a close, so four names cover the two.
  static constexpr const char* CLOCK_IN_DAY_UI_SHOW = "clock_in_day_ui_show";
  static constexpr const char* CLOCK_IN_DAY_UI_CLOSE = "clock_in_day_ui_close";
  static constexpr const char* CLOCK_IN_DAY_UI_HELP_SHOW = "clock_in_day_ui_help_show";
  static constexpr const char* CLOCK_IN_DAY_UI_HELP_CLOSE = "clock_in_day_ui_help_close";
  static constexpr const char* CLOCK_IN_DAY_VALUE = "clock_in_day_value";
  static constexpr const char* CLOCK_IN_DAY_BUTTON = "clock_in_day_button";
  static constexpr const char* TASK_UI_SHOW = "task_ui_show";
  static constexpr const char* TASK_UI_CLOSE = "task_ui_close";
  // State and button click lack the "ui" of the two names above.
  static constexpr const char* TASK_STATE = "task_state";
  static constexpr const char* TASK_BUTTON_CLICK = "task_button_click";
  // Begins with "video", so a search for names starting with "task_" does not find it.
  static constexpr const char* VIDEO_TASK_CLICK = "video_task_click";
  static constexpr const char* COURTYARD_UI_SHOW = "courtyard_ui_show";
  static constexpr const char* COURTYARD_UI_CLOSE = "courtyard_ui_close";
  // Also the beginning of COURTYARD_LEVEL_UP_CLICK, which is a separate event: the click has its
  // own name beside the level up.
  static constexpr const char* COURTYARD_LEVEL_UP = "courtyard_level_up";
  static constexpr const char* KITCHEN_UI_SHOW = "kitchen_ui_show";
  static constexpr const char* KITCHEN_UI_CLOSE = "kitchen_ui_close";
  // A second kitchen panel with its own show and close, apart from KITCHEN_UI_SHOW and
  // KITCHEN_UI_CLOSE.
  static constexpr const char* KITCHEN_FOOD_COMPLEMENT_UI_SHOW = "kitchen_food_complement_ui_show";
  static constexpr const char* KITCHEN_FOOD_COMPLEMENT_UI_CLOSE = "kitchen_food_complement_ui_close";
  static constexpr const char* KITCHEN_FOOD_LOCK_CLICK = "kitchen_food_lock_click";
  // The food and crop versions of this panel have parallel names; the crop pair follows after the
  // plant names.
  static constexpr const char* FOOD_SURPRISED_UI_SHOW = "food_surprised_ui_show";
  static constexpr const char* FOOD_SURPRISED_UI_CLOSE = "food_surprised_ui_close";
  // The matching crop name is HARVEST_SURPRISED_CROP, and only the crop one has a further "_click"
  // variant in this list.
  static constexpr const char* HARVEST_SURPRISED_FOOD = "harvest_surprised_food";
  static constexpr const char* PLANT_UI_SHOW = "plant_ui_show";
  static constexpr const char* PLANT_UI_CLOSE = "plant_ui_close";
  static constexpr const char* PLANT_UI_CROP_CLICK = "plant_ui_crop_click";
  // Sits among the plant names but belongs by its prefix to the "harvest_surprised_" names; All
  // keeps the same position.
  static constexpr const char* HARVEST_SURPRISED_CLOSE_CLICK = "harvest_surprised_close_click";
  static constexpr const char* PLANT_UI_CROP_LOCK_CLICK = "plant_ui_crop_lock_click";
  static constexpr const char* PLANT_CROP_RELIVE_UI_SHOW = "plant_crop_relive_ui_show";
  static constexpr const char* PLANT_CROP_RELIVE_UI_CLOSE = "plant_crop_relive_ui_close";
  static constexpr const char* CROP_SURPRISED_UI_SHOW = "crop_surprised_ui_show";
  static constexpr const char* CROP_SURPRISED_UI_CLOSE = "crop_surprised_ui_close";
  static constexpr const char* HARVEST_SURPRISED_CROP = "harvest_surprised_crop";
  // Level and time are plain order events; the page has open and close names instead of the show
  // and close used for panels.
  static constexpr const char* ORDER_LEVEL = "order_level";
  static constexpr const char* ORDER_TIME = "order_time";
  static constexpr const char* ORDER_PAGE_OPEN = "order_page_open";
  static constexpr const char* ORDER_PAGE_CLOSE = "order_page_close";
  // CurrencyChangeDrop sends this for a gold change other than 0, after RED_PACK_GET and before
  // COPPER_GET. The order of declaration here differs from that order of sending.
  static constexpr const char* GOLDEN_GET = "golden_get";
  static constexpr const char* COPPER_GET = "copper_get";
  // ItemChangeDrop sends this with the item id in change_id. Unlike the currency events it is sent
  // for a change of 0 as well.
  static constexpr const char* ITEM_GET = "item_get";
  static constexpr const char* RED_PACK_GET = "red_pack_get";
  // Two names split the first login by its kind, WeChat or visitor.
  static constexpr const char* USER_FIRST_WECHAT_LOGIN = "user_first_wechat_login";
  static constexpr const char* USER_FIRST_VISITOR_LOGIN = "user_first_visitor_login";
  // Enter, finish and time are three events of the first loading, not properties of one.
  static constexpr const char* FIRST_ENTER_LOADING = "first_enter_loading";
  static constexpr const char* FIRST_FINISH_LOADING = "first_finish_loading";
  static constexpr const char* FIRST_TIME_LOADING = "first_time_loading";
  // The number is part of the name, so each of the five steps is an event of its own and a sixth
  // would need a new constant.
  static constexpr const char* USER_FIRST_ORDER_PASS_1 = "user_first_order_pass_1";
  static constexpr const char* USER_FIRST_ORDER_PASS_2 = "user_first_order_pass_2";
  static constexpr const char* USER_FIRST_ORDER_PASS_3 = "user_first_order_pass_3";
  static constexpr const char* USER_FIRST_ORDER_PASS_4 = "user_first_order_pass_4";
  static constexpr const char* USER_FIRST_ORDER_PASS_5 = "user_first_order_pass_5";
  // Success and failure are told apart by the event name.
  static constexpr const char* USER_REDEEM_SUCCESS = "user_redeem_success";
  static constexpr const char* USER_REDEEM_FAIL = "user_redeem_fail";
  // The advert gate sends the trigger first, once its own checks have passed, and the show after
  // the advert succeeded. A click is reported once until its mark is erased, and the close comes
  // from the close callback.
  static constexpr const char* AD_TRIGGER = "ad_trigger";
  static constexpr const char* AD_SHOW = "ad_show";
  // Sent for rewarded adverts only, just before their AD_SHOW.
  static constexpr const char* AD_VIDEO_COMPLETE = "ad_video_complete";
  static constexpr const char* AD_CLICK = "ad_click";
  static constexpr const char* AD_CLOSE = "ad_close";
  // General open and close names, kept beside the show and close names of single panels.
  static constexpr const char* OPEN_UI = "open_ui";
  static constexpr const char* CLOSE_UI = "close_ui";
  static constexpr const char* COURTYARD_LEVEL_UP_CLICK = "courtyard_level_up_click";
  static constexpr const char* COURTYARD_NO_MONEY_CLICK = "courtyard_no_money_click";
  static constexpr const char* OFF_LINE_REWARD_DIRECT_CLICK = "off_line_reward_direct_click";
  static constexpr const char* OFF_LINE_REWARD_DOUBLE_CLICK = "off_line_reward_double_click";
  static constexpr const char* HARVEST_SURPRISED_CROP_CLICK = "harvest_surprised_crop_click";
  // The click and PLANT_SPEED_SUCCESS are separate, so attempts and successes can be compared;
  // FOOD_SPEED_CLICK and FOOD_SPEED_SUCCESS do the same for food.
  static constexpr const char* PLANT_SPEED_CLICK = "plant_speed_click";
  static constexpr const char* CLOCK_IN_DAY_REWARD_BUTTON_CLICK = "clock_in_day_reward_button_click";
  static constexpr const char* VIDEO_SUCCESS = "video_success";
  static constexpr const char* PLANT_SPEED_SUCCESS = "plant_speed_success";
  static constexpr const char* FOOD_SPEED_CLICK = "food_speed_click";
  static constexpr const char* FOOD_SPEED_SUCCESS = "food_speed_success";
  static constexpr const char* COOKING_COMPLEMENT_CLICK = "cooking_complement_click";
  static constexpr const char* NPC_CREATE = "npc_create";
  static constexpr const char* NPC_BUY = "npc_buy";
  static constexpr const char* KITCHEN_COOKING = "kitchen_cooking";
  // A prefix of the start and end names below, so it too has to be matched as a whole.
  static constexpr const char* USER_GUIDE = "user_guide";
  static constexpr const char* USER_GUIDE_START = "user_guide_start";
  static constexpr const char* USER_GUIDE_END = "user_guide_end";
  // The last four values are in mixed case without underscores, so their constants have none
  // either: "InternalSdkLogin" in upper case is INTERNALSDKLOGIN. Code that lowers the case of a
  // constant's name to get its value would get these wrong.
  static constexpr const char* INTERNALSDKLOGIN = "InternalSdkLogin";
  static constexpr const char* INTERNALGAMECONFIG = "InternalGameConfig";
  static constexpr const char* INTERNALSPLASHAD = "InternalSplashAd";
  static constexpr const char* INTERNALGAMELOGIN = "InternalGameLogin";

  // Every name, in declaration order.
  static constexpr std::array<std::string_view, 141> All = {
      START_WITHDRAWING,
      WITHDRAWAL_RESULT,
      LEVEL_BEGINS,
      LEVEL_OVER,
      MISSION_COMPLETED,
      RECEIVE_AWARD,
      APP_HOMEPAGE,
      ADSCENARIO_START,
      MAIN_UI_USER_BTN_CLICK,
      MAIN_UI_CASH_OUT_BTN_CLICK,
      MAIN_UI_PIGGY_BANK_BTN_CLICK,
      MAIN_UI_PIGGY_BANK_CASH_OUT_BTN_CLICK,
      MAIN_UI_ORDER_DETAILS_BTN_CLICK,
      MAIN_UI_COOKING_ROOM_CLICK,
      MAIN_UI_HOUSE_CLICK,
      MAIN_UI_BOOTH_CLICK,
      MAIN_UI_PLANT_LAND_BTN_CLICK,
      MAIN_UI_LOCK_LAND_BTN_CLICK,
      MAIN_UI_SPEED_LAND_BTN_CLICK,
      MAIN_UI_HARVEST_LAND_BTN_CLICK,
      MAIN_UI_COURTYARD_ADMINISTRATION_BTN_CLICK,
      MAIN_UI_COOKING_ROOM_BTN_CLICK,
      MAIN_UI_TASK_BTN_CLICK,
      MAIN_UI_CLOCK_IN_DAY_BTN_CLICK,
      MAIN_UI_HOPE_DOG_BTN_CLICK,
      MAIN_UI_HOPE_DOG_RECEIVE_BTN_CLICK,
      MAIN_UI_WAREHOUSE_BTN_CLICK,
      MAIN_UI_HARVEST_SURPRISED_BTN_CLICK,
      MAIN_UI_OFF_LINE_DIRECT_BTN_CLICK,
      MAIN_UI_OFF_LINE_DOUBLE_BTN_CLICK,
      MAIN_UI_MISSION_BTN_CLICK,
      USER_INFORMATION_UI_SHOW,
      USER_INFORMATION_UI_CLOSE,
      USER_INFORMATION_LOGOUT_CLICK,
      USER_INFORMATION_FEEDBACK_CLICK,
      USER_INFORMATION_PRIVACY_CLICK,
      USER_INFORMATION_AGREEMENT_CLICK,
      USER_INFORMATION_ABOUT_CLICK,
      NPC_CREATE_TIME,
      NPC_BUY_TIME,
      NPC_BUY_REWARD,
      MISSION_UI_SHOW,
      MISSION_UI_CLOSE,
      MISSION_UI_REWARD_CLICK,
      OFF_LINE_UI_SHOW,
      OFF_LINE_TIME,
      OFF_LINE_REWARD,
      WAREHOUSE_UI_SHOW,
      WAREHOUSE_UI_CLOSE,
      WAREHOUSE_UI_CROP_BUTTON_CLICK,
      WAREHOUSE_CROP_DOUBLE_CLICK,
      WAREHOUSE_UI_FOOD_BUTTON_CLICK,
      WAREHOUSE_FOOD_DOUBLE_CLICK,
      CASH_OUT_UI_SHOW,
      CASH_OUT_UI_CLOSE,
      CASH_OUT_UI_BTN_CLICK,
      CASH_OUT_UI_HELP_CLICK,
      HOPE_DOG_UI_SHOW,
      HOPE_DOG_UI_CLOSE,
      HOPE_DOG_BUTTON_CLICK,
      CLOCK_IN_DAY_UI_SHOW,
      CLOCK_IN_DAY_UI_CLOSE,
      CLOCK_IN_DAY_UI_HELP_SHOW,
      CLOCK_IN_DAY_UI_HELP_CLOSE,
      CLOCK_IN_DAY_VALUE,
      CLOCK_IN_DAY_BUTTON,
      TASK_UI_SHOW,
      TASK_UI_CLOSE,
      TASK_STATE,
      TASK_BUTTON_CLICK,
      VIDEO_TASK_CLICK,
      COURTYARD_UI_SHOW,
      COURTYARD_UI_CLOSE,
      COURTYARD_LEVEL_UP,
      KITCHEN_UI_SHOW,
      KITCHEN_UI_CLOSE,
      KITCHEN_FOOD_COMPLEMENT_UI_SHOW,
      KITCHEN_FOOD_COMPLEMENT_UI_CLOSE,
      KITCHEN_FOOD_LOCK_CLICK,
      FOOD_SURPRISED_UI_SHOW,
      FOOD_SURPRISED_UI_CLOSE,
      HARVEST_SURPRISED_FOOD,
      PLANT_UI_SHOW,
      PLANT_UI_CLOSE,
      PLANT_UI_CROP_CLICK,
      HARVEST_SURPRISED_CLOSE_CLICK,
      PLANT_UI_CROP_LOCK_CLICK,
      PLANT_CROP_RELIVE_UI_SHOW,
      PLANT_CROP_RELIVE_UI_CLOSE,
      CROP_SURPRISED_UI_SHOW,
      CROP_SURPRISED_UI_CLOSE,
      HARVEST_SURPRISED_CROP,
      ORDER_LEVEL,
      ORDER_TIME,
      ORDER_PAGE_OPEN,
      ORDER_PAGE_CLOSE,
      GOLDEN_GET,
      COPPER_GET,
      ITEM_GET,
      RED_PACK_GET,
      USER_FIRST_WECHAT_LOGIN,
      USER_FIRST_VISITOR_LOGIN,
      FIRST_ENTER_LOADING,
      FIRST_FINISH_LOADING,
      FIRST_TIME_LOADING,
      USER_FIRST_ORDER_PASS_1,
      USER_FIRST_ORDER_PASS_2,
      USER_FIRST_ORDER_PASS_3,
      USER_FIRST_ORDER_PASS_4,
      USER_FIRST_ORDER_PASS_5,
      USER_REDEEM_SUCCESS,
      USER_REDEEM_FAIL,
      AD_TRIGGER,
      AD_SHOW,
      AD_VIDEO_COMPLETE,
      AD_CLICK,
      AD_CLOSE,
      OPEN_UI,
      CLOSE_UI,
      COURTYARD_LEVEL_UP_CLICK,
      COURTYARD_NO_MONEY_CLICK,
      OFF_LINE_REWARD_DIRECT_CLICK,
      OFF_LINE_REWARD_DOUBLE_CLICK,
      HARVEST_SURPRISED_CROP_CLICK,
      PLANT_SPEED_CLICK,
      CLOCK_IN_DAY_REWARD_BUTTON_CLICK,
      VIDEO_SUCCESS,
      PLANT_SPEED_SUCCESS,
      FOOD_SPEED_CLICK,
      FOOD_SPEED_SUCCESS,
      COOKING_COMPLEMENT_CLICK,
      NPC_CREATE,
      NPC_BUY,
      KITCHEN_COOKING,
      USER_GUIDE,
      USER_GUIDE_START,
      USER_GUIDE_END,
      INTERNALSDKLOGIN,
      INTERNALGAMECONFIG,
      INTERNALSPLASHAD,
      INTERNALGAMELOGIN,
  };
};
