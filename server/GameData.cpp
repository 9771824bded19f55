/*
 * Loads the game's configuration from a directory when a GameData is constructed and answers
 * lookups on it afterwards. Tables are first read as raw JSON and stored as ready-made answer
 * text, then converted to typed rows, and finally checked against each other. A failed check
 * throws, so a broken configuration shows at construction and not in the middle of a player's
 * request. The handlers rely on these checks when they use at() or index rows without testing
 * first.
 */
#include "server/GameData.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>

#include "server/Answer.h"

namespace hsrv {
using nlohmann::json;

namespace {
// name is the file name without .json and also the member name in the answer; key is the column
// that must be present and unique in the rows.
struct TableSpec {
  const char* name;
  const char* key;
};
// An entry added here makes its file mandatory and also makes the table available through
// TableAnswer.
const TableSpec kTables[] = {
    {"ActivitydayConfig", "activity_id"},
    {"AdvertConfig", "ad_name"},
    {"CoinsConfig", "Coins_id"},
    {"CropConfig", "crop_id"},
    {"DingdanConfig", "dingdan_id"},
    {"FoodConfig", "food_id"},
    {"GuidetaskConfig", "guide_task_id"},
    {"HoperewardConfig", "hope_reward_id"},
    {"ItemConfig", "item_id"},
    {"JingxiConfig", "jingxi_id"},
    {"New_guide_Config", "guide_id"},
    {"PaycashConfig", "paycash_id"},
    {"SheshiConfig", "sheshi_id"},
    {"ShouhuoConfig", "shouhuo_id"},
    {"SpeedConfig", "speed_id"},
    {"TaskConfig", "task_id"},
    {"YuanbaoConfig", "yuanbao_id"},
};

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Parsing without exceptions yields a discarded value on bad input, so the error can name the
  // file.
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) throw std::runtime_error(path + " is not valid JSON");
  return j;
}

// The whole text must be one number: "12" and "-3" pass, while "12a", " 12", "+5", an empty text
// and a value beyond 64 bits throw.
int64_t Num(const std::string& s, const std::string& what) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) throw std::runtime_error("not a number in " + what + ": " + s);
  return v;
}
}  // namespace

// Splits "1_60|5_40" into {1, 60} and {5, 40}, keeping the order of the text and any repeated ids.
Pairs ParsePairs(const std::string& text) {
  Pairs out;
  size_t start = 0;
  // <= rather than <, so that an empty text or a trailing '|' still yields an empty entry, which
  // then throws for lacking '_'.
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    std::string entry = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    size_t us = entry.find('_');
    if (us == std::string::npos) throw std::runtime_error("entry without '_': " + text);
    out.emplace_back(int(Num(entry.substr(0, us), text)), Num(entry.substr(us + 1), text));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

// Built on first use and then shared; the reference stays valid until the process exits.
const std::vector<std::string>& GameData::TableNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& t : kTables) n.push_back(t.name);
    return n;
  }();
  return names;
}

