/*
 * Reads typed members from request bodies and answers the requests about rewards, from surprises
 * and offline earnings to tasks, wishes, withdrawals and the guide. The handlers share a Ctx
 * holding the player, the tables and the time; they change the player in memory and build the
 * answer, and saving is not done here. They depend on Refuse not returning, since the lines after
 * it use what was just checked. Rollover and NoteActivity keep the daily counters and the time
 * away current.
 */
#include <algorithm>
#include <cmath>

#include "server/Answer.h"
#include "server/Game.h"

namespace hsrv {
// Takes only JSON integers, so 3.0 is refused. The value is read as 64 bits before the cast, so
// 3000000000 is reported as out of range instead of wrapping.
int Body::Int(const char* name) const {
  auto it = j_.find(name);
  if (it == j_.end()) throw BadRequest(std::string("missing member ") + name);
  if (!it->is_number_integer()) throw BadRequest(std::string("member ") + name + " must be a whole number");
  auto v = it->get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) throw BadRequest(std::string("member ") + name + " is out of range");
  return int(v);
}

bool Body::Bool(const char* name) const {
  auto it = j_.find(name);
  if (it == j_.end()) throw BadRequest(std::string("missing member ") + name);
  if (!it->is_boolean()) throw BadRequest(std::string("member ") + name + " must be true or false");
  return it->get<bool>();
}

// A present null reads as an empty text, but a missing member throws; maxLength counts bytes, not
// characters.
std::string Body::Text(const char* name, size_t maxLength) const {
  auto it = j_.find(name);
  if (it == j_.end()) throw BadRequest(std::string("missing member ") + name);
  if (it->is_null()) return {};
  if (!it->is_string()) throw BadRequest(std::string("member ") + name + " must be a text");
  std::string s = it->get<std::string>();
  if (s.size() > maxLength) throw BadRequest(std::string("member ") + name + " is too long");
  return s;
}

// Only absence is forgiven: a member of the wrong type or too long still throws through Text.
std::string Body::OptionalText(const char* name, size_t maxLength) const {
  return j_.contains(name) ? Text(name, maxLength) : std::string();
}

