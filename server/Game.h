#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>

#include "server/GameData.h"
#include "server/PlayerState.h"

namespace hsrv {
using nlohmann::json;

// A request the server cannot read: answered HTTP 400 with the reason.
struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A request the game turns down (too few coins, no free cooker, a daily limit): answered with the
// envelope status and a short message for the player; nothing is stored.
struct Refusal {
  int status;
  std::string message;
};

constexpr int kNotEnough = 4001;  // too few coins or items
constexpr int kLimit = 4002;      // a daily limit reached
constexpr int kState = 4003;      // not possible in the current state
constexpr int kUnknown = 4004;    // no such thing
[[noreturn]] inline void Refuse(int status, std::string message) { throw Refusal{status, std::move(message)}; }

// Reads the members of a request record strictly: a missing member or one of the wrong type is a
// BadRequest naming it.
class Body {
 public:
  explicit Body(const json& j) : j_(j) {}
  int Int(const char* name) const;
  bool Bool(const char* name) const;
  std::string Text(const char* name, size_t maxLength) const;
  std::string OptionalText(const char* name, size_t maxLength) const;

 private:
  const json& j_;
};

struct Ctx {
  const GameData& data;
  Player& p;
  int64_t now;  // game clock, milliseconds
  int today;    // local day, YYYYMMDD
  Body body;
  std::mt19937_64& rng;
};

using Handler = json (*)(Ctx&);

namespace game {
Player NewPlayer(const GameData& d, int64_t uid, int64_t now, int today);
// Starts a new day's counters when the day changed since the player was last served.
void Rollover(const GameData& d, Player& p, int today);
// Heartbeats, logins and offline checks: time away beyond the threshold accrues as offline time.
void NoteActivity(const GameData& d, Player& p, int64_t now);

// Helpers shared by the action handlers.
int Between(Ctx& c, int lo, int hi);
int GrantYuanbao(Ctx& c, Grant g);
void CountTask(Ctx& c, int taskId, int n = 1);
void CountGuide(Ctx& c, int type, int n = 1);
void CountSpeedUp(Ctx& c);
int32_t I32(int64_t v);
json SlotList(const std::vector<Slot>& slots, int64_t now);
json StoreItems(const Ctx& c);

// Production: plots, cookers, crops, orders, warehouse, courtyard.
json ProduceList(Ctx& c);
json UnlockSlot(Ctx& c);
json SpeedUp(Ctx& c);
json Gain(Ctx& c);
json Plant(Ctx& c);
json CropList(Ctx& c);
json UnlockCrop(Ctx& c);
json OrderList(Ctx& c);
json CompleteOrder(Ctx& c);
json FoodList(Ctx& c);
json Cook(Ctx& c);
json StoreList(Ctx& c);
json Sell(Ctx& c);
json Courtyard(Ctx& c);
json Upgrade(Ctx& c);

// Rewards and records.
json UserData(Ctx& c);
json Surprise(Ctx& c);
json OfflineCheck(Ctx& c);
json OfflineClaim(Ctx& c);
json Activity(Ctx& c);
json ClaimMilestone(Ctx& c);
json Tasks(Ctx& c);
json ClaimTask(Ctx& c);
json Wish(Ctx& c);
json Customer(Ctx& c);
json PiggyBank(Ctx& c);
json Withdrawals(Ctx& c);
// A withdrawal the SDK's payment service made: checks the option and takes the amount off the
// balance it is paid from. Returns the amount taken.
int64_t PayOut(Ctx& c, int paycashId);
// Options 90000-99999 are paid from yuanbao, the others from red packets.
inline bool IsYuanbaoOption(int paycashId) { return paycashId >= 90000 && paycashId <= 99999; }
json GuideTask(Ctx& c);
json CompleteGuideTask(Ctx& c);
json TutorialGet(Ctx& c);
json TutorialSet(Ctx& c);
json Heartbeat(Ctx& c);
}  // namespace game
}  // namespace hsrv
