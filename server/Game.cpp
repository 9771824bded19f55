/*
 * Carries out the production actions of the game: planting, harvesting, cooking, orders, selling
 * and upgrades. A handler reads its parameters from the request body, checks them against the
 * configuration tables and the player, changes the player in the context and returns the JSON
 * answer. Refusals are thrown before the handler's first change to the player. Nothing here writes
 * to the store, so saving the player is the caller's job. The time and the day come from the
 * context, which gives one request a single "now" throughout.
 */
#include "server/Game.h"

#include <algorithm>
#include <climits>

#include "server/Answer.h"

namespace hsrv {
namespace {
// Returns a reference into the player, so edits through it change the state directly. Types other
// than 1 and 2 throw, which lets callers treat "not 1" as 2 afterwards.
std::vector<Slot>& SlotsOf(Ctx& c, int type) {
  if (type == 1) return c.p.plots;
  if (type == 2) return c.p.cookers;
  throw BadRequest("type must be 1 (plots) or 2 (cookers)");
}

// A player without an entry for facility 1 counts as kitchen level 1.
int KitchenLevel(const Player& p) {
  auto it = p.facilities.find(1);
  return it == p.facilities.end() ? 1 : it->second;
}

// Uses find rather than [], so asking about an item does not create an empty entry.
int64_t Held(const Player& p, int id) {
  auto it = p.items.find(id);
  return it == p.items.end() ? 0 : it->second;
}

// Callers compare with Held first: taking more than is there does not fail, it just erases the
// entry.
void Take(Player& p, int id, int64_t n) {
  if ((p.items[id] -= n) <= 0) p.items.erase(id);
}

json SlotAnswer(Ctx& c, const std::vector<Slot>& slots, int golden) {
  return Ok({{"list", game::SlotList(slots, c.now)}, {"golden", golden}});
}

// Surprise draws are offered once the tutorial is over. At most one surprise of a kind waits: a new
// draw while one waits (its chest was closed unopened) replaces it rather than adding a second, so a
// dismissed chest does not end the player's surprises.
bool DrawSurprise(Ctx& c, int kind, int64_t& pending, int64_t& luck) {
  if (c.p.guideStartId != -1) return false;
  // The roll includes both 1 and 100, so percent 30 wins on 1 to 30, exactly 30 times in 100; 0
  // never wins and 100 always does.
  if (game::Between(c, 1, 100) > c.data.surprises.at(kind).percent) return false;
  pending = 1;
  // Counts won draws, including one that replaces a surprise still waiting.
  ++luck;
  return true;
}
}  // namespace

namespace game {
// Both ends are included. Equal or reversed bounds return lo without touching the generator,
// because the distribution requires lo <= hi.
int Between(Ctx& c, int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(c.rng);
}

// The grant's number is the key of its table row. The amount is added to the balance here and
// returned only so that the handler can report it; adding it again would pay twice.
int GrantYuanbao(Ctx& c, Grant g) {
  const RangeRow& r = c.data.yuanbao.at(int(g));
  int n = Between(c, r.min, r.max);
  c.p.golden += n;
  return n;
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
int32_t I32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

json SlotList(const std::vector<Slot>& slots, int64_t now) {
  json list = json::array();
  for (const Slot& s : slots) {
    // Whole seconds left, rounded up, so a client count-down that reaches 0 finds the slot ready.
    int64_t left = s.item && s.endMs > now ? (s.endMs - now + 999) / 1000 : 0;
    // end_time is a duration, not a moment: 1 ms left gives 1 and 2500 ms gives 3. For a cooker,
    // crop_id carries the dish id; 0 means an empty slot.
    list.push_back(
        {{"shouhuo_id", s.id}, {"crop_id", s.item}, {"end_time", I32(left)}, {"crop_unlock", s.unlocked ? 1 : 0}});
  }
  return list;
}

// An id without an item row is still listed, with sell price 0 and no icon.
json StoreItems(const Ctx& c) {
  json list = json::array();
  for (auto& [id, n] : c.p.items) {
    if (n <= 0) continue;
    auto it = c.data.items.find(id);
    list.push_back({{"item_id", id},
                    {"iten_count", I32(n)},
                    {"item_sell", it == c.data.items.end() ? 0 : it->second.sell},
                    {"item_icon", it == c.data.items.end() ? "" : it->second.icon}});
  }
  return list;
}

// Advances one daily task; an id without a task row changes nothing.
void CountTask(Ctx& c, int taskId, int n) {
  for (const TaskRow& row : c.data.tasks) {
    if (row.id != taskId || taskId == 1) continue;  // the video task counts claims, not actions
    TaskProgress& t = c.p.tasks[taskId];
    // Once the state has left 0 the count is frozen. Below, a target of 10 with num 9 and n 3
    // stores 10 and sets state 1.
    if (t.state != 0) return;
    t.num = std::min(row.target, t.num + n);
    if (t.num >= row.target) t.state = 1;
  }
}

void CountGuide(Ctx& c, int type, int n) {
  int64_t id = c.p.guideTaskId;
  // Ids start at 1 and serve as positions in the table, so an id outside it means there is no task
  // to count for.
  if (id < 1 || id > int64_t(c.data.guideTasks.size())) return;
  if (c.data.guideTasks[size_t(id - 1)].type == type) c.p.guideTaskNum += n;
}

// Call this after raising the used counter, because the goal is compared with a sum that must
// include the current speed-up. With a goal of 3, two on plots and one on cookers earn the day; a
// fourth adds nothing, since clockInLast is then today.
void CountSpeedUp(Ctx& c) {
  CountTask(c, 8);
  int goal = c.data.Rule("/clock_in_speed_ups");
  if (c.p.landSpeedUsed + c.p.kitchenSpeedUsed >= goal &&
      c.p.clockInLast < c.today) {  // once per calendar day, also when the clock went back
    ++c.p.clockInDay;
    c.p.clockInLast = c.today;
  }
}

json ProduceList(Ctx& c) { return SlotAnswer(c, SlotsOf(c, c.body.Int("type")), 0); }

json UnlockSlot(Ctx& c) {
  int type = c.body.Int("type");
  auto& slots = SlotsOf(c, type);
  // The client does not choose: the first locked slot in stored order is opened.
  auto it = std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.unlocked; });
  if (it == slots.end()) Refuse(kState, type == 1 ? "土地已全部解锁" : "灶台已全部解锁");
  it->unlocked = true;
  return SlotAnswer(c, slots, GrantYuanbao(c, type == 1 ? Grant::UnlockPlot : Grant::UnlockCooker));
}

// One use finishes every slot of the type that is still running, not just one.
json SpeedUp(Ctx& c) {
  int type = c.body.Int("type");
  auto& slots = SlotsOf(c, type);
  int64_t& used = type == 1 ? c.p.landSpeedUsed : c.p.kitchenSpeedUsed;
  if (used >= (type == 1 ? c.data.landSpeedUps : c.data.kitchenSpeedUps)) Refuse(kLimit, "今日加速已达上限");
  bool any = false;
  for (Slot& s : slots)
    if (s.item && s.endMs > c.now) s.endMs = c.now, any = true;
  // Checked before the counter goes up, so a request that finds nothing running costs no use.
  if (!any) Refuse(kState, type == 1 ? "没有正在生长的作物" : "没有正在制作的菜品");
  ++used;
  CountSpeedUp(c);
  return SlotAnswer(c, slots, GrantYuanbao(c, type == 1 ? Grant::CropSpeedUp : Grant::KitchenSpeedUp));
}

json Gain(Ctx& c) {
  int type = c.body.Int("shouhuo_type");
  int id = c.body.Int("shouhuo_id");
  auto& slots = SlotsOf(c, type);
  auto it = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.id == id; });
  if (it == slots.end()) Refuse(kUnknown, "没有这个位置");
  if (!it->item) Refuse(kState, type == 1 ? "这块地还没有种植" : "灶台上没有菜品");
  // A slot whose end equals now is ready, matching the 0 seconds that SlotList reports for it.
  if (it->endMs > c.now) Refuse(kState, type == 1 ? "作物还没有成熟" : "菜品还没有做好");
  // Copied before the slot is cleared, because the yield and the coins below depend on it.
  int item = it->item;
  it->item = 0;
  it->endMs = 0;
  int coins = 0, reward = 0;
  bool surprise = false;
  if (type == 1) {
    const CropRow* crop = c.data.Crop(item);
    c.p.items[item] += c.data.Rule("/harvest/pieces");
    // Whole-number percentage, rounded down: value 15 at 50 percent pays 7. Without a crop row the
    // coins are 0, but the pieces are still added.
    coins = (crop ? crop->value : 0) * c.data.Rule("/harvest/coin_percent") / 100;
    reward = Between(c, c.data.Rule("/harvest/red_packet_min"), c.data.Rule("/harvest/red_packet_max"));
    surprise = DrawSurprise(c, 1, c.p.surpriseCrop, c.p.cropLuckTimes);
    CountTask(c, 2);
  } else {
    const FoodRow* food = c.data.Food(item);
    c.p.items[item] += c.data.Rule("/cook/portions");
    coins = (food ? food->value : 0) * c.data.Rule("/cook/coin_percent") / 100;
    reward = Between(c, c.data.Rule("/cook/red_packet_min"), c.data.Rule("/cook/red_packet_max"));
    surprise = DrawSurprise(c, 2, c.p.surpriseFood, c.p.foodLuckTimes);
    CountTask(c, 7);
  }
  c.p.copperCoin += coins;
  c.p.reward += reward;
  return Ok({{"reward", reward}, {"copper_coin", coins}, {"if_jing_xi", surprise}, {"list", SlotList(slots, c.now)}});
}

