/*
 * Registers the reward panels and their list cells under the type names their templates use. Each
 * registration carries a callback that fills the component's widget references from the template's
 * JSON; two callbacks also read plain data from it, namely the quest cell's sprites and outline
 * colours and the personal panel's two URLs. RegisterRewards is the only entry point: it runs the
 * three groups once and ignores later calls. The registrations have to be in place before a
 * template naming one of these types is loaded.
 */
#include "game/panels/rewards/RewardsModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/panels/rewards/CashPanel.h"
#include "game/panels/rewards/ClockPanel.h"
#include "game/panels/rewards/DailyQuestPanel.h"
#include "game/panels/rewards/OfflineRewardPanel.h"
#include "game/panels/rewards/PersonalPanel.h"
#include "game/panels/rewards/PiggyBankPanel.h"
#include "game/panels/rewards/SubCashObj.h"
#include "game/panels/rewards/SurprisePanel.h"
#include "game/panels/rewards/WishGiftsPanel.h"
#include "game/panels/rewards/WishGiftsRewardPanel.h"
#include "game/ui/PanelRegistry.h"

namespace {

// List cells go through eng::RegisterBound and are plain components, while panels go through
// RegisterPanelType, which pairs the panel's logic class with its control class. A new cell or
// panel needs the matching form.
void RegisterDaily() {
  eng::RegisterBound<SubClockObj>("SubClockObj", [](SubClockObj& c, eng::Binder& b, const nlohmann::json& d) {
    // A cell passes its own node to the binding, unlike the panels' HS_BIND calls, which name
    // none. The names listed are the member names, so renaming a member also changes what is asked
    // of the template.
    HS_BIND_IN(c, b, c.Owner(), d, dakaTitle_txt, dakaProgress_sldr, getReward_btn, rewardText_txt, dakaProgress_txt,
               dayBadge_txt);
  });
  RegisterPanelType<ClockPanel, ClockPanelCtrl>("ClockPanelCtrl", [](ClockPanelCtrl& c, eng::Binder& b,
                                                                     const nlohmann::json& d) {
    HS_BIND(c, b, d, close_btn, dayNum_txt, ruls_btn, accelerateProgress_txt, daka_sv, rulePanel_obj, ruleClose_btn);
  });
  eng::RegisterBound<SubTaskObj>(
      "SubTaskObj",
      [](SubTaskObj& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND_IN(c, b, c.Owner(), d, taskTitle_txt, taskDescribe_txt, collect_btn, btnText_txt, reward_txt,
                   task_icon);
      },
      [](SubTaskObj& c, const nlohmann::json& d) {
        // The collect button's two looks: under way, then claimable or claimed; each with its caption's outline.
        auto it = d.find("sprites");
        // A missing key, a value that is not an array or an entry that is not a string leaves the
        // member as it was. With one entry only sprites[0] is set; a third entry is ignored, which
        // keeps the index within the two slots.
        if (it != d.end() && it->is_array())
          for (size_t i = 0; i < 2 && i < it->size(); ++i)
            if ((*it)[i].is_string()) c.sprites[i] = (*it)[i].get<std::string>();
        // Same rules as the sprites, with each string parsed as a hex colour. Slot i here belongs
        // with sprite i, so both arrays must keep the same order.
        it = d.find("outlines");
        if (it != d.end() && it->is_array())
          for (size_t i = 0; i < 2 && i < it->size(); ++i)
            if ((*it)[i].is_string()) c.outlines[i] = eng::Color::FromHex((*it)[i].get<std::string>());
      });
  RegisterPanelType<DailyQuestPanel, DailyQuestPanelCtrl>(
      "DailyQuestPanelCtrl", [](DailyQuestPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, title_txt, close_btn, taskList_sv);
      });
}

void RegisterGifts() {
  RegisterPanelType<WishGiftsPanel, WishGiftsPanelCtrl>(
      "WishGiftsPanelCtrl",
      [](WishGiftsPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) { HS_BIND(c, b, d, close_btn, open_btn); });
  RegisterPanelType<WishGiftsRewardPanel, WishGiftsRewardPanelCtrl>(
      "WishGiftsRewardPanelCtrl", [](WishGiftsRewardPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        // The first three are alternatives: WishGiftsRewardPanel::InitPanel shows coin_obj for
        // gift type 1, hong_obj for type 2 and crop_img for type 3.
        HS_BIND(c, b, d, coin_obj, hong_obj, crop_img, rewardNum_txt, claim_btn);
      });
  RegisterPanelType<PiggyBankPanel, PiggyBankPanelCtrl>(
      "PiggyBankPanelCtrl", [](PiggyBankPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, yuanbaoNum_txt, moneyNum_txt, cashout_btn);
      });
  RegisterPanelType<SurprisePanel, SurprisePanelCtrl>(
      "SurprisePanelCtrl", [](SurprisePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        // SurprisePanel::Init looks under frame for a child named "rays" to turn; without it the
        // panel opens with no rotation.
        HS_BIND(c, b, d, close_btn, open_btn, frame);
      });
  RegisterPanelType<OfflineRewardPanel, OfflineRewardPanelCtrl>(
      "OfflineRewardPanelCtrl", [](OfflineRewardPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, add_txt, double_btn);
      });
}

void RegisterCashOut() {
  eng::RegisterBound<SubCashObj>("SubCashObj", [](SubCashObj& c, eng::Binder& b, const nlohmann::json& d) {
    HS_BIND_IN(c, b, c.Owner(), d, remain_txt, money_txt);
    // The cell is the option's toggle itself.
    c.toggle = eng::Ref<eng::Toggle>(c.Owner()->GetComponent<eng::Toggle>());
    // The toggle is fetched from the cell's node instead of being bound by name, so its absence
    // has to be reported by hand.
    if (!c.toggle) b.Fail("toggle", "the option cell needs a Toggle on its own node");
  });
  RegisterPanelType<CashPanel, CashPanelCtrl>(
      "CashPanelCtrl", [](CashPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, server_btn, hong_txt, hongbao_obj, hongbaodes_txt, hongbao_sldr, gold_txt,
                yuanbao_obj, yuanbaodes_txt, yuanbao_sldr, tixian_btn, toggle_origin, hong_toggleparant,
                gold_toggleparant, hongbaosldr_txt, yuanbaosldr_txt, options);
      });
  RegisterPanelType<PersonalPanel, PersonalPanelCtrl>(
      "PersonalPanelCtrl", [](PersonalPanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, userName_txt, userId_txt, user_btn, privacy_btn, about_btn, deleteAccount_btn,
                help_btn, usericon);
        // An absent key gives an empty string. A key that is present but holds something other
        // than a string makes nlohmann::json throw.
        c.defaultUserUrl = d.value("userUrl", "");
        c.defaultPrivacyUrl = d.value("privacyUrl", "");
      });
}

}  // namespace

void RegisterRewards() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call during registration returns at once.
  done = true;
  RegisterDaily();
  RegisterGifts();
  RegisterCashOut();
}
