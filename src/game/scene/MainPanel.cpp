/*
 * Runs the main screen: balances, order strip, guide-task strip, music button and the buttons that
 * open other panels. Init wires the buttons, asks for the config tables, subscribes to server
 * replies by type and only then sends requests; most replies come back through those events, not
 * through the request's own callback. Tables and replies may arrive in either order, so the
 * drawing code checks for both. An order whose needs are met is handed in automatically. Callbacks
 * that use the panel go through Guard, and OnExit undoes the timer and the subscriptions.
 */
#include "game/scene/MainPanel.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/http/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/ConfigEntries.h"
#include "game/config/loader/DataManager.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/EventManager.h"
#include "game/core/GameHooks.h"
#include "game/core/StringUtil.h"
#include "game/core/Timer.h"
#include "game/core/WaitForSecondsCache.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/core/launch/NetErrorPanel.h"
#include "game/core/resource/MusicManager.h"
#include "game/core/resource/ResourceManager.h"
#include "game/guide/GuideInfo.h"
#include "game/guide/GuideInfoPanel.h"
#include "game/guide/GuideManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/OrderCompletePanel.h"
#include "game/panels/production/OrderDetailPanel.h"
#include "game/panels/production/OrderRecords.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainPanelFunction.h"
#include "game/scene/MainSceneLogic.h"
#include "game/scene/WxHeadImage.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/SdkLocalCacal.h"
#include "game/ui/Global.h"
#include "game/ui/PanelRegistry.h"
#include "game/ui/UIManager.h"

namespace {
// The rotation tween's id, by which InitPanel and the music button pause and resume it.
constexpr const char* kMusicTween = "music_btn";
// Indexed by order level minus one, for levels 1 to 5.
constexpr const char* TaAConstList[5] = {"user_first_order_pass_1", "user_first_order_pass_2",
                                         "user_first_order_pass_3", "user_first_order_pass_4",
                                         "user_first_order_pass_5"};

}  // namespace

using eng::SetText;
using eng::Show;

// Hands the tutorial its targets on this screen: for each step number the rectangle to highlight
// and, for some steps, the button that belongs to it. The helpers give null for a missing widget,
// so a template without one still registers its steps.
void MainPanelCtrl::Init(BaseUI* baseui) {
  UIControl::Init(baseui);
  GuideManager* guide = GuideManager::Instance();
  auto rectOf = [](eng::SceneObject* o) { return o ? eng::RectOf(o) : nullptr; };
  auto btnRect = [&](const eng::Ref<eng::Button>& b) { return b ? rectOf(b->Owner()) : nullptr; };
  // A plot bubble's first child is what the tutorial highlights.
  auto plotRect = [&](size_t i) -> eng::RectTransform* {
    // Too few plots, an empty slot or a bubble without children all give null here, before
    // GetChild(0) is reached.
    if (i >= plantbtnList.size() || !plantbtnList[i] || plantbtnList[i]->Owner()->ChildCount() == 0) return nullptr;
    return rectOf(plantbtnList[i]->Owner()->GetChild(0));
  };
  // The button is the bubble itself, while the highlighted rectangle is its first child, so the
  // two are looked up separately.
  eng::Button* plot0 = plantbtnList.size() > 0 ? plantbtnList[0].Get() : nullptr;
  eng::Button* plot3 = plantbtnList.size() > 3 ? plantbtnList[3].Get() : nullptr;
  guide->RegGuideInfo(20002, GuideInfo(btnRect(orderbg_btn), orderbg_btn.Get(), false, nullptr));
  guide->RegGuideInfo(20003, GuideInfo(btnRect(order_btn), order_btn.Get(), false, nullptr));
  guide->RegGuideInfo(30001, GuideInfo(plotRect(0), plot0, false, nullptr));
  guide->RegGuideInfo(30003, GuideInfo(plotRect(0), nullptr, false, nullptr));
  guide->RegGuideInfo(30004, GuideInfo(plotRect(0), nullptr, false, nullptr));
  guide->RegGuideInfo(30005, GuideInfo(plotRect(0), plot0, false, nullptr));
  guide->RegGuideInfo(50001, GuideInfo(btnRect(guideTask_btn), nullptr, false, nullptr));
  guide->RegGuideInfo(50002, GuideInfo(btnRect(get_btn), get_btn.Get(), false, nullptr));
  guide->RegGuideInfo(60001, GuideInfo(plotRect(3), nullptr, false, nullptr));
  guide->RegGuideInfo(60002, GuideInfo(plotRect(3), plot3, false, nullptr));
  // Once unlocked, the new plot is empty and its bubble stays hidden behind the first plot's sow
  // bubble (only the first empty plot shows one): the step shows where the next crop goes.
  guide->RegGuideInfo(60004, GuideInfo(plotRect(0), nullptr, false, nullptr));
  guide->RegGuideInfo(70001, GuideInfo(btnRect(moneysave_btn), nullptr, false, nullptr));
  guide->RegGuideInfo(70002, GuideInfo(effObj.size() > 2 ? rectOf(effObj[2].Get()) : nullptr, nullptr, false, nullptr));
}

