/*
 * Runs the kitchen: collects finished dishes, starts new ones and redraws the cookers and the dish
 * list. Init asks for two config tables and three server lists; each answer is stored and triggers
 * a redraw, which returns early while data it cannot do without is missing, so the answers may
 * come in any order. A collect or a cook blocks its own kind of tap, posts its request and, once
 * accepted, asks for the warehouse; the taps return with that answer or with a failure.
 */
#include "game/panels/production/KichenPanel.h"

#include <algorithm>
#include <chrono>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircularScrollView.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/StringUtil.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/resource/MusicManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/Cooker.h"
#include "game/panels/production/FoodAcceleratePanel.h"
#include "game/panels/production/KitchenRules.h"
#include "game/panels/production/NotEnoughPanel.h"
#include "game/panels/production/SubFoodListObj.h"
#include "game/panels/production/UnlockCookerPanel.h"
#include "game/panels/rewards/SurprisePanel.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int kCloseAd = 4;
constexpr int kCollectAd = 5;
constexpr int kSurpriseKitchen = 2;

void AskStores(NetCallback<StoreListResponse> onAnswer = nullptr, NetFailCallback onFail = nullptr,
               NetRefusedCallback onRefused = nullptr) {
  // The callbacks passed in here only hand taps back. The list itself reaches the panel through
  // the StoreListResponse event registered in Init.
  net::Get<StoreListResponse>(NetConst::STORES_BAG, std::move(onAnswer), std::move(onFail), std::move(onRefused));
}

// What a collect pays out and reports, whether or not the kitchen is still open.
void ShowCollected(const GainFoodResponse& r, int dishId, const std::string& dishName) {
  Global::ShowCommonTips(dishName + "+2");
  Global::ItemChangeDrop("cook", dishId, 2);
  Global::ShowCommonEffs(r.reward, r.copper_coin, 0);
  Global::CurrencyChangeDrop("food_reward ", r.reward, 0, 0);  // dashboards key on the trailing blank
  Global::CurrencyChangeDrop("cook", 0, r.copper_coin, 0);
  MusicManager::Instance()->PlaySound("Audio/Get_item.ogg");
  // Copied out because the user refresh below answers later, when r may no longer exist.
  const bool surprise = r.if_jing_xi;
  GameManager::Instance()->UpdateUserdata([surprise](const UserDataResponse&) {
    if (!surprise) return;
    // The count as the game held it before this collect's record arrives.
    CHarvestSurprisedFood record;
    record.harvest_surprised_food_times = GameManager::Instance()->UserData->food_luck_times;
    TaAPIHelper::Track("harvest_surprised_food", record);
  });
  net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
  if (surprise) UIManager::Instance()->OpenUI<SurprisePanel>(std::make_shared<SurpriseParameter>(kSurpriseKitchen));
}

// What a started dish shows and reports, whether or not the kitchen is still open.
void ShowCooking(const FoodData& food) {
  Global::ShowCommonTips("添加成功~");
  net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
  net::Get<GuideTaskResponse>(NetConst::GUIDE_TASK);
  CKitchenCooking cooking;
  cooking.cooking_food_list = food.food_require;
  cooking.food_id = food.food_id;
  // One reading of the clock serves both stamps, so they differ by exactly the cooking time.
  const auto now = std::chrono::system_clock::now();
  cooking.food_time_start = StringUtil::GetDateTime(now);
  // spend_time is in milliseconds and the division drops the remainder: 90000 adds 90 seconds,
  // 1500 adds 1.
  cooking.food_time_end = StringUtil::GetDateTime(now + std::chrono::seconds(food.spend_time / 1000));
  TaAPIHelper::Track("kitchen_cooking", cooking);
}
}  // namespace

