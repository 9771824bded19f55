/*
 * Draws one cooker slot from the server's record and runs its count-down locally. UpdateInfo shows
 * or hides the slot's objects by the state KitchenRules derives, and for a cooking dish it starts
 * TimingCoro, which lowers lastTime once a second. At zero the task asks for the list again rather
 * than marking the slot done itself.
 */
#include "game/panels/production/Cooker.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/core/StringUtil.h"
#include "game/core/WaitForSecondsCache.h"
#include "game/core/resource/ResourceManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/panels/production/KitchenRules.h"

namespace {
void AskCookerList() {
  ProduceListRequest req;
  req.type = 2;
  net::Post<CookerListResponse>(NetConst::LAND_LISTS, req);
}
}  // namespace

void Cooker::UpdateInfo(const CFoodConfig& foodConfig, const CookerData& data) {
  cookerId = data.shouhuo_id;
  const KitchenRules::CookerState state = KitchenRules::StateOf(data);
  using S = KitchenRules::CookerState;
  eng::Show(unlock_obj, state == S::Locked);
  eng::Show(unused_Obj, state == S::Idle);
  eng::Show(food_img, state == S::Done || state == S::Cooking);
  eng::Show(completed_obj, state == S::Done);
  eng::Show(cookProgress_sldr, state == S::Cooking);
  eng::Show(fire_obj, state == S::Cooking);
  const FoodInfo* food = data.crop_id ? foodConfig[data.crop_id] : nullptr;
  if (food && food_img) ResourceManager::Instance()->GetImageAndSet(food->food_icon, food_img.Get(), nullptr);
  if (state != S::Cooking) return;
  lastTime = data.end_time;
  totalTime = food ? food->food_time : 0;
  // A refresh in mid-cooking restarts from the server's figure. Without this stop two tasks would
  // lower lastTime together and the clock would run at double speed.
  timingCoro.Stop();
  timingCoro = StartTask(TimingCoro());
}

void Cooker::AddCookerClickEvent(std::function<void(int)> onClick) {
  if (!cooker_btn) return;
  cooker_btn->onClick.AddListener([this, onClick = std::move(onClick)] { onClick(cookerId); });
}

void Cooker::UpdateProgress() {
  eng::SetText(lastTime_txt, StringUtil::FormatTime(static_cast<float>(lastTime)));
  if (cookProgress_sldr) cookProgress_sldr->SetValue(KitchenRules::Progress(lastTime, totalTime), false);
}

eng::Task Cooker::TimingCoro() {
  UpdateProgress();
  // Starting from 3 the slot draws 3, 2, 1 and 0, and then sends the request.
  while (lastTime > 0) {
    co_await WaitForSecondsCache::GetWaitForSeconds(1.0f);
    --lastTime;
    UpdateProgress();
  }
  // Done here; the server's list confirms it and redraws every cooker through the bus.
  AskCookerList();
}