// Turns units of 1/10000 yuan into the shortest decimal. Four places hold any amount exactly:
// 25000 gives "2.5000", then "2.5". For 100000 the zeros of "10.0000" are cut only up to the
// point, leaving "10.", and the point is dropped next, so the integer part keeps its own zeros.
std::string MainPanel::YuanText(int reward) {
  std::ostringstream os;
  os << std::fixed << std::setprecision(4) << reward / 10000.0;
  std::string s = os.str();
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void MainPanel::Init(UIControl* ctrl, UIParameterPtr) {
  mCtrl = Adopt<MainPanelCtrl>(ctrl);
  if (!mCtrl) return;
  // Builds a click handler that reports the event and opens a panel by name. Both arguments are
  // kept as bare pointers, so they must outlive the button; the string literals used below do.
  auto open = [](const char* event, const char* panel) {
    return [event, panel] {
      NorvRNative::Instance()->SSTrack(event);
      UIManager::Instance()->OpenUI(panel, nullptr, false);
    };
  };
  // Reads orderValue when tapped, so the detail panel gets the latest order list and not the one
  // present when the button was wired.
  auto openOrder = [this] {
    NorvRNative::Instance()->SSTrack("main_ui_order_details_btn_click");
    UIManager::Instance()->OpenUI("OrderDetailPanel", std::make_shared<OrderDetailParamter>(orderValue), false);
  };
  mCtrl->order_btn->onClick.AddListener(openOrder);
  mCtrl->orderbg_btn->onClick.AddListener(openOrder);
  mCtrl->tixian_btn->onClick.AddListener(open("main_ui_cash_out_btn_click", "CashPanel"));
  mCtrl->moneysave_btn->onClick.AddListener(open("main_ui_piggy_bank_btn_click", "PiggyBankPanel"));
  mCtrl->yardmanage_btn->onClick.AddListener(open("main_ui_courtyard_administration_btn_click", "YardMangePanel"));
  mCtrl->kitchen_btn->onClick.AddListener(open("main_ui_cooking_room_btn_click", "KichenPanel"));
  mCtrl->quest_btn->onClick.AddListener(open("main_ui_task_btn_click", "DailyQuestPanel"));
  mCtrl->signin_btn->onClick.AddListener(open("main_ui_clock_in_day_btn_click", "ClockPanel"));
  mCtrl->personal_btn->onClick.AddListener(open("main_ui_user_btn_click", "PersonalPanel"));
  mCtrl->guideTask_btn->onClick.AddListener([this] {
    NorvRNative::Instance()->SSTrack("main_ui_mission_btn_click");
    // The tap is reported even during the tutorial, but the task panel does not open then.
    if (GameHooks::Guiding()) return;
    GuideBtnClick();
  });
  mCtrl->get_btn->onClick.AddListener([this] { GuideRewardBtnClick(); });
  mCtrl->music_btn->onClick.AddListener([this] {
    auto& tm = eng::TweenManager::Instance();
    // The tween doubles as the play state: turning means music on. Mute and rotation must
    // therefore change together, or the next tap would switch the wrong way.
    if (tm.IsTweening(kMusicTween)) {
      tm.Pause(kMusicTween);
      MusicManager::Instance()->SetIsMute(true);
    } else {
      tm.Play(kMusicTween);
      MusicManager::Instance()->SetIsMute(false);
    }
  });

  auto* data = DataManager::Instance();
  // The order strip reads this table and the item table when a list arrives; until then TranString
  // returns nothing and no icons are set.
  data->GetGameConfig<CDingdanConfig>(Guard([this](const CDingdanConfig& t) { dingdanconfig = t; }));
  data->GetGameConfig<CCropConfig>(Guard([this](const CCropConfig& t) { cropConfig = t; }));
  data->GetGameConfig<CItemConfig>(Guard([this](const CItemConfig& t) { itemConfig = t; }));
  Timer::AddUpdate("MainPanel", [this] { update(); });
  // Subscribed before the requests go out, so a reply finds its handler in place.
  AddEventListener();
  SendHttpRequest();
  InitPanel();
}

void MainPanel::OnExit() {
  Timer::RemoveUpdate("MainPanel");
  RemoveEventListener();
}

void MainPanel::AddEventListener() {
  EventManager::RegSprotoEvent<LandListResponse>(this, &MainPanel::GetLandData);
  EventManager::RegSprotoEvent<GainPlantResponse>(this, &MainPanel::GainPlantResponseCB);
  EventManager::RegSprotoEvent<OrderListResponse>(this, &MainPanel::RefreshOrderData);
  EventManager::RegSprotoEvent<OrderCompleteResponse>(this, &MainPanel::OrderCompleteResponseCB);
  EventManager::RegSprotoEvent<UserDataResponse>(this, &MainPanel::UserDataResponseCB);
  EventManager::RegSprotoEvent<GuideTaskResponse>(this, &MainPanel::GuideTaskResponseEvent);
  EventManager::OnUIClose.AddEventListener(this, &MainPanel::OnPanelClosed);
}

// Must mirror AddEventListener entry by entry: the subscriptions hold a plain pointer to this
// panel, and one left behind would be called after it has gone.
void MainPanel::RemoveEventListener() {
  EventManager::UnRegSprotoEvent<LandListResponse>(this, &MainPanel::GetLandData);
  EventManager::UnRegSprotoEvent<GainPlantResponse>(this, &MainPanel::GainPlantResponseCB);
  EventManager::UnRegSprotoEvent<OrderListResponse>(this, &MainPanel::RefreshOrderData);
  EventManager::UnRegSprotoEvent<OrderCompleteResponse>(this, &MainPanel::OrderCompleteResponseCB);
  EventManager::UnRegSprotoEvent<UserDataResponse>(this, &MainPanel::UserDataResponseCB);
  EventManager::UnRegSprotoEvent<GuideTaskResponse>(this, &MainPanel::GuideTaskResponseEvent);
  EventManager::OnUIClose.RemoveListener(this, &MainPanel::OnPanelClosed);
}

void MainPanel::SendHttpRequest() {
  PlantRequest();
  // Sent without a callback; RefreshOrderData receives the reply through its subscription.
  net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
}

void MainPanel::PlantRequest() {
  ProduceListRequest req;
  req.type = 1;
  // The callback only resets the retry count. The plots themselves reach GetLandData through the
  // event.
  net::Post<LandListResponse>(NetConst::LAND_LISTS, req, Guard([this](const LandListResponse&) { landRetry.Reset(); }),
                              Guard([this](const std::string&) { OnPlantRequestFailed(); }));
}

// Without a plot list the homestead takes no taps: ask again, paced; when that is spent, the
// network-error box, and a new round once the player has closed it.
void MainPanel::OnPlantRequestFailed() {
  // Next takes the retry step and tells whether another try is coming; false means the tries are
  // spent. The reset after it gives the round that follows the box a full set again.
  if (landRetry.Next(Guard([this] { PlantRequest(); }))) return;
  landRetry.Reset();
  landListAwaitsBox = true;
  UIManager* ui = UIManager::Instance();
  // A box that is already open is reused. The flag set above is enough for its closing to start
  // the new round.
  if (!ui->FindGroup(NetErrorPanel::kPanelName)) ui->OpenUI<NetErrorPanel>(nullptr, false);
}

void MainPanel::OnPanelClosed(const std::string& name) {
  // This runs for any panel that closes, so both the name and the flag are checked; the box may
  // have been opened for some other request.
  if (name != NetErrorPanel::kPanelName || !landListAwaitsBox) return;
  // Cleared before asking again, so that one closing starts one round and a new failure can set it
  // afresh.
  landListAwaitsBox = false;
  PlantRequest();
}

void MainPanel::InitPanel() {
  FollowObjPos();
  // Shows the balances already held by GameManager at once, without waiting for a reply. UserData
  // must not be null by now.
  UserDataResponseCB(*GameManager::Instance()->UserData);
  if (mCtrl->music_btn) {
    eng::SceneObject* music = mCtrl->music_btn->Owner();
    eng::DOLocalRotate(music, {0, 0, -360}, 3, eng::RotateMode::FastBeyond360)
        ->SetEase(eng::Ease::Linear)
        ->SetLoops(-1)
        ->SetId(kMusicTween);
    // Starts the tween in the state that matches the mute setting, which the button's handler
    // relies on.
    if (MusicManager::Instance()->IsMute())
      eng::TweenManager::Instance().Pause(kMusicTween);
    else
      eng::TweenManager::Instance().Play(kMusicTween);
  }
  // UpdateGuide needs the table and the reply. Both arrivals call it, and whichever comes second
  // draws the strip.
  DataManager::Instance()->GetGameConfig<CGuidetaskConfig>(Guard([this](const CGuidetaskConfig& t) {
    guideTaskConfig = t;
    UpdateGuide();
  }));
  net::Get<GuideTaskResponse>(NetConst::GUIDE_TASK);
  if (Launcher::IsWhitePack()) RefreshWhiteState();
  // Move the top bar below the screen's unsafe top strip, in reference units.
  if (mCtrl->topTransform) {
    if (auto* rect = eng::RectOf(mCtrl->topTransform.Get())) {
      const float H = static_cast<float>(eng::Screen::Height());
      if (H > 0) {
        // Example: a 60 pixel inset on a screen 1920 high gives -60 * 1624 / 1920 = -50.75. It is
        // negative because the bar moves down; the horizontal position is kept.
        const float top = -static_cast<float>(eng::Screen::Insets().top) * 1624.f / H;
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, top});
      }
    }
  }
  RefreshHeadIcon();
}

