/*
 * Shows the crop table as a scrolling list and lets the player plant a crop on the plot named by
 * landId or go on to buy a locked one. Opening draws the cells from the crop table and asks the
 * server for the lock states; HttpCallBack stores those and shows the list again, so
 * NormalCallBack can put them on the cells. List positions count from 1, and kFirstCropId plus the
 * position is the crop id used by the cell, PlantCrop and OpenUnlock. Planting closes the panel at
 * once, so the server's answer is handled from copied values alone.
 */
#include "game/panels/production/PlantPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameHooks.h"
#include "game/core/StringUtil.h"
#include "game/core/resource/ResourceManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/PlantListUnlockPanel.h"
#include "game/panels/production/ProductionGuide.h"
#include "game/panels/production/ProductionTexts.h"
#include "game/panels/production/SubPlantObj.h"
#include "game/sdk/AdTypes.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
// Added to a list position to get a crop id. Positions start at 1, so the first cell is crop 20001
// and 20000 itself is not used by the list.
constexpr int kFirstCropId = 20000;
}  // namespace

// Zero until the crop table has been delivered, which makes ShowList draw an empty list instead of
// failing.
int PlantPanel::CropCount() const { return cropConfig ? static_cast<int>(cropConfig->Rows().size()) : 0; }

void PlantPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<PlantPanelCtrl>(ctrl);
  if (auto* p = ParamAs<PlantPanelParameter>(param)) plantIndex = p->landId;
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  // Requested before the first ShowList, because CropCount and NormalCallBack both read the copy
  // stored here.
  DataManager::Instance()->GetGameConfig<CCropConfig>(Guard([this](const CCropConfig& table) { cropConfig = table; }));
  // The same handler also serves crop lists that arrive without this panel asking. OnExit must
  // unregister exactly this object and method pair.
  EventManager::RegSprotoEvent<LandCropListResponse>(this, &PlantPanel::HttpCallBack);
  mCtrl->plant_sv->Init([this](eng::SceneObject* cell, int index) { NormalCallBack(cell, index); });
  mCtrl->plant_sv->ShowList(CropCount());
  // The first cell's plant button is a tutorial step; the cells exist from here on.
  if (eng::SceneObject* content = mCtrl->Content.Get(); content && content->ChildCount() > 0) {
    // The highlight goes on the cell's first child when there is one, otherwise on the cell
    // itself. A cell without SubPlantObj still gets a highlight, but no button to advance the
    // step.
    eng::SceneObject* first = content->GetChild(0);
    auto* cell = first->GetComponent<SubPlantObj>();
    ProductionGuide::RegTarget(30002, first->ChildCount() > 0 ? first->GetChild(0) : first,
                               cell ? cell->plant_btn.Get() : nullptr);
  }
  SendHttpRequest("");
  Global::LoadInterstitialAd(1);
}

void PlantPanel::SendHttpRequest(const std::string& error) {
  if (!error.empty()) eng::Log::Warning("crop list: " + error + ", asking again");
  net::Get<LandCropListResponse>(NetConst::LAND_CROP_LISTS, Guard([this](const LandCropListResponse& r) {
                                   // A list that arrives ends the current run of failures, so a
                                   // later failure starts its retries afresh.
                                   listRetry.Reset();
                                   HttpCallBack(r);
                                 }),
                                 Guard([this](const std::string& e) { OnListFailed(e); }));
}

// Asked again, paced, while the panel is open (a closed panel needs no list); once that is spent the
// player is told, and the next opening asks afresh. The cells work meanwhile, without lock marks.
void PlantPanel::OnListFailed(const std::string& error) {
  if (listRetry.Next(Guard([this, error] { SendHttpRequest(error); }))) return;
  eng::Log::Warning("crop list: " + error + ", giving up for this opening");
  Global::ShowCommonTips("网络异常,请重试");
}

// May run more than once per opening, from the request's own callback and from the registered
// event. Counting therefore restarts at zero: three rows with crop_unlock 1, 1 and 0 give
// unlockNum 2 however often they are delivered.
void PlantPanel::HttpCallBack(const LandCropListResponse& response) {
  unlockNum = 0;
  for (const auto& row : response.list) {
    cropLockList[row.crop_id] = row.crop_unlock == 0;
    if (row.crop_unlock == 1) ++unlockNum;
  }
  if (!mCtrl) return;
  // Shown again so that the cells already on screen pick up the lock states just stored.
  mCtrl->plant_sv->ShowList(CropCount());
  if (eng::SceneObject* mask = mCtrl->clickmask.Get()) eng::SceneObject::Destroy(mask);
}