json Plant(Ctx& c) {
  int cropId = c.body.Int("crop_id");
  int landId = c.body.Int("land_id");
  const CropRow* crop = c.data.Crop(cropId);
  if (!crop) Refuse(kUnknown, "没有这种作物");
  if (!c.p.crops.count(cropId)) Refuse(kState, "这种作物还没有解锁");
  auto it = std::find_if(c.p.plots.begin(), c.p.plots.end(), [&](const Slot& s) { return s.id == landId; });
  if (it == c.p.plots.end()) Refuse(kUnknown, "没有这块土地");
  if (!it->unlocked) Refuse(kState, "这块土地还没有解锁");
  if (it->item) Refuse(kState, "这块土地上已经种了作物");
  it->item = cropId;
  // The growing time is fixed now from the current order level; a level gained later does not
  // shorten crops already in the ground.
  it->endMs = c.now + c.data.GrowMs(*crop, c.p.orderLevel);
  CountTask(c, 3);
  CountGuide(c, 1);
  return SlotAnswer(c, c.p.plots, 0);
}

namespace {
// One price for all locked crops, rising with the number owned. With a step of 100 and an offset
// of 150, one owned crop gives max(0, -50) = 0, two give 50 and three give 150.
int64_t CropPrice(const Ctx& c) {
  int64_t unlocked = int64_t(c.p.crops.size());
  return std::max<int64_t>(0, unlocked * c.data.Rule("/crop_unlock/step") - c.data.Rule("/crop_unlock/offset"));
}

// Prices are worked out when the answer is built, so after an unlock the list already shows the
// next price.
json CropAnswer(Ctx& c, int golden) {
  json list = json::array();
  int64_t price = CropPrice(c);
  for (const CropRow& crop : c.data.crops) {
    bool open = c.p.crops.count(crop.id) > 0;
    list.push_back({{"crop_id", crop.id},
                    {"crop_cost", open ? 0 : I32(price)},
                    {"crop_time", I32(c.data.GrowMs(crop, c.p.orderLevel))},
                    {"crop_unlock", open ? 1 : 0}});
  }
  return Ok({{"list", list}, {"golden", golden}});
}
}  // namespace