// Hides the order strip and the piggy bank, clock-in and quest buttons. RefreshOrderData returns
// early in the same mode; otherwise the next order list would show the strip's icons and sliders
// again.
void MainPanel::RefreshWhiteState() {
  Show(mCtrl->orderbg_btn, false);
  for (auto& img : mCtrl->orderImageList) Show(img, false);
  // Slots 0 and 2 are hidden if present; slot 1 is left as it is.
  for (size_t i : {size_t(0), size_t(2)})
    if (i < mCtrl->effObj.size() && mCtrl->effObj[i]) mCtrl->effObj[i]->SetActive(false);
  Show(mCtrl->moneysave_btn, false);
  Show(mCtrl->signin_btn, false);
  Show(mCtrl->quest_btn, false);
}

void MainPanel::RefreshHeadIcon() {
  SdkDataSet sdk = SdkLocalCacal::Instance()->GetSdkData();
  if (!sdk.wxLogined || !mCtrl->headicon_img) return;
  // Passed on as a Ref, not a raw pointer, because the picture may arrive after the panel has
  // closed.
  eng::Ref<eng::RawImage> img = mCtrl->headicon_img;
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::UI, GetWxHeadImage(sdk.headimgurl, img));
}

void MainPanel::UserDataResponseCB(const UserDataResponse& response) {
  // All three balances are printed as the server's integers; the red packet is not converted to
  // yuan here, unlike the order reward.
  SetText(mCtrl->coin_txt, std::to_string(response.copper_coin));
  SetText(mCtrl->hongbao_txt, std::to_string(response.reward));
  SetText(mCtrl->yuanbao_txt, std::to_string(response.golden));
}

