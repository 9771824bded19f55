/*
 * Shows a gift that has already been drawn. Init copies the parameter and asks for the item table,
 * whose arrival runs InitPanel to fill the widgets. The feed advert opened in Init is closed in
 * OnExit under the same id.
 */
#include "game/panels/rewards/WishGiftsRewardPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/config/loader/DataManager.h"
#include "game/core/resource/ResourceManager.h"
#include "game/panels/rewards/RewardTexts.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

void WishGiftsRewardPanel::Init(UIControl* ctrl, UIParameterPtr p) {
  mCtrl = Adopt<WishGiftsRewardPanelCtrl>(ctrl);
  // Without a parameter the defaults stay: type 0 shows none of the three pictures and the amount
  // reads "+0".
  if (auto* given = ParamAs<WishGiftsParameter>(p)) param = *given;
  if (!mCtrl) return;
  mCtrl->claim_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  DataManager::Instance()->GetGameConfig<CItemConfig>(Guard([this](const CItemConfig& table) {
    itemConfig = table;
    InitPanel();
  }));
  Global::LoadAndShowFeedAd(kFeedAd, kPanelName);
}

void WishGiftsRewardPanel::InitPanel() {
  if (!mCtrl) return;
  eng::Show(mCtrl->coin_obj, param.type == 1);
  eng::Show(mCtrl->hong_obj, param.type == 2);
  eng::Show(mCtrl->crop_img, param.type == 3);
  eng::SetText(mCtrl->rewardNum_txt, RewardTexts::Plus(param.num));
  // Types 1 and 2 have their own objects; only an item needs its icon looked up by id.
  if (param.type != 3 || !mCtrl->crop_img) return;
  if (const ItemInfo* item = itemConfig ? (*itemConfig)[param.id] : nullptr)
    ResourceManager::Instance()->GetImageAndSet(item->item_icon, mCtrl->crop_img.Get(), nullptr);
}

void WishGiftsRewardPanel::OnExit() { Global::CloseFeedAd(kFeedAd); }