json CropList(Ctx& c) { return CropAnswer(c, 0); }

json UnlockCrop(Ctx& c) {
  int cropId = c.body.Int("crop_id");
  bool free = c.body.Bool("is_free");
  if (!c.data.Crop(cropId)) Refuse(kUnknown, "没有这种作物");
  if (c.p.crops.count(cropId)) Refuse(kState, "这种作物已经解锁了");
  int golden = 0;
  // The free way spends one of the day's free unlocks and grants yuanbao; the other way spends
  // coins and grants none.
  if (free) {
    if (c.p.freeCropUnlocks >= c.data.Rule("/video_limits/free_crop_unlocks")) Refuse(kLimit, "今日免费解锁次数已用完");
    ++c.p.freeCropUnlocks;
    golden = GrantYuanbao(c, Grant::FreeCropUnlock);
  } else {
    // Must be read before the insert below, since owning one more crop raises the price.
    int64_t price = CropPrice(c);
    if (c.p.copperCoin < price) Refuse(kNotEnough, "铜钱不足");
    c.p.copperCoin -= price;
  }
  c.p.crops.insert(cropId);
  return CropAnswer(c, golden);
}

json OrderList(Ctx& c) {
  const OrderRow& order = c.data.Order(c.p.orderLevel);
  json list = json::array();
  for (auto& [id, need] : order.target) {
    int64_t held = Held(c.p, id);
    // The shown count stops at the need: holding 12 of 10 shows 10.
    list.push_back({{"crop_id", id}, {"crop_count", I32(std::min(held, need))}, {"status", held >= need}});
  }
  return Ok({{"order_level", I32(c.p.orderLevel)}, {"reward", order.reward}, {"list", list}});
}