namespace game {
namespace {
// Rows are keyed facility * 100 + level, so facility 3 at level 4 reads row 304. A facility
// without an entry counts as level 1, and at() throws if the table has no such row.
int FacilityValue(const Ctx& c, int facility) {
  auto it = c.p.facilities.find(facility);
  int level = it == c.p.facilities.end() ? 1 : it->second;
  return int(c.data.facilityRows.at(facility * 100 + level).value);
}

// Pays whole minutes only: 150 pending seconds count as 2 minutes, and at a value of 30 give 60
// coins.
int64_t OfflineCoins(const Ctx& c) { return c.p.offlinePendingS / 60 * FacilityValue(c, 3); }

}  // namespace

Player NewPlayer(const GameData& d, int64_t uid, int64_t now, int today) {
  Player p;
  p.uid = uid;
  p.createdMs = now;
  p.lastSeenMs = now;
  p.copperCoin = d.Rule("/start/copper_coin");
  p.reward = d.Rule("/start/reward");
  p.golden = d.Rule("/start/golden");
  p.orderLevel = d.Rule("/start/order_level");
  for (int i = 0; i < d.Rule("/plots"); ++i) p.plots.push_back({101 + i, i < d.Rule("/start/plots_unlocked"), 0, 0});
  for (int i = 0; i < d.Rule("/cookers"); ++i)
    p.cookers.push_back({201 + i, i < d.Rule("/start/cookers_unlocked"), 0, 0});
  for (int i = 0; i < d.Rule("/start/crops_unlocked") && i < int(d.crops.size()); ++i)
    p.crops.insert(d.crops[size_t(i)].id);
  for (int f = 1; f <= 5; ++f) p.facilities[f] = 1;
  // The day is still 0 here, so a real date passes Rollover's check and fills in the first day's
  // tasks.
  Rollover(d, p, today);
  return p;
}

void Rollover(const GameData& d, Player& p, int today) {
  // Only a later day resets: a clock moved back across midnight must not hand out a day again.
  if (today <= p.day) return;
  p.day = today;
  p.landSpeedUsed = p.kitchenSpeedUsed = 0;
  p.wishDraws = p.freeUpgrades = p.adCooks = p.freeCropUnlocks = p.customerPaid = p.doubleSales = 0;
  p.tasks.clear();
  for (const TaskRow& t : d.tasks) p.tasks[t.id] = {0, t.id == 1 ? 1 : 0};  // the video task is open all day
}

// Credits an absence once it lasts the minimum; shorter gaps are dropped, though lastSeenMs still
// moves on. With a cap of 7200, 7000 pending seconds and a gap of 600 give 7200.
void NoteActivity(const GameData& d, Player& p, int64_t now) {
  int64_t gap = (now - p.lastSeenMs) / 1000;
  if (p.lastSeenMs > 0 && gap >= d.Rule("/offline/min_seconds"))
    p.offlinePendingS = std::min<int64_t>(p.offlinePendingS + gap, d.Rule("/offline/max_seconds"));
  // A clock set back must not rewind the mark, or the same time would be counted twice.
  p.lastSeenMs = std::max(p.lastSeenMs, now);
}

json UserData(Ctx& c) {
  const Player& p = c.p;
  return Ok({{"uid", I32(p.uid)},
             {"product_id", I32(p.productId)},
             {"reward", I32(p.reward)},
             {"copper_coin", I32(p.copperCoin)},
             {"golden", I32(p.golden)},
             {"bound", !p.openid.empty()},
             {"land_speed_up", I32(std::max<int64_t>(0, c.data.landSpeedUps - p.landSpeedUsed))},
             {"kitchen_speed_up", I32(std::max<int64_t>(0, c.data.kitchenSpeedUps - p.kitchenSpeedUsed))},
             {"crop_luck_times", I32(p.cropLuckTimes)},
             {"food_luck_times", I32(p.foodLuckTimes)}});
}

json Surprise(Ctx& c) {
  int kind = c.body.Int("jingxi_type");
  if (kind != 1 && kind != 2) throw BadRequest("jingxi_type must be 1 or 2");
  int64_t& pending = kind == 1 ? c.p.surpriseCrop : c.p.surpriseFood;
  if (pending <= 0) Refuse(kState, "没有可以领取的惊喜");
  pending = 0;
  const SurpriseRow& row = c.data.surprises.at(kind);
  int reward = Between(c, row.min, row.max);
  c.p.reward += reward;
  return Ok({{"reward", reward}, {"golden", GrantYuanbao(c, Grant::Surprise)}});
}

// Looking does not pay: the pending time stays until OfflineClaim, so the offer can be repeated.
json OfflineCheck(Ctx& c) {
  NoteActivity(c.data, c.p, c.now);
  bool offer = c.p.offlinePendingS >= c.data.Rule("/offline/min_seconds");
  return Ok({{"copper_coin", offer ? I32(OfflineCoins(c)) : 0},
             {"golden", 0},
             {"logout_duration", offer ? I32(c.p.offlinePendingS) : 0}});
}

json OfflineClaim(Ctx& c) {
  int state = c.body.Int("state");
  // Time since the last contact is added before the check, so a claim does not need an
  // OfflineCheck first.
  NoteActivity(c.data, c.p, c.now);
  if (c.p.offlinePendingS < c.data.Rule("/offline/min_seconds")) Refuse(kState, "没有可以领取的离线收益");
  // The coins must be worked out before offlinePendingS is cleared below.
  int64_t coins = OfflineCoins(c) * (state == 1 ? 2 : 1);
  c.p.copperCoin += coins;
  c.p.offlinePendingS = 0;
  int golden = state == 1 ? GrantYuanbao(c, Grant::OfflineDouble) : 0;
  // Duration 0: the claim answer must not offer the reward again.
  return Ok({{"copper_coin", I32(coins)}, {"golden", golden}, {"logout_duration", 0}});
}

namespace {
json ActivityAnswer(const Ctx& c, int reward) {
  json list = json::array();
  for (const MilestoneRow& m : c.data.milestones)
    list.push_back({{"activity_id", m.id}, {"state", c.p.milestones.count(m.id) ? 1 : 0}});
  // Both kinds of speed-up count toward one goal: with a goal of 5, 4 on land and 3 in the kitchen
  // show as 5.
  int goal = c.data.Rule("/clock_in_speed_ups");
  return Ok({{"list", list},
             {"clock_in_day", I32(c.p.clockInDay)},
             {"speed_up", I32(std::min<int64_t>(goal, c.p.landSpeedUsed + c.p.kitchenSpeedUsed))},
             {"speed_up_limit", goal},
             {"reward", reward}});
}

json TaskAnswer(const Ctx& c, int reward, int golden) {
  json list = json::array();
  for (const TaskRow& row : c.data.tasks) {
    auto it = c.p.tasks.find(row.id);
    TaskProgress t = it == c.p.tasks.end() ? TaskProgress{} : it->second;
    list.push_back({{"task_id", row.id},
                    {"task_type", row.id},
                    {"task_value", row.target},
                    {"num", t.num},
                    {"state", t.state},
                    {"task_reward", row.reward}});
  }
  return Ok({{"reward", reward}, {"list", list}, {"golden", golden}});
}

// guideTaskId is a 1-based position in guideTasks. Past the end the members are zero or false
// except reward_coin, so completing the last task still reports its coins.
json GuideAnswer(const Ctx& c, int granted) {
  int64_t id = c.p.guideTaskId;
  if (id < 1 || id > int64_t(c.data.guideTasks.size()))
    return Ok({{"guide_task_id", 0},
               {"guide_task_type", 0},
               {"guide_num", 0},
               {"num", 0},
               {"state", false},
               {"copper_coin", 0},
               {"reward_coin", granted},
               {"whether_state", false}});
  const GuideTaskRow& row = c.data.guideTasks[size_t(id - 1)];
  int64_t num = std::min<int64_t>(c.p.guideTaskNum, row.target);
  return Ok({{"guide_task_id", row.id},
             {"guide_task_type", row.type},
             {"guide_num", row.target},
             {"num", I32(num)},
             {"state", num >= row.target},
             {"copper_coin", row.reward},
             {"reward_coin", granted},
             {"whether_state", true}});
}
}  // namespace

json Activity(Ctx& c) { return ActivityAnswer(c, 0); }

json ClaimMilestone(Ctx& c) {
  int id = c.body.Int("receive_sum");
  auto it = std::find_if(c.data.milestones.begin(), c.data.milestones.end(), [&](auto& m) { return m.id == id; });
  if (it == c.data.milestones.end()) Refuse(kUnknown, "没有这个打卡奖励");
  if (c.p.milestones.count(id)) Refuse(kState, "奖励已经领取过了");
  if (c.p.clockInDay < it->days) Refuse(kState, "打卡天数还不够");
  c.p.milestones.insert(id);
  c.p.reward += it->reward;
  return ActivityAnswer(c, it->reward);
}

json Tasks(Ctx& c) { return TaskAnswer(c, 0, 0); }

json ClaimTask(Ctx& c) {
  int id = c.body.Int("task");
  auto row = std::find_if(c.data.tasks.begin(), c.data.tasks.end(), [&](auto& t) { return t.id == id; });
  if (row == c.data.tasks.end()) Refuse(kUnknown, "没有这个任务");
  // A task with no entry gets a fresh one in state 0 and is refused below as unfinished.
  TaskProgress& t = c.p.tasks[id];
  if (t.state != 1) Refuse(kState, t.state == 2 ? "今日奖励已领取" : "任务还没有完成");
  int golden = 0;
  if (id == 1) {  // the video task pays once per video watched, up to its daily count
    golden = GrantYuanbao(c, Grant::VideoTask);
    // With a target of 3, the first two claims leave state 1 and the third sets 2; the row's
    // reward is paid on each.
    if (++t.num >= row->target) t.state = 2;
  } else {
    t.state = 2;
  }
  c.p.reward += row->reward;
  return TaskAnswer(c, row->reward, golden);
}

json Wish(Ctx& c) {
  if (c.p.wishDraws >= c.data.Rule("/wish/daily_limit")) Refuse(kLimit, "今日许愿次数已用完");
  ++c.p.wishDraws;
  int total = 0;
  for (auto& w : c.data.wishes) total += std::max(0, w.weight);
  // With weights 20, 30 and 50 and a roll of 45, 25 remains after the first and -5 after the
  // second, so the second is picked. Negative weights count as zero; if no weight is positive, the
  // first wish stands.
  int roll = Between(c, 1, std::max(1, total));
  const WishRow* pick = &c.data.wishes.front();
  for (auto& w : c.data.wishes) {
    if ((roll -= std::max(0, w.weight)) <= 0) {
      pick = &w;
      break;
    }
  }
  int count = c.data.Rule("/wish/rewards/" + std::to_string(pick->id));
  int id = pick->id;
  if (pick->type == 1) {
    c.p.copperCoin += count;
  } else if (pick->type == 2) {
    c.p.reward += count;
  } else {
    const auto& gifts = c.data.rules.at("/wish/gift_items"_json_pointer);
    id = gifts.at(size_t(Between(c, 0, int(gifts.size()) - 1))).get<int>();
    c.p.items[id] += count;
  }
  return Ok({{"type", pick->type}, {"id", id}, {"count", count}, {"golden", GrantYuanbao(c, Grant::Wish)}});
}

json Customer(Ctx& c) {
  // A customer arrives at most once per buying time plus gap, as the stall and the sign set them.
  int64_t interval = FacilityValue(c, 2) + FacilityValue(c, 5);
  // Values of 8000 and 2000 ms at 80 percent let the next customer come after 8000 ms. Rollover
  // does not clear lastCustomerMs, so the wait carries over midnight.
  int64_t slack = interval * c.data.Rule("/customer/interval_slack_percent") / 100;
  if (c.p.lastCustomerMs > 0 && c.now - c.p.lastCustomerMs < slack) Refuse(kLimit, "顾客还在路上");
  if (c.p.customerPaid >= c.data.Rule("/customer/daily_limit")) Refuse(kLimit, "今天的顾客已经走完了");
  c.p.lastCustomerMs = c.now;
  ++c.p.customerPaid;
  int reward = Between(c, c.data.Rule("/customer/red_packet_min"), c.data.Rule("/customer/red_packet_max"));
  int coins = FacilityValue(c, 4);
  c.p.reward += reward;
  c.p.copperCoin += coins;
  return Ok({{"reward", reward},
             {"total_reward", I32(c.p.reward)},
             {"copper_coin", coins},
             {"total_copper_coin", I32(c.p.copperCoin)}});
}

// The same balance in two units: 12345 goes out as 1.2345 yuan and as 12345.
json PiggyBank(Ctx& c) { return Ok({{"golden", double(c.p.golden) / 10000.0}, {"gold_ingot", double(c.p.golden)}}); }

namespace {
struct OptionState {
  int64_t num;  // progress toward the condition, at most its target
  int left;     // withdrawals left
};

// A condition not named here leaves progress at 0. The target must not be negative, because
// std::clamp needs a lower bound no higher than its upper one.
OptionState StateOf(const Ctx& c, const PaycashRow& row) {
  int64_t progress = 0;
  if (row.condition == "order_level")
    progress = c.p.orderLevel - 1;  // levels handed in
  else if (row.condition == "clock_in")
    progress = c.p.clockInDay;
  else if (row.condition == "golden")
    progress = c.p.golden;
  auto used = c.p.withdrawals.find(row.id);
  return {std::clamp<int64_t>(progress, 0, row.conditionTarget),
          std::max(0, row.times - (used == c.p.withdrawals.end() ? 0 : used->second))};
}
}  // namespace

json Withdrawals(Ctx& c) {
  json list = json::array();
  for (const PaycashRow& row : c.data.paycash) {
    // State 2 means no uses left and comes before 1, condition met; the balance is not looked at
    // until PayOut.
    OptionState s = StateOf(c, row);
    list.push_back({{"paycash_id", row.id},
                    {"paycash_type", row.type},
                    {"paycash_value", row.value},
                    {"state", s.left == 0 ? 2 : (s.num >= row.conditionTarget ? 1 : 0)},
                    {"paycash_times", s.left},
                    {"num", I32(s.num)},
                    {"restrict", row.conditionTarget}});
  }
  return Ok({{"list", list}, {"is_auditing", c.p.heldPayouts > 0}});
}

// Takes the amount from one balance and counts one use; RefusePayout has to give back both in the
// same places. Returns the amount in 1/10000 yuan.
int64_t PayOut(Ctx& c, int paycashId) {
  auto row = std::find_if(c.data.paycash.begin(), c.data.paycash.end(), [&](auto& r) { return r.id == paycashId; });
  if (row == c.data.paycash.end()) Refuse(kUnknown, "没有这个提现选项");
  OptionState s = StateOf(c, *row);
  if (s.left <= 0) Refuse(kLimit, "提现次数已用完");
  if (s.num < row->conditionTarget) Refuse(kState, "条件未达成");
  // Rounded because value is a double, and a product just under a whole number would lose a unit
  // if cut off; 0.3 gives 3000.
  int64_t amount = std::llround(row->value * 10000.0);
  int64_t& balance = IsYuanbaoOption(paycashId) ? c.p.golden : c.p.reward;
  if (balance < amount) Refuse(kNotEnough, "余额不足");
  balance -= amount;
  ++c.p.withdrawals[paycashId];
  return amount;
}

json GuideTask(Ctx& c) { return GuideAnswer(c, 0); }

json CompleteGuideTask(Ctx& c) {
  int64_t id = c.p.guideTaskId;
  if (id < 1 || id > int64_t(c.data.guideTasks.size())) Refuse(kState, "新手任务已全部完成");
  const GuideTaskRow& row = c.data.guideTasks[size_t(id - 1)];
  if (c.p.guideTaskNum < row.target) Refuse(kState, "任务还没有完成");
  c.p.copperCoin += row.reward;
  // The answer describes the next task but carries this one's coins; row refers to the table, so
  // moving the id on does not affect it.
  ++c.p.guideTaskId;
  c.p.guideTaskNum = 0;
  return GuideAnswer(c, row.reward);
}

json TutorialGet(Ctx& c) { return {{"is_guided", c.p.guideStartId == -1}, {"start_id", I32(c.p.guideStartId)}}; }

json TutorialSet(Ctx& c) {
  int id = c.body.Int("start_id");
  // -1 marks the tutorial finished and 0 is what a new player has, so neither needs to be in
  // tutorialSteps.
  if (id != -1 && id != 0 && !c.data.tutorialSteps.count(id)) Refuse(kUnknown, "没有这个引导步骤");
  // A finished tutorial stays finished: a step recorded later does not bring it back.
  if (c.p.guideStartId != -1) c.p.guideStartId = id;
  return TutorialGet(c);
}

json Heartbeat(Ctx& c) {
  c.body.Int("logout_time");  // the client's clock is not trusted; the record must still be well formed
  // A heartbeat after a long silence also credits that silence as time away.
  NoteActivity(c.data, c.p, c.now);
  return Ok(json::object());
}
}  // namespace game
}  // namespace hsrv
