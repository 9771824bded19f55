// Development endpoints: the game clock, a reset, a look at a player's stored state and a way to set it.
#include <algorithm>

#include "server/ServerImpl.h"

namespace hsrv {
void Server::Impl::ConfigureDev() {
  // Wraps a handler so that the loopback check runs before it, inside the callback given to Guard;
  // a refused peer and a failing handler thus leave by the same path. f is copied into the
  // returned lambda, which outlives this call.
  auto local = [this](auto f) {
    return [this, f](const httplib::Request& q, httplib::Response& s) {
      Guard(s, [&] {
        if (!IsLoopbackPeer(q.remote_addr)) throw Unauthorized{"development endpoints answer loopback only"};
        f(q, s);
      });
    };
  };
  auto clockAnswer = [this](httplib::Response& s) {
    Success(s, Kind::Enveloped, {{"offset_seconds", clock.OffsetSeconds()}, {"now_ms", clock.NowMs()}});
  };
  http.Get("/dev/clock", local([clockAnswer](const httplib::Request&, httplib::Response& s) { clockAnswer(s); }));
  Post("/dev/clock", local([this, clockAnswer](const httplib::Request& q, httplib::Response& s) {
         json j = ParseBody(q);
         // advance_seconds wins when both members are sent. It adds to the current shift, while
         // offset_seconds replaces it: from 3600, advancing by 60 gives 3660, but an offset of 60
         // gives 60.
         if (j.contains("advance_seconds"))
           clock.AdvanceSeconds(Body(j).Int("advance_seconds"));
         else
           clock.SetOffsetSeconds(Body(j).Int("offset_seconds"));
         clockAnswer(s);
       }));
  Post("/dev/reset", local([this](const httplib::Request&, httplib::Response& s) {
         store->ResetAll();
         // The clock also keeps its shift in process memory, outside the store, so it has to be
         // zeroed separately.
         clock.SetOffsetSeconds(0);
         Success(s, Kind::Enveloped, json::object());
       }));
  http.Get("/dev/player", local([this](const httplib::Request& q, httplib::Response& s) {
             auto uid = ParseId(q.get_param_value("uid"));
             if (!uid) throw BadRequest("uid parameter needed");
             std::optional<Player> p;
             // The player leaves the transaction through p, so the refusal and the dump happen
             // after it has ended.
             store->Transact(false, [&](StoreTx& tx) { p = tx.LoadPlayer(*uid); });
             if (!p) throw Refusal{kUnknown, "no such player"};
             Success(s, Kind::Enveloped, DumpPlayer(*p));
           }));
  // Puts a player where a test needs it: balances added, warehouse counts set, a tutorial step.
  Post("/dev/grant", local([this](const httplib::Request& q, httplib::Response& s) {
         json j = ParseBody(q);
         Body body(j);
         int uid = body.Int("uid");
         json out;
         // Load, changes and save share one transaction, and SavePlayer comes last, so a bad field
         // throws before a half-applied grant is saved.
         store->Transact(true, [&](StoreTx& tx) {
           auto p = tx.LoadPlayer(uid);
           if (!p) throw Refusal{kUnknown, "no such player"};
           // Today's counters are set for today, not wiped by the player's next request.
           game::Rollover(data, *p, clock.DayOf(clock.NowMs()));
           // The three balances are added to: 50 on a balance of 200 leaves 250. The members
           // handled further down overwrite what is stored.
           if (j.contains("reward")) p->reward += body.Int("reward");
           if (j.contains("copper_coin")) p->copperCoin += body.Int("copper_coin");
           if (j.contains("golden")) p->golden += body.Int("golden");
           // Levels run from 1 to the number of orders without gaps, so a clamped level has an
           // order row.
           if (j.contains("order_level"))
             p->orderLevel = std::clamp<int64_t>(body.Int("order_level"), 1, int64_t(data.orders.size()));
           if (j.contains("guide_start_id")) p->guideStartId = body.Int("guide_start_id");
           // Daily reward states a test starts from: a waiting surprise, clock-in days, today's speed-ups.
           if (j.contains("surprise_crop")) p->surpriseCrop = body.Int("surprise_crop") > 0 ? 1 : 0;
           // Stored as a flag, because at most one surprise of a kind waits: 5 becomes 1, and -2
           // becomes 0.
           if (j.contains("surprise_food")) p->surpriseFood = body.Int("surprise_food") > 0 ? 1 : 0;
           // Negative values become 0. This and the speed-up counts are written directly, without
           // CountSpeedUp, so setting them does not itself earn a clock-in day.
           if (j.contains("clock_in_day")) p->clockInDay = std::max(0, body.Int("clock_in_day"));
           if (j.contains("land_speed_used")) p->landSpeedUsed = std::max(0, body.Int("land_speed_used"));
           if (j.contains("kitchen_speed_used")) p->kitchenSpeedUsed = std::max(0, body.Int("kitchen_speed_used"));
           if (j.contains("tasks")) {
             if (!j["tasks"].is_object()) throw BadRequest("tasks must map task ids to {num, state}");
             for (auto& [id, t] : j["tasks"].items()) {
               auto task = ParseId(id);
               // The task must already be in the player's map, since the assignment below would
               // otherwise create an entry for an id nobody checked.
               if (!task || !p->tasks.count(int(*task)) || !t.is_object())
                 throw BadRequest("tasks: unknown task " + id + " or a bad entry");
               Body entry(t);
               // CountTask counts only while state is 0 and sets 1 at the target. An entry with
               // num at its target but state 0 therefore moves to 1 on the next counted action,
               // except for task 1, which CountTask skips.
               p->tasks[int(*task)] = {entry.Int("num"), std::clamp(entry.Int("state"), 0, 2)};
             }
           }
           if (j.contains("items")) {
             if (!j["items"].is_object()) throw BadRequest("items must map item ids to counts");
             for (auto& [id, n] : j["items"].items()) {
               auto item = ParseId(id);
               if (!item || !data.items.count(int(*item)) || !n.is_number_integer() || n.get<int64_t>() < 0)
                 throw BadRequest("items: unknown item " + id + " or a bad count");
               // Counts replace the stored ones. Zero erases the entry, as Take does, so no empty
               // entries stay in the warehouse.
               if (n.get<int64_t>() == 0)
                 p->items.erase(int(*item));
               else
                 p->items[int(*item)] = n.get<int64_t>();
             }
           }
           tx.SavePlayer(*p);
           // Dumped here because p ends with the lambda; the answer itself is sent only once
           // Transact has returned.
           out = DumpPlayer(*p);
         });
         Success(s, Kind::Enveloped, out);
       }));
}

// Shared by /dev/player and /dev/grant. Collections keyed by number get string keys, because JSON
// member names must be strings.
json Server::Impl::DumpPlayer(const Player& p) {
  json slots = json::array();
  // Plots come first, then cookers, in one array without a type member. end_ms is the stored
  // moment in milliseconds, not the seconds left that SlotList reports.
  for (const auto* list : {&p.plots, &p.cookers})
    for (const Slot& s : *list)
      slots.push_back({{"id", s.id}, {"unlocked", s.unlocked}, {"item", s.item}, {"end_ms", s.endMs}});
  json items = json::object(), facilities = json::object(), tasks = json::object(), withdrawals = json::object();
  for (auto& [id, n] : p.items) items[std::to_string(id)] = n;
  for (auto& [id, n] : p.withdrawals) withdrawals[std::to_string(id)] = n;
  for (auto& [f, lv] : p.facilities) facilities[std::to_string(f)] = lv;
  for (auto& [id, t] : p.tasks) tasks[std::to_string(id)] = {{"num", t.num}, {"state", t.state}};
  return {{"uid", p.uid},
          {"reward", p.reward},
          {"copper_coin", p.copperCoin},
          {"golden", p.golden},
          {"order_level", p.orderLevel},
          {"slots", slots},
          {"items", items},
          {"crops", p.crops},
          {"facilities", facilities},
          {"tasks", tasks},
          {"milestones", p.milestones},
          {"guide_task_id", p.guideTaskId},
          {"guide_task_num", p.guideTaskNum},
          {"guide_start_id", p.guideStartId},
          {"clock_in_day", p.clockInDay},
          {"surprise_crop", p.surpriseCrop},
          {"crop_luck_times", p.cropLuckTimes},
          {"food_luck_times", p.foodLuckTimes},
          {"surprise_food", p.surpriseFood},
          {"land_speed_used", p.landSpeedUsed},
          {"kitchen_speed_used", p.kitchenSpeedUsed},
          {"customer_paid", p.customerPaid},
          {"double_sales", p.doubleSales},
          {"offline_pending_s", p.offlinePendingS},
          {"withdrawals", withdrawals},
          {"held_payouts", p.heldPayouts},
          {"day", p.day}};
}
}  // namespace hsrv
