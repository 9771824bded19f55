/*
 * Takes the wish gift from the tap to the reward: the open button plays a rewarded video, a
 * watched video leads to a draw on the server, and OnDrawn shows, reports and animates the result
 * before closing this panel. Draw and OnDrawn are static, so a gift earned by a video is still
 * drawn after the panel has gone. The watching flag spans video and draw; a failure or refusal
 * clears it, while success leaves it set because the panel closes.
 */
#include "game/panels/rewards/WishGiftsPanel.h"

#include "engine/ui/Button.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/core/StringUtil.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Responses.h"
#include "game/panels/rewards/WishGiftsRewardPanel.h"
#include "game/sdk/AdTypes.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void WishGiftsPanel::Init(UIControl* ctrl, UIParameterPtr) {
  mCtrl = Adopt<WishGiftsPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->open_btn->onClick.AddListener([this] {
    if (watching) return;
    watching = true;
    // Guard gets two handlers here: the first uses the panel, the second takes over once it has
    // gone and so must not touch any member.
    Global::LoadAndShowAdv(kVideoAd,
                           Guard(
                               [this](bool flag) {
                                 if (flag) {
                                   WatchVideoSucessCallBack();
                                   return;
                                 }
                                 watching = false;
                                 Global::ShowCommonTips("加载广告失败");
                               },
                               [](bool flag) {
                                 if (flag) Draw();  // the video was watched: the gift is still drawn
                               }),
                           false, EAdType::Reward);
  });
}

void WishGiftsPanel::WatchVideoSucessCallBack() {
  // A transport failure only frees the button again; a refusal also shows the server's message.
  Draw(Guard([this](const std::string&) { watching = false; }),
       Guard([this](int status, const std::string& message) { OnRefused(status, message); }));
}

// A draw the server turns down (today's wishes used up) says why and lets the player close or retry.
void WishGiftsPanel::OnRefused(int, const std::string& message) {
  watching = false;
  Global::ShowCommonTips(message);
}

void WishGiftsPanel::Draw(NetFailCallback failed, NetRefusedCallback refused) {
  net::Get<WishGiftsResponse>(NetConst::SMALL_GAME, &WishGiftsPanel::OnDrawn, std::move(failed), std::move(refused));
}

void WishGiftsPanel::OnDrawn(const WishGiftsResponse& r) {
  UIManager::Instance()->OpenUI<WishGiftsRewardPanel>(std::make_shared<WishGiftsParameter>(r.type, r.id, r.count));
  HopeDogReward gift;
  gift.reward_id = r.id;
  gift.reward_num = r.count;
  CHopeDogButtonClick click;
  click.hope_dog_reward = rec::ToJsonText(gift);
  click.hope_dog_reward_time = StringUtil::GetDateTime();
  TaAPIHelper::Track("hope_dog_button_click", click);
  // The amount's position selects the currency: type 2 fills the first, type 1 the second. A count
  // of 500 with type 1 becomes (0, 500, 0). An item, type 3, takes neither branch.
  if (r.type == 2) {
    Global::ShowCommonEffs(r.count, 0, 0);
    Global::CurrencyChangeDrop("RewardedVideo_hope_reward", r.count, 0, 0);
  } else if (r.type == 1) {
    Global::ShowCommonEffs(0, r.count, 0);
    Global::CurrencyChangeDrop("RewardedVideo_hope_reward", 0, r.count, 0);
  }
  // The golden amount is separate from the gift's type, so it is passed on for items too.
  Global::ShowCommonEffs(0, 0, r.golden);
  Global::CurrencyChangeDrop("RewardedVideo_hope_reward", 0, 0, r.golden);
  GameManager::Instance()->UpdateUserdata(nullptr);
  UIManager::Instance()->CloseUI(kPanelName);
}
