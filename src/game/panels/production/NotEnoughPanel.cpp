/*
 * Names the first ingredient a dish is short of and offers two ways on: going to get it, or
 * cooking anyway after a rewarded video. Init copies the dish, item table and warehouse list from
 * the parameter, works out the shortfall and wires the buttons. A watched video leads to
 * MakeNowCallBack while the panel is open, or straight to RequestMakeNow once it has gone, so both
 * paths send the same request.
 */
#include "game/panels/production/NotEnoughPanel.h"

#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/KitchenRules.h"
#include "game/panels/production/RewardedVideo.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int kNotEnoughVideoAd = 17;
constexpr int kNotEnoughFeedAd = 21;
constexpr int kFirstDishId = 30000;

// An id the table lacks gives an empty name, so the texts can still be built.
std::string ItemName(const CItemConfig& items, int id) {
  const ItemInfo* item = items[id];
  return item ? item->item_name : std::string();
}
}  // namespace

void NotEnoughPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<NotEnoughPanelCtrl>(ctrl);
  if (auto* p = ParamAs<KichenPanelParameter>(param)) parameter = *p;
  if (!mCtrl) return;
  eng::SetText(mCtrl->titleText_txt,
               "制作" + ItemName(parameter.itemConfig, parameter.foodData.food_id) + "需要以下材料");
  // Only one ingredient is shown, even when several are short: the earliest in the dish's own
  // order.
  const KitchenRules::Shortfall s = KitchenRules::FirstShortfall(parameter.foodData, parameter.storeList);
  requireItemId = s.itemId;
  requireItemName = ItemName(parameter.itemConfig, s.itemId);
  requireItemNum = s.need;
  nowItemNum = s.held;
  eng::SetText(mCtrl->requireText_txt,
               requireItemName + " " + std::to_string(nowItemNum) + "/" + std::to_string(requireItemNum));
  // The same split as in GoToBtnClick: 29999 still counts as a crop, 30000 is the first dish.
  eng::SetText(mCtrl->btnText_txt, requireItemId > 29999 ? "去制作" : "去种植");
  mCtrl->close_btn->onClick.AddListener([this] { CloseUI(); });
  mCtrl->goToPlant_btn->onClick.AddListener([this] { GoToBtnClick(); });
  // Copied by value because the second callback may run when this panel and its parameter no
  // longer exist.
  const int foodId = parameter.foodData.food_id;
  mCtrl->makeNow_btn->onClick.AddListener([this, foodId] {
    production::WatchForReward(
        *this, kNotEnoughVideoAd, [this] { MakeNowCallBack(); }, [foodId] { RequestMakeNow(foodId, nullptr); });
  });
  Global::LoadAndShowFeedAd(kNotEnoughFeedAd, kPanelName);
  RefreshWhiteState();
}

void NotEnoughPanel::GoToBtnClick() {
  // Decided before CloseUI, as closing takes this object and requireItemId with it.
  const bool crop = requireItemId < kFirstDishId;
  CloseUI();
  // A crop is grown in the fields, so the kitchen makes way; a dish is cooked right here.
  if (crop) UIManager::Instance()->CloseUI("KichenPanel");
}

void NotEnoughPanel::MakeNowCallBack() {
  // The flag stays set until the answer arrives, so a repeated call can't send the same dish
  // twice.
  if (makeNowBtnWait) return;
  makeNowBtnWait = true;
  RequestMakeNow(parameter.foodData.food_id, Guard([this] {
                   // Cleared before CloseUI, after which the member is gone.
                   makeNowBtnWait = false;
                   CloseUI();
                 }));
}

void NotEnoughPanel::RequestMakeNow(int foodId, std::function<void()> done) {
  MakeFoodRequest req;
  req.food_id = foodId;
  req.is_ad_reward = true;
  net::Post<CookerListResponse>(NetConst::FOOD_LIST, req, [done](const CookerListResponse& r) {
    Global::ShowCommonTips("添加成功~");
    Global::ShowCommonEffs(0, 0, r.golden);
    Global::CurrencyChangeDrop("RewardedVideo_food_supplement", 0, 0, r.golden);
    GameManager::Instance()->UpdateUserdata(nullptr);
    net::Get<GuideTaskResponse>(NetConst::GUIDE_TASK);
    NorvRNative::Instance()->SSTrack("cooking_complement_click");
    // Runs last because the open panel's done closes it; the tips, reports and refreshes above
    // happen with or without one.
    if (done) done();
  });
}

void NotEnoughPanel::RefreshWhiteState() {
  if (!Launcher::IsWhitePack() || !mCtrl) return;
  eng::Show(mCtrl->makeNow_btn, false);
  // The one button left takes the middle.
  if (auto* rt = mCtrl->goToPlant_btn ? eng::RectOf(mCtrl->goToPlant_btn->Owner()) : nullptr)
    rt->SetAnchoredPosition({0, rt->AnchoredPosition().y});
}

void NotEnoughPanel::CloseUI() { UIManager::Instance()->CloseUI(kPanelName); }

void NotEnoughPanel::OnExit() { Global::CloseFeedAd(kNotEnoughFeedAd); }
