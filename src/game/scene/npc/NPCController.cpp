/*
 * Drives one customer from leaving the pool to returning to it. InitNPC sets direction and purpose
 * and starts NPCControlTask, which steps through the course by changing state, while Update reads
 * that state each frame to move the figure and choose its animation. Figures are reused, so
 * SetOrder and InitNPC must be called for each new walk, and Leave undoes the sorting offset
 * before the figure goes back.
 */
#include "game/scene/npc/NPCController.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/analytics/GlobalDrop.h"
#include "game/core/WaitForSecondsCache.h"
#include "game/core/launch/GameManager.h"
#include "game/core/resource/PoolManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/ui/Global.h"

void NPCController::InitNPC(bool left, float speed, bool buy, float time) {
  isLeft = left;
  moveSpeed = speed;
  isBuyNpc = buy;
  buyTime = time;
  // Both directions write the full scale, because a reused figure may have walked the other way
  // last time.
  GetTransform().localScale = left ? eng::Vec3{-1, 1, 1} : eng::Vec3{1, 1, 1};
  if (eng::SceneObject* ring = RingHolder())
    ring->GetTransform().localScale = left ? eng::Vec3{1, 1, 1} : eng::Vec3{1, -1, 1};
  moveDir = left ? eng::Vec3{-1, 0, 0} : eng::Vec3{1, 0, 0};
  StartTask(NPCControlTask());
}

void NPCController::SetOrder(int orderNum) {
  upLayerNum = orderNum;
  // The offset is added to each sprite's own order, which keeps the figure's parts in sequence.
  // Only the last offset is remembered, so each call must be undone by Leave before the next, or
  // the offsets pile up.
  for (auto& r : renderers)
    if (r) r->sortingOrder += orderNum;
}

void NPCController::AddNPCEvent(Observer startBuy, Observer buyOver) {
  if (startBuy) startBuyEvent.push_back(std::move(startBuy));
  if (buyOver) buyOverEvent.push_back(std::move(buyOver));
}

void NPCController::RemoveNPCEvent() {
  // Leave does not clear these lists, so dropping the observers is up to the code that added them.
  startBuyEvent.clear();
  buyOverEvent.clear();
}

eng::SceneObject* NPCController::RingHolder() const {
  eng::SpriteRenderer* fill = fillSprite.Get();
  return fill ? fill->Owner()->Parent() : nullptr;
}

void NPCController::SetRingAngle(float degrees) {
  // A quarter turn of 90 gives 0.25, and angles outside 0 to 360 are held at the ends.
  if (eng::SpriteRenderer* fill = fillSprite.Get()) fill->fillAmount = std::clamp(degrees / 360.f, 0.f, 1.f);
}

float NPCController::RingAngle() const { return fillSprite ? fillSprite->fillAmount * 360.f : 0.f; }

void NPCController::Update() {
  if (state == E_NpcState::Walk) {
    auto& t = GetTransform();
    const float step = moveSpeed * static_cast<float>(eng::Time::deltaTime());
    t.localPosition = {t.localPosition.x + moveDir.x * step, t.localPosition.y + moveDir.y * step,
                       t.localPosition.z + moveDir.z * step};
    eng::Show(walkAnimObj, true);
    eng::Show(buyAnimObj, false);
  } else {
    eng::Show(buyAnimObj, true);
    eng::Show(walkAnimObj, false);
  }
}

eng::Task NPCController::NPCControlTask() {
  state = E_NpcState::Walk;
  if (!isBuyNpc) {
    co_await WaitForSecondsCache::GetWaitForSeconds(kPasserWalkSeconds);
    Leave();
    co_return;
  }
  auto reached = [this] {
    const float x = GetTransform().position().x;
    // Compares by side, not for equality, since one frame's step can carry the figure past the
    // stall.
    return isLeft ? x <= kStallX : x >= kStallX;
  };
  while (!reached()) co_await eng::NextFrame{};
  state = E_NpcState::Idle;
  StartBuy();
  float left = buyTime;
  while (left > 0) {
    left -= static_cast<float>(eng::Time::deltaTime());
    // With a buyTime of 4, one second leaves 3 and the ring stands at 90 degrees. The max keeps
    // the last frame, where left falls below 0, at a full 360.
    SetRingAngle(buyTime > 0 ? (1 - std::max(left, 0.f) / buyTime) * 360.f : 360.f);
    co_await eng::NextFrame{};
  }
  state = E_NpcState::Walk;
  EndBuy();
  co_await WaitForSecondsCache::GetWaitForSeconds(kWalkOnSeconds);
  Leave();
}

void NPCController::StartBuy() {
  for (const auto& o : startBuyEvent) o();
  // Emptied before it is shown, as a reused figure still has the full ring of its last purchase.
  SetRingAngle(0);
  if (eng::SceneObject* ring = RingHolder()) ring->SetActive(true);
  eng::Log::Message("NPC开始购买");
}

void NPCController::EndBuy() {
  for (const auto& o : buyOverEvent) o();
  // The figure hides its ring and walks on without waiting for the server; the reward appears when
  // the answer arrives.
  if (eng::SceneObject* ring = RingHolder()) ring->SetActive(false);
  // The figure may be back in the pool when the answer comes: nothing here refers to it.
  net::Get<NPCRewardResponse>(NetConst::NPC_REWARD, [](const NPCRewardResponse& r) {
    eng::Log::Message("NPC购买完毕");
    Global::ShowCommonEffs(r.reward, r.copper_coin, 0);
    Global::CurrencyChangeDrop("booth_reward", r.reward, r.copper_coin, 0);
    GameManager::Instance()->UpdateUserdata(nullptr);
  });
}

void NPCController::Leave() {
  // Adds the negative offset, so a figure raised by 5 drops back by 5 and is pooled with its
  // original orders.
  SetOrder(-upLayerNum);
  state = E_NpcState::Idle;
  PoolManager::Instance()->PushObj(Owner());
}