// ---- Order strip ----

std::vector<std::string> MainPanel::TranString(int order_level) const {
  // Gives one "key_value" text per requirement, such as "1001_5". The result is empty while the
  // table has not arrived or when the level has no row, so callers must compare its size with the
  // order's list.
  std::vector<std::string> out;
  const DingdanInfo* row = dingdanconfig ? (*dingdanconfig)[order_level] : nullptr;
  if (!row) return out;
  for (const auto& e : SplitConfigEntries(row->dingdan_target)) out.push_back(e.key + "_" + e.value);
  return out;
}

void MainPanel::RefreshOrderData(const OrderListResponse& response) {
  if (Launcher::IsWhitePack()) return;
  orderValue = response;
  *GameManager::Instance()->OrderListInfo = response;
  GameManager::Instance()->OrderLevel = response.order_level;
  // Kept for OrderCompleteResponseCB, which reports the level that was handed in from this member.
  orderLv = response.order_level;
  SetText(mCtrl->level_txt, std::to_string(response.order_level) + "级订单");
  SetText(mCtrl->orderdes_txt, "获得" + YuanText(response.reward) + "元");
  RefreshOrderItem(response);
  OrderDrop(response);
}

// Fills one slot per crop and hands the order in once all needs are met. Rows and requirements are
// matched by position, not by id. With entry "1001_5" and a count of 3, the slider stands at 0.6,
// the label reads "3/5" and the order stays open.
void MainPanel::RefreshOrderItem(const OrderListResponse& response) {
  // Everything is hidden first, since the new order may have fewer crops than the last. An icon
  // comes back only when its image has loaded, so the old picture is not seen in the new slot.
  for (auto& img : mCtrl->orderImageList) Show(img, false);
  for (auto& s : mCtrl->orderSldrList) Show(s, false);
  const auto entries = TranString(response.order_level);
  bool allMet = true;
  std::vector<std::pair<int, int>> needs;
  for (size_t i = 0; i < response.list.size(); ++i) {
    const auto& row = response.list[i];
    // A row without an entry gets an empty text and a need of 0, which alone would count as met;
    // the size check after the loop prevents that.
    const std::string entry = i < entries.size() ? entries[i] : "";
    const std::string needText =
        entry.substr(entry.find('_') == std::string::npos ? entry.size() : entry.find('_') + 1);
    int need = 0;
    ParseConfigInt(needText, need);
    needs.emplace_back(row.crop_id, need);
    if (i < mCtrl->orderImageList.size() && itemConfig) {
      if (const ItemInfo* item = (*itemConfig)[row.crop_id]) {
        ResourceManager::Instance()->GetImageAndSet(item->item_icon, mCtrl->orderImageList[i].Get(),
                                                    [](int, eng::SceneObject* o) {
                                                      if (o) o->SetActive(true);
                                                    });
      }
    }
    if (i < mCtrl->orderSldrList.size() && mCtrl->orderSldrList[i]) {
      Show(mCtrl->orderSldrList[i], true);
      // A need of 0 shows an empty slider instead of dividing by zero.
      mCtrl->orderSldrList[i]->SetValue(need > 0 ? static_cast<float>(row.crop_count) / need : 0.f, false);
    }
    if (i < mCtrl->orderValueList.size())
      SetText(mCtrl->orderValueList[i], std::to_string(row.crop_count) + "/" + needText);
    if (row.crop_count < need) allMet = false;
  }
  // An empty requirement list, or a level without its table row, would hand in an order that asks
  // for nothing; wait for a real one.
  if (entries.size() < response.list.size()) allMet = false;
  // The list is checked as well, because with no rows the loop leaves allMet true.
  if (allMet && !response.list.empty()) {
    // The spent crops are reported here and not in the request function, so a retried request does
    // not report them twice.
    for (auto& [id, need] : needs) Global::ItemChangeDrop("order_over", id, -need);
    OrderCompleteRequestRetry(response.order_level);
  }
}

