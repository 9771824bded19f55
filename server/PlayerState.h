#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hsrv {
struct Slot {  // a plot (ids 101…) or a cooker (ids 201…)
  int id = 0;
  bool unlocked = false;
  int item = 0;       // crop growing or dish cooking, 0 when empty
  int64_t endMs = 0;  // when it is ripe or done
  bool operator==(const Slot&) const = default;
};

struct TaskProgress {
  int num = 0;
  int state = 0;  // 0 under way, 1 reward ready, 2 reward taken
  bool operator==(const TaskProgress&) const = default;
};

// The parts of a player kept apart from the main record; a read that needs few of them loads few.
enum Part : unsigned {
  kSlots = 1,
  kItems = 2,
  kCrops = 4,
  kFacilities = 8,
  kTasks = 16,
  kMilestones = 32,
  kWithdrawals = 64,
  kNoParts = 0,
  kAllParts = 127,
};

// Everything the server keeps for one player. Loaded whole for a request and saved whole by the
// writing ones, inside one transaction.
struct Player {
  int64_t uid = 0;
  int64_t productId = 0;
  std::string openid, oaid, nickname, headimgurl;
  int64_t createdMs = 0;

  int64_t reward = 0;  // red packets, 1/10000 yuan each
  int64_t copperCoin = 0;
  int64_t golden = 0;  // yuanbao, 1/10000 yuan each
  int64_t orderLevel = 1;

  int64_t cropLuckTimes = 0, foodLuckTimes = 0;
  int64_t surpriseCrop = 0, surpriseFood = 0;  // surprises drawn and not yet opened

  int64_t lastSeenMs = 0;       // last heartbeat, login or offline check
  int64_t offlinePendingS = 0;  // time away not yet paid

  int64_t guideTaskId = 1, guideTaskNum = 0;
  int64_t guideStartId = 0;  // tutorial resume step; -1 when finished

  // Daily counters belong to `day` (local YYYYMMDD) and reset when it changes.
  int64_t day = 0;
  int64_t landSpeedUsed = 0, kitchenSpeedUsed = 0;
  int64_t wishDraws = 0, freeUpgrades = 0, adCooks = 0, freeCropUnlocks = 0, customerPaid = 0, doubleSales = 0;
  int64_t lastCustomerMs = 0;

  int64_t clockInDay = 0;   // days on which the clock-in target was reached
  int64_t clockInLast = 0;  // the last such day (YYYYMMDD)

  std::vector<Slot> plots, cookers;
  std::map<int, int64_t> items;       // warehouse: item id -> count
  std::set<int> crops;                // unlocked crops
  std::map<int, int> facilities;      // facility (1…5) -> level
  std::map<int, TaskProgress> tasks;  // today's daily tasks
  std::set<int> milestones;           // claimed clock-in milestones
  std::map<int, int> withdrawals;     // withdrawal option -> times used
  int64_t heldPayouts = 0;            // withdrawals awaiting review (read with the withdrawals, never saved)

  unsigned loaded = kAllParts;  // parts read from the store; only a whole player may be saved
  bool operator==(const Player&) const = default;
};
}  // namespace hsrv