json CompleteOrder(Ctx& c) {
  int id = c.body.Int("order_id");
  // The client names the order it saw. Below the top level, a repeated request no longer matches
  // once the first has moved the level on, so it is not paid twice.
  if (id != c.p.orderLevel) Refuse(kState, "订单已更新，请刷新");
  const OrderRow& order = c.data.Order(c.p.orderLevel);
  // Summed per item, because a target may name one item twice: 5 and 3 of it must be checked as 8,
  // where two separate checks would pass with only 5 held.
  std::map<int, int64_t> need;
  for (auto& [item, n] : order.target) need[item] += n;
  for (auto& [item, n] : need)
    if (Held(c.p, item) < n) Refuse(kNotEnough, "订单所需物品不足");
  for (auto& [item, n] : need) Take(c.p, item, n);
  c.p.reward += order.reward;
  // The top level repeats once reached, so every level the client looks up has a row.
  c.p.orderLevel = std::min<int64_t>(c.p.orderLevel + 1, int64_t(c.data.orders.size()));
  CountTask(c, 4);
  CountGuide(c, 3);
  // order still refers to the completed order's row, although orderLevel has moved on.
  return Ok({{"reward", order.reward}});
}

json FoodList(Ctx& c) {
  json list = json::array();
  int level = KitchenLevel(c.p);
  for (const FoodRow& f : c.data.foods) {
    json req = json::array();
    for (auto& [id, n] : f.require) req.push_back({{"require_id", id}, {"require_count", I32(n)}});
    // spend_time is in milliseconds, unlike the seconds in a slot's end_time.
    list.push_back({{"food_id", f.id},
                    {"food_require", req},
                    {"spend_time", I32(f.timeMs)},
                    {"is_unlock", level >= f.kitchenLevel}});
  }
  return Ok({{"list", list}, {"she_shi_level", level}});
}

json Cook(Ctx& c) {
  int foodId = c.body.Int("food_id");
  bool ad = c.body.Bool("is_ad_reward");
  const FoodRow* food = c.data.Food(foodId);
  if (!food) Refuse(kUnknown, "没有这道菜");
  if (KitchenLevel(c.p) < food->kitchenLevel) Refuse(kState, "厨房等级不够，先去升级厨房吧");
  // A finished dish keeps its cooker occupied until Gain clears the item, so only collected
  // cookers are found here.
  auto it = std::find_if(c.p.cookers.begin(), c.p.cookers.end(), [](const Slot& s) { return s.unlocked && !s.item; });
  if (it == c.p.cookers.end()) Refuse(kState, "灶台已满~");
  int golden = 0;
  if (ad) {
    // The advert supplies the ingredients.
    if (c.p.adCooks >= c.data.Rule("/video_limits/ad_cooks")) Refuse(kLimit, "今日补充食材次数已用完");
    ++c.p.adCooks;
    golden = GrantYuanbao(c, Grant::Supplement);
  } else {
    for (auto& [id, n] : food->require)
      if (Held(c.p, id) < n) Refuse(kNotEnough, "材料不足");
    for (auto& [id, n] : food->require) Take(c.p, id, n);
  }
  it->item = foodId;
  it->endMs = c.now + food->timeMs;
  CountTask(c, 5);
  CountGuide(c, 4);
  return SlotAnswer(c, c.p.cookers, golden);
}