// Posts the order id to the same path the list is read from. Success only resets the retry count
// here; the reward is handled by OrderCompleteResponseCB through its subscription.
void MainPanel::OrderCompleteRequestRetry(int id) {
  OrderCompleteRequest req;
  req.order_id = id;
  // Transport failure: the same order again, paced, while the panel is open; once spent, the next
  // order list that shows it complete starts over.
  net::Post<OrderCompleteResponse>(
      NetConst::ORDER_LISTS, req, Guard([this](const OrderCompleteResponse&) { orderRetry.Reset(); }),
      Guard([this, id](const std::string&) {
        if (orderRetry.Next(Guard([this, id] { OrderCompleteRequestRetry(id); }))) return;
        eng::Log::Warning("order " + std::to_string(id) + " not handed in, giving up for now");
        orderRetry.Reset();
      }));
}

// Reports the order as started, on each order list that RefreshOrderData takes in. It runs after
// the labels are set, because level_name is read back from the level label.
void MainPanel::OrderDrop(const OrderListResponse& response) {
  CLevelBegins begins;
  begins.level_id = response.order_level;
  begins.level_name = mCtrl->level_txt ? mCtrl->level_txt->GetText() : "";
  TaAPIHelper::Track("level_begins", begins);
  OrderItem items;
  const auto entries = TranString(response.order_level);
  for (size_t i = 0; i < response.list.size(); ++i) {
    int need = 0;
    // TranString puts an underscore into each entry, so the search succeeds: "1001_5" yields 5. A
    // row without an entry is reported with a need of 0.
    if (i < entries.size()) ParseConfigInt(entries[i].substr(entries[i].find('_') + 1), need);
    items.list.emplace_back(response.list[i].crop_id, need);
  }
  const std::string deduction = rec::ToJsonText(items);
  eng::Log::Message(deduction);
  COrderLevel level;
  level.order_level_id = response.order_level;
  level.order_reward = response.reward;
  level.order_next_id = response.order_level + 1;
  level.order_deduction_item = deduction;
  TaAPIHelper::Track("order_level", level);
}