void KichenPanel::Init(UIControl* ctrl, UIParameterPtr) {
  mCtrl = Adopt<KichenPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  // The plain edition speeds up without a video.
  if (eng::SceneObject* icon = mCtrl->accelerate_btn->Owner()->FindChild("video_icon"); icon && Launcher::IsWhitePack())
    icon->SetActive(false);
  mCtrl->accelerate_btn->onClick.AddListener([] {
    if (Launcher::IsWhitePack())
      FoodAcceleratePanel::RequestSpeedUp(nullptr, false);
    else
      UIManager::Instance()->OpenUI<FoodAcceleratePanel>();
  });
  DataManager::Instance()->GetGameConfig<CFoodConfig>(
      Guard([this](const CFoodConfig& t) { GetFoodConfigCallback(t); }));
  DataManager::Instance()->GetGameConfig<CItemConfig>(
      Guard([this](const CItemConfig& t) { GetItemConfigCallback(t); }));
  ProduceListRequest cookers;
  cookers.type = 2;
  // Sent without callbacks, like the two requests after it; the event handlers registered below
  // take the answers.
  net::Post<CookerListResponse>(NetConst::LAND_LISTS, cookers);
  net::Get<FoodListResponse>(NetConst::FOOD_LIST);
  AskStores();
  // Hooked up once here and not in the redraw, because UpdateInfo runs for each new list and the
  // handlers would pile up on the button.
  for (const auto& cooker : mCtrl->cookerLst)
    if (cooker) cooker->AddCookerClickEvent(Guard([this](int id) { CookerOnClick(id); }));
  // OnExit has to remove exactly these three; a new registration here needs its counterpart there.
  EventManager::RegSprotoEvent<CookerListResponse>(this, &KichenPanel::GetCookerListCallback);
  EventManager::RegSprotoEvent<FoodListResponse>(this, &KichenPanel::GetFoodListCallback);
  EventManager::RegSprotoEvent<StoreListResponse>(this, &KichenPanel::GetStoreListCallback);
  // Both adverts are loaded ahead: one is shown by Collect, the other when the panel closes.
  Global::LoadInterstitialAd(kCloseAd);
  Global::LoadInterstitialAd(kCollectAd);
}

// Both lists depend on the food table, so both are redrawn; the item table matters to the dish
// list alone.
void KichenPanel::GetFoodConfigCallback(const CFoodConfig& table) {
  foodConfig = table;
  UpdateCookerList();
  UpdateFoodList();
}

void KichenPanel::GetItemConfigCallback(const CItemConfig& table) {
  itemConfig = table;
  UpdateFoodList();
}

void KichenPanel::GetCookerListCallback(const CookerListResponse& response) {
  // Kept beyond the redraw, because taps on cookers and dishes are later judged against this copy.
  cookerListResponse = response;
  UpdateCookerList();
}

void KichenPanel::GetFoodListCallback(const FoodListResponse& response) {
  if (mCtrl) eng::SetText(mCtrl->title_txt, "厨房：" + std::to_string(response.she_shi_level) + "级");
  foodListResponse = response;
  UpdateFoodList();
}

void KichenPanel::GetStoreListCallback(const StoreListResponse& response) {
  storeListResponse = response;
  UpdateFoodList();
}

void KichenPanel::UpdateCookerList() {
  // Whichever of the list and the food table arrives second does the first real draw.
  if (!cookerListResponse || !foodConfig || !mCtrl) return;
  const auto& list = cookerListResponse->list;
  // A shorter list leaves the remaining slots as they were.
  for (size_t i = 0; i < mCtrl->cookerLst.size() && i < list.size(); ++i)
    if (Cooker* c = mCtrl->cookerLst[i].Get()) c->UpdateInfo(*foodConfig, list[i]);
}

void KichenPanel::UpdateFoodList() {
  // Only the two tables are required. Rows can be drawn before the server's dish list and the
  // warehouse are known, and are drawn again when those arrive.
  if (!foodConfig || !itemConfig || !mCtrl || !mCtrl->foodList_sv) return;
  mCtrl->foodList_sv->Init([this](eng::SceneObject* cell, int index) { NormalCallBack(cell, index); });
  mCtrl->foodList_sv->ShowList(static_cast<int>(foodConfig->Rows().size()));
}