json StoreList(Ctx& c) { return Ok({{"list", StoreItems(c)}}); }

json Sell(Ctx& c) {
  int id = c.body.Int("crop_id");
  int count = c.body.Int("count");
  int type = c.body.Int("type");
  auto item = c.data.items.find(id);
  if (item == c.data.items.end()) Refuse(kUnknown, "没有这种物品");
  // Stops zero and negative counts; Take would turn a negative count into added items.
  if (count < 1) Refuse(kState, "出售数量不对");
  if (Held(c.p, id) < count) Refuse(kNotEnough, "仓库里没有这么多");
  // Only type 1 sells double; other values sell at the normal price.
  bool twice = type == 1;
  // A double sale grants yuanbao, which can be withdrawn: capped per day like every advert reward.
  if (twice && c.p.doubleSales >= c.data.Rule("/video_limits/double_sales")) Refuse(kLimit, "今日双倍售卖次数已用完");
  if (twice) ++c.p.doubleSales;
  Take(c.p, id, count);
  // Widened before multiplying so that the product does not overflow int: price 50, count 3,
  // doubled, gives 300. I32 below caps only what is reported, not the stored balance.
  int64_t coins = int64_t(item->second.sell) * count * (twice ? 2 : 1);
  c.p.copperCoin += coins;
  int golden = twice ? GrantYuanbao(c, Grant::DoubleSale) : 0;
  CountTask(c, 6);
  return Ok({{"copper_coin", I32(coins)},
             {"total_copper_coin", I32(c.p.copperCoin)},
             {"list", StoreItems(c)},
             {"golden", golden}});
}

namespace {
json CourtyardAnswer(const Ctx& c, int golden) {
  json list = json::array();
  // The row id joins facility and level: facility 2 at level 7 is 207.
  for (auto& [f, lv] : c.p.facilities) list.push_back({{"sheshi_id", f * 100 + lv}, {"sheshi_level", lv}});
  return Ok({{"list", list}, {"golden", golden}});
}
}  // namespace

json Courtyard(Ctx& c) { return CourtyardAnswer(c, 0); }

json Upgrade(Ctx& c) {
  int id = c.body.Int("she_shi_id");
  bool free = c.body.Bool("is_free");
  auto f = c.p.facilities.find(id / 100);
  if (f == c.p.facilities.end()) Refuse(kUnknown, "没有这个设施");
  // The id must name the current level: 207 is accepted only while facility 2 is at level 7, so a
  // repeated or outdated request does not buy another level.
  if (f->first * 100 + f->second != id) Refuse(kState, "设施等级已变化，请刷新");
  if (f->second >= 10) Refuse(kState, "已满级");
  // The price stands in the row of the level being reached, so going from 207 pays the upcost of
  // 208. The level 10 check above has to come first, as the loader guarantees rows only up to
  // level 10.
  const FacilityRow& next = c.data.facilityRows.at(id + 1);
  int golden = 0;
  if (free) {
    if (c.p.freeUpgrades >= c.data.Rule("/video_limits/free_upgrades")) Refuse(kLimit, "今日免费升级次数已用完");
    ++c.p.freeUpgrades;
    golden = GrantYuanbao(c, Grant::FreeUpgrade);
  } else {
    if (c.p.copperCoin < next.upcost) Refuse(kNotEnough, "铜钱不足");
    c.p.copperCoin -= next.upcost;
  }
  ++f->second;
  CountGuide(c, 2);
  return CourtyardAnswer(c, golden);
}
}  // namespace game
}  // namespace hsrv