void MainPanel::OrderCompleteResponseCB(const OrderCompleteResponse& response) {
  CLevelOver over;
  // The level comes from the last order list, since orderLv is not updated until the next one
  // arrives.
  over.level_id = orderLv;
  over.level_name = mCtrl->level_txt ? mCtrl->level_txt->GetText() : "";
  TaAPIHelper::Track("level_over", over);
  // The range check also guards the table: level 1 reads slot 0 and level 5 slot 4.
  if (orderLv >= 1 && orderLv <= 5) {
    NorvRNative::Instance()->SSTrack(TaAConstList[orderLv - 1]);
    eng::Log::Message("首次完成" + std::to_string(orderLv) + "级订单埋点");
  }
  OrderTime t;
  t.order_level_id = orderLv;
  t.order_start_time = StringUtil::GetDateTime();
  TaAPIHelper::Track("order_time", t);
  Global::ShowCommonTips("获得了" + std::to_string(response.reward) + "红包！！！");
  UIManager::Instance()->OpenUI("OrderCompletePanel", std::make_shared<OrderCompleteParameter>(response.reward),
                                GameHooks::Guiding());
  // Asks for the guide task again, so that the strip is redrawn with progress after the order.
  net::Get<GuideTaskResponse>(NetConst::GUIDE_TASK);
  Global::LoadAndShowFeedAd(20, "OrderCompletePanel");
}

// ---- Guide task strip ----

void MainPanel::GuideTaskResponseEvent(const GuideTaskResponse& response) {
  guideTaskResponse = response;
  UpdateGuide();
}

void MainPanel::UpdateGuide() {
  if (!guideTaskConfig || !guideTaskResponse || guideHidden) return;
  const GuideTaskResponse& r = *guideTaskResponse;
  // Once the server reports no guide task, the strip is hidden and guideHidden makes later calls
  // return at the top.
  if (!r.whether_state) {
    Show(mCtrl->guideTask_btn, false);
    guideHidden = true;
    return;
  }
  // state means the task is finished: the progress text gives way to the completion object, and
  // the strip's own button stops reacting.
  Show(mCtrl->guideTaskInfo_txt, !r.state);
  if (mCtrl->taskComplete_obj) mCtrl->taskComplete_obj->SetActive(r.state);
  if (mCtrl->guideTask_btn) mCtrl->guideTask_btn->interactable = !r.state;
  const GuidetaskInfo* row = (*guideTaskConfig)[r.guide_task_id];
  // A task id without a table row still shows its progress, only with no name before it: "
  // (2/5)".
  SetText(mCtrl->guideTaskInfo_txt, (row ? row->guide_task_name : std::string()) + "  (" + std::to_string(r.num) + "/" +
                                        std::to_string(r.guide_num) + ")");
  SetText(mCtrl->reward_txt, "<sprite name=coin>" + std::to_string(r.copper_coin));
}

void MainPanel::GuideBtnClick() {
  if (!guideTaskConfig || !guideTaskResponse) return;
  const GuidetaskInfo* row = (*guideTaskConfig)[guideTaskResponse->guide_task_id];
  // Without a table row there is nothing to describe, so the tap opens no panel.
  if (!row) return;
  UIManager::Instance()->OpenUI("GuideInfoPanel", std::make_shared<GuidePanelParameter>(*row, *guideTaskResponse),
                                false);
}

