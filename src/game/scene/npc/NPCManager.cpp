/*
 * Sends customers into the scene while they are wanted. StartGenerateNPC asks for the courtyard
 * data and the facility table if they are missing, and StartGenerateNPCTrue begins only once both
 * are there and no stop has come in between. Two endless tasks then run side by side, one for
 * buyers at a pace set by the courtyard's facilities and one for passers-by at random intervals,
 * and both create figures through GenerateNpc. StopGenerateNPC ends the tasks, not the walks
 * already under way.
 */
#include "game/scene/npc/NPCManager.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/config/loader/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/WaitForSecondsCache.h"
#include "game/core/resource/PoolManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/scene/npc/NPCController.h"

namespace {
// A facility value column ("15000") as seconds; false when it is not a number.
bool Seconds(const std::string& text, float& out) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // The whole text must be a number: "15000" gives 15 seconds, while an empty text or one with
  // trailing characters fails and leaves out unchanged.
  if (ec != std::errc() || p != end) return false;
  out = static_cast<float>(v / 1000.0);
  return true;
}
}  // namespace

void NPCManager::Init() {
  EventManager::RegSprotoEvent<CourtyardDataResponse>(this, &NPCManager::CourtYardDataResponseCB);
}

void NPCManager::UnInit() {
  // Mirrors the registration in Init, so the event manager does not keep a handler to a manager
  // that has shut down.
  EventManager::UnRegSprotoEvent<CourtyardDataResponse>(this, &NPCManager::CourtYardDataResponseCB);
}

void NPCManager::StartGenerateNPC() {
  // Remembered because the data may arrive much later; a stop before then clears it and the late
  // start does nothing.
  wanted = true;
  if (sheshiConfig && courtyardDataResponse) {
    StartGenerateNPCTrue();
    return;
  }
  // No callback is passed here: the response comes in through the handler registered in Init.
  if (!courtyardDataResponse) net::Get<CourtyardDataResponse>(NetConst::COURTYARDS_LIST);
  if (!sheshiConfig)
    DataManager::Instance()->GetGameConfig<CSheshiConfig>([this](const CSheshiConfig& t) { SheshiConfigCallBack(t); });
}

void NPCManager::SheshiConfigCallBack(const CSheshiConfig& config) {
  sheshiConfig = config;
  StartGenerateNPCTrue();
}

void NPCManager::StartGenerateNPCTrue() {
  // Reached from several places in whatever order the data arrives, so it checks all its
  // conditions itself.
  if (!courtyardDataResponse || !sheshiConfig || !wanted) return;
  if (IsGenerating()) return;  // world load and daybreak may both ask
  eng::Log::Message("开始生成NPC");
  c1 = StartTask(GenerateBuyNPCTask());
  c2 = StartTask(GenerateNPCTask());
}

void NPCManager::CourtYardDataResponseCB(const CourtyardDataResponse& response) {
  if (sheshiConfig) {
    for (const auto& row : response.list) {
      const SheshiInfo* info = (*sheshiConfig)[row.sheshi_id];
      float seconds = 0;
      // A row without a table entry or with an unreadable value is skipped, leaving the earlier
      // time in force.
      if (!info || !Seconds(info->sheshi_value_min, seconds)) continue;
      if (row.sheshi_id >= 200 && row.sheshi_id <= 299) buyTime = seconds;
      if (row.sheshi_id >= 500 && row.sheshi_id <= 599) indexTime = seconds;
    }
  }
  // Read before the response is stored, which would make it false. Later responses only refresh
  // the data and do not start the tasks.
  const bool first = !courtyardDataResponse;
  courtyardDataResponse = response;
  if (first) StartGenerateNPCTrue();
}

void NPCManager::StopGenerateNPC() {
  wanted = false;
  eng::Log::Message("NPC停止刷新");
  c1.Stop();
  c2.Stop();
}

bool NPCManager::Coin() { return std::uniform_int_distribution<int>(0, 1)(rng) == 1; }

// Both ends are included.
int NPCManager::Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

eng::Task NPCManager::GenerateBuyNPCTask() {
  while (true) {
    // Worked out anew each round, so changed times count from the next one. An indexTime of 15 and
    // a buyTime of 5 give a wait of 20 seconds, which counts the purchase itself into the gap
    // between buyers.
    const float wait = indexTime + buyTime;
    eng::Log::Message("NPC生成等待：" + std::to_string(wait));
    eng::Log::Message("track:NPC生成等待时间埋点");
    CNpcCreate create;
    create.npc_create_time = wait;
    TaAPIHelper::Track("npc_create", create);
    co_await WaitForSecondsCache::GetWaitForSeconds(wait);
    eng::Log::Message("生成购买NPC，预计购买时间：" + std::to_string(buyTime));
    eng::Log::Message("track:NPC购买时间埋点");
    CNpcBuy buy;
    buy.npc_buy_time = buyTime;
    TaAPIHelper::Track("npc_buy", buy);
    GenerateNpc(Coin(), kMoveSpeed, true, buyTime);
  }
}

eng::Task NPCManager::GenerateNPCTask() {
  while (true) {
    // Waits first, so the first passer-by comes 6 to 12 seconds after the start.
    co_await WaitForSecondsCache::GetWaitForSeconds(static_cast<float>(Uniform(6, 12)));
    GenerateNpc(Coin(), kMoveSpeed, false, 0);
  }
}

void NPCManager::GenerateNpc(bool isLeft, float moveSpeed, bool isBuy, float time) {
  const std::string address = "NPC_0" + std::to_string(Uniform(1, 5));
  // The figure may finish loading after this manager is gone, so the callback holds a checked
  // reference and returns the figure to the pool in that case.
  eng::Ref<NPCManager> self(this);
  PoolManager::Instance()->GetObj(address, [self, isLeft, moveSpeed, isBuy, time, address](eng::SceneObject* obj) {
    if (!obj) return;
    if (!self) {
      PoolManager::Instance()->PushObj(obj);
      return;
    }
    auto* npc = obj->GetComponent<NPCController>();
    if (!npc) {
      eng::Log::Error("customer template \"" + address + "\" has no NPCController");
      PoolManager::Instance()->PushObj(obj);
      return;
    }
    const NPCManager& m = *self.Get();
    // A figure walking left starts at the right end and the other way round; buyers use the upper
    // points and passers-by the lower ones.
    const eng::Vec3 at =
        isBuy ? (isLeft ? m.rightPointUp : m.leftPointUp) : (isLeft ? m.rightPointDown : m.leftPointDown);
    // The position must be set before InitNPC, whose task compares it with the stall: a reused
    // figure still standing beyond the stall would stop to buy at once.
    obj->GetTransform().SetPosition(at);
    npc->SetOrder(isBuy ? kBuyerOrder : kPasserOrder);
    npc->InitNPC(isLeft, moveSpeed, isBuy, time);
  });
}