GameData::GameData(const std::string& dir) {
  std::map<std::string, json> t;
  for (auto& table : kTables) {
    std::string path = dir + "/" + table.name + ".json";
    json rows = ReadJson(path);
    if (!rows.is_array() || rows.empty()) throw std::runtime_error(path + " must be a non-empty array of rows");
    std::set<std::string> keys;
    for (auto& r : rows) {
      if (!r.is_object() || !r.contains(table.key)) throw std::runtime_error(path + ": a row lacks " + table.key);
      // Compares the JSON text of the keys, which works for numbers and strings alike; 1 and "1"
      // count as different.
      if (!keys.insert(r[table.key].dump()).second)
        throw std::runtime_error(path + ": duplicate key " + r[table.key].dump());
    }
    // Must come before the move below, which empties rows.
    answers_[table.name] = Ok({{"data", {{table.name, rows}}}}).dump();
    t[table.name] = std::move(rows);
  }
  rules = ReadJson(dir + "/Rules.json");

  // Missing columns and wrong types surface as JSON exceptions and are rethrown with a
  // configuration prefix; errors from Num and ParsePairs pass through unchanged.
  try {
    for (auto& r : t["CropConfig"])
      crops.push_back({r.at("crop_id").get<int>(), r.at("crop_value1").get<int>(), ParsePairs(r.at("crop_time"))});
    std::sort(crops.begin(), crops.end(), [](auto& a, auto& b) { return a.id < b.id; });
    for (auto& r : t["FoodConfig"])
      foods.push_back({r.at("food_id").get<int>(), ParsePairs(r.at("food_require")), r.at("food_value1").get<int>(),
                       r.at("food_time").get<int64_t>(), r.at("food_lv").get<int>()});
    for (auto& r : t["ItemConfig"])
      items[r.at("item_id").get<int>()] = {r.at("item_id").get<int>(), r.at("item_sell").get<int>(),
                                           r.at("item_icon").get<std::string>()};
    for (auto& r : t["DingdanConfig"])
      orders.push_back(
          {r.at("dingdan_id").get<int>(), ParsePairs(r.at("dingdan_target")), r.at("dingdan_reward").get<int>()});
    std::sort(orders.begin(), orders.end(), [](auto& a, auto& b) { return a.level < b.level; });
    // Order() uses level - 1 as an index, which holds only if the sorted levels are exactly 1, 2,
    // 3 and so on.
    for (size_t i = 0; i < orders.size(); ++i)
      if (orders[i].level != int(i + 1)) throw std::runtime_error("order levels must run 1, 2, 3 … without gaps");
    for (auto& r : t["SheshiConfig"]) {
      int id = r.at("sheshi_id").get<int>();
      facilityRows[id] = {id, r.at("sheshi_upcost").get<int>(), Num(r.at("sheshi_value_min"), "sheshi_value_min")};
    }
    for (auto& r : t["TaskConfig"])
      tasks.push_back({r.at("task_id").get<int>(), r.at("task_value").get<int>(), r.at("task_reward").get<int>()});
    for (auto& r : t["ActivitydayConfig"])
      milestones.push_back(
          {r.at("activity_id").get<int>(), r.at("activity_value").get<int>(), r.at("activity_reward").get<int>()});
    for (auto& r : t["GuidetaskConfig"])
      guideTasks.push_back({r.at("guide_task_id").get<int>(), r.at("guide_task_type").get<int>(),
                            int(Num(r.at("guide_task_value"), "guide_task_value")),
                            r.at("guide_task_reward").get<int>()});
    for (auto& r : t["PaycashConfig"]) {
      std::string cond = r.at("paycash_restrict");
      // Splits at the last '_', so the kind may contain underscores itself: "a_b_3" gives kind
      // "a_b" and target 3.
      size_t us = cond.rfind('_');
      if (us == std::string::npos) throw std::runtime_error("paycash_restrict needs <kind>_<target>: " + cond);
      paycash.push_back({r.at("paycash_id").get<int>(), r.at("paycash_type").get<int>(), cond.substr(0, us),
                         int(Num(cond.substr(us + 1), "paycash_restrict")), r.at("paycash_value").get<double>(),
                         r.at("paycash_times").get<int>()});
    }
    for (auto& r : t["YuanbaoConfig"])
      yuanbao[r.at("yuanbao_id").get<int>()] = {int(Num(r.at("yuanbao_reward_min"), "yuanbao_reward_min")),
                                                int(Num(r.at("yuanbao_reward_max"), "yuanbao_reward_max"))};
    // Keyed by type, while the duplicate check covered jingxi_id, so a later row of the same type
    // replaces an earlier one.
    for (auto& r : t["JingxiConfig"])
      surprises[r.at("jingxi_type").get<int>()] = {
          r.at("jingxi_value").get<int>(), r.at("jingxi_reward_min").get<int>(), r.at("jingxi_reward_max").get<int>()};
    for (auto& r : t["HoperewardConfig"])
      wishes.push_back({r.at("hope_reward_id").get<int>(), r.at("hope_reward_type").get<int>(),
                        r.at("hope_reward_ratio").get<int>()});
    for (auto& r : t["New_guide_Config"]) tutorialSteps.insert(r.at("guide_id").get<int>());
    for (auto& r : t["SpeedConfig"]) {
      // Row 1 limits the plots; other rows set the cooker limit, and the last of them wins.
      int id = r.at("speed_id").get<int>();
      (id == 1 ? landSpeedUps : kitchenSpeedUps) = r.at("speed_times").get<int>();
    }
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("configuration tables: ") + e.what());
  }

  // Cross-checks: every id a rule hands out must exist.
  for (auto& c : crops)
    if (!items.count(c.id) || c.times.empty())
      throw std::runtime_error("crop " + std::to_string(c.id) + " lacks an item row or times");
  // Dishes go into the warehouse under their own id and are sold from there, so they need an item
  // row like their ingredients.
  for (auto& f : foods) {
    if (!items.count(f.id)) throw std::runtime_error("dish " + std::to_string(f.id) + " lacks an item row");
    for (auto& [id, n] : f.require)
      if (!items.count(id))
        throw std::runtime_error("dish " + std::to_string(f.id) + " needs unknown item " + std::to_string(id));
  }
  for (auto& o : orders)
    for (auto& [id, n] : o.target)
      if (!items.count(id))
        throw std::runtime_error("order " + std::to_string(o.level) + " asks unknown item " + std::to_string(id));
  // Upgrade fetches the next level's row with at(), so 101 to 110 up to 501 to 510 must all be
  // there.
  for (int f = 1; f <= 5; ++f)
    for (int lv = 1; lv <= 10; ++lv)
      if (!facilityRows.count(f * 100 + lv))
        throw std::runtime_error("facility row " + std::to_string(f * 100 + lv) + " missing");
  // GrantYuanbao looks rows up by grant number with at(), which would throw on a gap.
  for (int g = 1; g <= 12; ++g)
    if (!yuanbao.count(g)) throw std::runtime_error("yuanbao row " + std::to_string(g) + " missing");
  // Gain draws kind 1 for plots and kind 2 for cookers.
  if (!surprises.count(1) || !surprises.count(2)) throw std::runtime_error("surprise rows 1 and 2 needed");
  for (int id : rules.at("/wish/gift_items"_json_pointer))
    if (!items.count(id)) throw std::runtime_error("wish gift item " + std::to_string(id) + " unknown");
  Rule("/harvest/pieces");  // fails now rather than on the first harvest
  Rule("/video_limits/double_sales");
}