void KichenPanel::NormalCallBack(eng::SceneObject* cell, int index) {
  auto* sub = cell ? cell->GetComponent<SubFoodListObj>() : nullptr;
  if (!sub || !foodConfig || !itemConfig) return;
  const auto& rows = foodConfig->Rows();
  // The scroll view counts from 1: with 12 rows, index 1 is rows[0] and 12 is rows[11], while 0
  // and 13 are turned away.
  if (index < 1 || index > static_cast<int>(rows.size())) return;
  const size_t at = static_cast<size_t>(index - 1);
  // Config row and server record are paired by position, not by id, so both lists must keep the
  // same order. A row past the end of the server's list gets null.
  const FoodData* food = foodListResponse && at < foodListResponse->list.size() ? &foodListResponse->list[at] : nullptr;
  const std::vector<StoreData>* store = storeListResponse ? &storeListResponse->list : nullptr;
  sub->UpdateInfo(*itemConfig, rows[at], food, store);
  // A cell can be filled again for another row or redraw; without this, one tap would also run the
  // handlers of earlier fillings.
  sub->RemoveAllListeners();
  sub->AddBtnClickEvent(Guard([this](int id) { MakeFoodBtnClick(id); }));
}

void KichenPanel::CookerOnClick(int CookerId) {
  // cookerBtnclick is false while a collect is under way, which blocks taps on all cookers and not
  // just the one being emptied.
  if (CookerId == 0 || !cookerBtnclick || !cookerListResponse) return;
  const auto& cookers = cookerListResponse->list;
  const auto found = std::ranges::find(cookers, CookerId, &CookerData::shouhuo_id);
  if (found == cookers.end()) return;
  const CookerData* cooker = &*found;
  // Tested first, so a locked cooker leads to unlocking whatever its other fields hold.
  if (cooker->crop_unlock == 0) {
    if (Launcher::IsWhitePack())
      UnlockCookerPanel::RequestUnlock(nullptr);
    else
      UIManager::Instance()->OpenUI<UnlockCookerPanel>();
    return;
  }
  // Only a finished dish goes on: crop_id 7 with end_time 30 is still cooking, with end_time 0 it
  // is collected. The count-down on screen does not change this list, so a dish can be collected
  // only once the refreshed list has arrived.
  if (cooker->crop_id == 0 || cooker->end_time != 0) return;
  Collect(*cooker);
}

void KichenPanel::Collect(const CookerData& cooker) {
  cookerBtnclick = false;
  // A failed or refused step gives the taps back; only this collect's own answers count.
  auto taps = [this] { return Guard([this](auto&&...) { cookerBtnclick = true; }); };
  // The id and name are taken now because cooker refers into cookerListResponse->list, which the
  // answer replaces. A dish without a config row gets an empty name, and the tip then reads just
  // "+2".
  const int dishId = cooker.crop_id;
  const FoodInfo* info = foodConfig ? (*foodConfig)[dishId] : nullptr;
  const std::string name = info ? info->food_name : std::string();
  GainFoodRequest req;
  req.shouhuo_type = 2;
  req.shouhuo_id = cooker.shouhuo_id;
  // The guarded pair covers an accepted collect with the panel open and with it gone. The last two
  // arguments cover failure and refusal, where no warehouse request follows and the taps must
  // return directly.
  net::Post<GainFoodResponse>(NetConst::LAND_GAIN_CROP, req,
                              Guard(
                                  [this, taps, dishId, name](const GainFoodResponse& r) {
                                    // The answer carries the new cooker list, so the emptied slot
                                    // is redrawn without asking for it again.
                                    if (cookerListResponse) cookerListResponse->list = r.list;
                                    UpdateCookerList();
                                    ShowCollected(r, dishId, name);
                                    // Taps come back with the warehouse the collect filled (or when that cannot be
                                    // had).
                                    AskStores(taps(), taps(), taps());
                                  },
                                  [dishId, name](const GainFoodResponse& r) {
                                    ShowCollected(r, dishId, name);
                                    AskStores();
                                  }),
                              taps(), taps());
  // Shown as soon as the request is sent, without waiting for its outcome.
  Global::ShowInterstitialAdv(kCollectAd);
}