void MainPanel::GuideRewardBtnClick() {
  // Neither callback captures the panel, so a claimed reward is still shown and reported if the
  // panel closes meanwhile.
  net::Get<GuideTaskResponse>(NetConst::GUIDE_TASK_COMPLETE, [](const GuideTaskResponse& claimed) {
    const int coins = claimed.reward_coin;
    Global::ShowCommonEffs(0, coins, 0);
    Global::CurrencyChangeDrop("mission_reward", 0, coins, 0);
    GameManager::Instance()->UpdateUserdata(nullptr);
    // Asked only after the claim has been answered, since the report needs the id of the task that
    // follows. The coins are captured by value because the first reply is gone by then.
    net::Get<GuideTaskResponse>(NetConst::GUIDE_TASK, [coins](const GuideTaskResponse& next) {
      eng::Log::Message("track:mission_ui_reward_click");
      CMissionUIRewardClick click;
      click.mission_next_id = next.guide_task_id;
      click.mission_reward = coins;
      click.mission_reward_time = StringUtil::GetDateTime();
      TaAPIHelper::Track("mission_ui_reward_click", click);
    });
  });
}

// ---- Currency pop ----

eng::Point2 MainPanel::BalanceWorldPosition(E_CurrencyType type) {
  // A type other than Coin or Gold falls through to the red packet label.
  const eng::Ref<eng::Text>* t = type == E_CurrencyType::Coin   ? &mCtrl->coin_txt
                                 : type == E_CurrencyType::Gold ? &mCtrl->yuanbao_txt
                                                                : &mCtrl->hongbao_txt;
  // A missing label gives the origin, which the caller cannot tell apart from a real position
  // there.
  if (auto* rect = *t ? eng::RectOf((*t)->Owner()) : nullptr) return rect->WorldPosition();
  return {0, 0};
}

namespace {
// Punches the icon a number of times, then lets a copy of the label float up and fade. With times
// 3 and spacing 0.1 the copy appears after about 0.3 seconds; with times 0 it appears at once.
eng::Task PopTask(eng::Ref<eng::SceneObject> icon, eng::Ref<eng::Text> label, int amount, int times, float spacing) {
  while (times > 0) {
    // Checked on each round, because the icon may be destroyed during a wait.
    if (icon) eng::DOPunchScale(icon.Get(), {0.2f, 0.2f, 0.2f}, 0.1f, 10, 1)->SetEase(eng::Ease::Linear);
    --times;
    co_await WaitForSecondsCache::GetWaitForSeconds(spacing);
  }
  if (!label) co_return;
  std::string error;
  // A copy moves, not the label itself, so overlapping pops each get their own text and the
  // original keeps its place.
  eng::SceneObject* clone = eng::AssetLoader::Clone(label->Owner(), label->Owner()->Parent(), &error);
  if (!clone) co_return;
  clone->SetActive(true);
  if (auto* text = clone->GetComponent<eng::Text>()) {
    text->SetText("+" + std::to_string(amount));
    eng::DOFade(text, 0, 0.25f)->SetEase(eng::Ease::Linear);
  }
  eng::Ref<eng::SceneObject> cref(clone);
  // The move lasts as long as the fade, so the copy is already invisible when it is destroyed. The
  // Ref covers the case that it went earlier with its parent.
  eng::DOLocalMoveY(clone, 80, 0.25f)->SetEase(eng::Ease::Linear)->OnComplete([cref] {
    if (cref) eng::SceneObject::Destroy(cref.Get());
  });
}
}  // namespace

void MainPanel::UIShowEffects(E_CurrencyType currencyType, int currencyNum, int times, float spacingTime) {
  // The currency's enum value is the index into both lists, so their order in the template must
  // follow the enum. Past the end an empty Ref is used: without an icon only the label pops, and
  // without a label only the icon is punched.
  const auto i = static_cast<size_t>(currencyType);
  eng::Ref<eng::SceneObject> icon = i < mCtrl->effObj.size() ? mCtrl->effObj[i] : eng::Ref<eng::SceneObject>();
  eng::Ref<eng::Text> label = i < mCtrl->addEff_txt.size() ? mCtrl->addEff_txt[i] : eng::Ref<eng::Text>();
  // The task gets its own copies of the Refs and no pointer to the panel, so it can run on after
  // the panel has closed.
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Normal, PopTask(icon, label, currencyNum, times, spacingTime));
}