// Null for an unknown table; otherwise the pointer is good for as long as this GameData lives.
const std::string* GameData::TableAnswer(const std::string& name) const {
  auto it = answers_.find(name);
  return it == answers_.end() ? nullptr : &it->second;
}

// Null when no crop has the id, so callers test the result before using it.
const CropRow* GameData::Crop(int id) const {
  for (auto& c : crops)
    if (c.id == id) return &c;
  return nullptr;
}

const FoodRow* GameData::Food(int id) const {
  for (auto& f : foods)
    if (f.id == id) return &f;
  return nullptr;
}

// Out-of-range levels are clamped, not refused: with 50 orders, level 0 reads the first row and
// level 80 the last.
const OrderRow& GameData::Order(int64_t level) const {
  size_t i = size_t(std::clamp<int64_t>(level, 1, int64_t(orders.size()))) - 1;
  return orders[i];
}

// With times 1_60000|5_40000, level 4 takes 60000 ms and level 5 takes 40000. The last match wins,
// so entries must be listed by rising level.
int64_t GameData::GrowMs(const CropRow& c, int64_t orderLevel) const {
  // The last entry at or below the order level applies; the first one below level 1.
  int64_t ms = c.times.front().second;
  for (auto& [lv, t] : c.times)
    if (lv <= orderLevel) ms = t;
  return ms;
}

// Takes a JSON pointer such as "/harvest/pieces". A missing rule throws, and so does 2.0 or "2",
// since nothing is converted silently.
int GameData::Rule(const std::string& pointer) const {
  const json& v = rules.at(json::json_pointer(pointer));
  if (!v.is_number_integer()) throw std::runtime_error("rule " + pointer + " must be a whole number");
  return v.get<int>();
}
}  // namespace hsrv