void PlantPanel::NormalCallBack(eng::SceneObject* cell, int index) {
  auto* sub = cell ? cell->GetComponent<SubPlantObj>() : nullptr;
  if (!sub) return;
  const int id = kFirstCropId + index;
  // A crop the server has not listed keeps its overlay as it is, since a missing entry means
  // unknown and not unlocked.
  if (auto it = cropLockList.find(id); it != cropLockList.end() && sub->lock_obj) sub->lock_obj->SetActive(it->second);
  const CropInfo* crop = cropConfig ? (*cropConfig)[id] : nullptr;
  if (!crop) return;
  if (sub->plant_txt) sub->plant_txt->SetText(crop->crop_name);
  if (sub->plant_img) ResourceManager::Instance()->GetImageAndSet(crop->crop_icon, sub->plant_img.Get(), nullptr);
  if (sub->coin_txt) sub->coin_txt->SetText(ProductionTexts::HarvestValue(crop->crop_value1));
  // Only this list's own listener is replaced: the tutorial listens on the first plant button too.
  auto setOwn = [this](eng::Button* b, std::function<void()> f) {
    auto it = ownListeners.find(b);
    // A cell can be bound again with another index. Without removing the earlier listener, one tap
    // would act for both the old and the new position.
    if (it != ownListeners.end()) b->onClick.RemoveListener(it->second);
    ownListeners[b] = b->onClick.AddListener(std::move(f));
  };
  if (sub->plant_btn) setOwn(sub->plant_btn.Get(), [this, index] { PlantCrop(index); });
  if (sub->lock_btn) setOwn(sub->lock_btn.Get(), [this, index] { OpenUnlock(index); });
}

void PlantPanel::PlantCrop(int p) {
  const int id = kFirstCropId + p;
  const CropInfo* crop = cropConfig ? (*cropConfig)[id] : nullptr;
  const std::string name = crop ? crop->crop_name : "";
  CropPlantRequest req;
  req.crop_id = id;
  req.land_id = plantIndex;
  // A local copy, because the answer's lambda must not capture the panel to read plantIndex.
  const int land = plantIndex;
  // The panel is gone when the answer arrives: everything the answer needs is copied.
  net::Post<LandListResponse>(NetConst::CROP_LAND_PLANT, req, [id, land](const LandListResponse& r) {
    Global::ShowInterstitialAdv(1);
    // Asked from inside the answer, so the request goes out after the server has handled the
    // planting.
    net::Get<GuideTaskResponse>(NetConst::GUIDE_TASK);
    CPlantUiCropClick click;
    click.crop_id = id;
    click.plant_land_id = land;
    click.plant_state = true;
    click.crop_time_start = StringUtil::GetDateTime();
    for (const auto& row : r.list)
      if (row.crop_id == id) {
        click.crop_time_end = std::to_string(row.end_time) + StringUtil::GetDateTime();
        break;
      }
    TaAPIHelper::Track("plant_ui_crop_click", click);
  });
  UIManager::Instance()->CloseUI(kPanelName);
  Global::ShowCommonTips("种植了" + name);
}

void PlantPanel::OpenUnlock(int p) {
  const int id = kFirstCropId + p;
  const CropInfo* crop = cropConfig ? (*cropConfig)[id] : nullptr;
  if (!crop) return;
  auto param = std::make_shared<PlantListUnlockParameter>();
  param->icon = crop->crop_icon;
  param->id = crop->crop_id;
  param->name = crop->crop_name;
  // Price and count both come from unlockNum as the last crop list left it: with 5 crops unlocked
  // the next one costs 10000, with 6 it costs 20000.
  param->coin = ProductionTexts::CropUnlockPrice(unlockNum);
  param->times = unlockNum;
  UIManager::Instance()->OpenUI<PlantListUnlockPanel>(param);
}

void PlantPanel::OnTweenComplete() {
  BaseUI::OnTweenComplete();
  // No interstitial while the tutorial is running, as it would cover the step the player is being
  // led through.
  if (!GameHooks::Guiding()) Global::LoadAndShowAdv(3, nullptr, true, EAdType::Interstitial);
}

void PlantPanel::OnExit() {
  cropLockList.clear();
  EventManager::UnRegSprotoEvent<LandCropListResponse>(this, &PlantPanel::HttpCallBack);
}