void KichenPanel::MakeFoodBtnClick(int foodId) {
  // The warehouse list is required as well, since the ingredient check and the NotEnoughPanel
  // parameter below both read it.
  if (foodId == 0 || !storeListResponse || !foodListResponse || !foodBtnCanClick) return;
  const auto& foods = foodListResponse->list;
  const auto found = std::ranges::find(foods, foodId, &FoodData::food_id);
  if (found == foods.end()) return;
  const FoodData* food = &*found;
  if (!food->is_unlock) {
    NorvRNative::Instance()->SSTrack("kitchen_food_lock_click");
    UIManager::Instance()->CloseUI(kPanelName);
    UIManager::Instance()->OpenUI("YardMangePanel");
    return;
  }
  // Until the cookers are known there is nothing to say about a free one.
  if (!cookerListResponse) return;
  // A free cooker is unlocked and holds no dish: crop_unlock 1 with crop_id 0 counts, while a
  // finished dish not yet collected still occupies its place.
  bool free = false;
  for (const CookerData& c : cookerListResponse->list)
    if (c.crop_unlock == 1 && c.crop_id == 0) free = true;
  if (!free) {
    Global::ShowCommonTips("灶台已满~");
    return;
  }
  // Asked only after a free cooker was found, so with full cookers the player hears about those
  // and not about missing ingredients.
  if (IsEnougth(*food)) {
    Cook(*food);
    return;
  }
  // The dish, item table and warehouse are copied, so the panel that opens keeps its own snapshot
  // when the kitchen's lists are replaced.
  auto param = std::make_shared<KichenPanelParameter>();
  param->foodData = *food;
  param->itemConfig = itemConfig ? *itemConfig : CItemConfig{};
  param->storeList = storeListResponse->list;
  UIManager::Instance()->OpenUI<NotEnoughPanel>(param);
}

bool KichenPanel::IsEnougth(const FoodData& food) const {
  // An unknown warehouse counts as not enough.
  return storeListResponse && KitchenRules::IsEnough(food, storeListResponse->list);
}

void KichenPanel::Cook(const FoodData& food) {
  foodBtnCanClick = false;
  // As for a collect: the taps come back with this cook's own answers only.
  auto taps = [this] { return Guard([this](auto&&...) { foodBtnCanClick = true; }); };
  MakeFoodRequest req;
  req.food_id = food.food_id;
  // This path starts the dish from ingredients in stock, with no advert involved.
  req.is_ad_reward = false;
  // food refers into foodListResponse->list, which a new list may replace before the answer comes,
  // so the callbacks hold a copy.
  const FoodData dish = food;
  // Dish taps stay blocked through the warehouse request that follows. A quick second tap could
  // otherwise be checked against stock counted before this dish was started.
  net::Post<CookerListResponse>(NetConst::FOOD_LIST, req,
                                Guard(
                                    [taps, dish](const CookerListResponse&) {
                                      ShowCooking(dish);
                                      AskStores(taps(), taps(), taps());
                                    },
                                    [dish](const CookerListResponse&) {
                                      ShowCooking(dish);
                                      AskStores();
                                    }),
                                taps(), taps());
}

void KichenPanel::OnExit() {
  // Each removal names the same type and method as its registration in Init; a handler left behind
  // could be called on a closed panel.
  EventManager::UnRegSprotoEvent<CookerListResponse>(this, &KichenPanel::GetCookerListCallback);
  EventManager::UnRegSprotoEvent<FoodListResponse>(this, &KichenPanel::GetFoodListCallback);
  EventManager::UnRegSprotoEvent<StoreListResponse>(this, &KichenPanel::GetStoreListCallback);
  Global::ShowInterstitialAdv(kCloseAd);
}
