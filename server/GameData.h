#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hsrv {
using Pairs = std::vector<std::pair<int, int64_t>>;  // "a_b|c_d" entries

struct CropRow {
  int id;
  int value;
  Pairs times;
};  // times: order level -> milliseconds
struct FoodRow {
  int id;
  Pairs require;
  int value;
  int64_t timeMs;
  int kitchenLevel;
};
struct ItemRow {
  int id;
  int sell;
  std::string icon;
};
struct OrderRow {
  int level;
  Pairs target;
  int reward;
};
struct FacilityRow {
  int id;
  int upcost;
  int64_t value;
};
struct TaskRow {
  int id;
  int target;
  int reward;
};
struct MilestoneRow {
  int id;
  int days;
  int reward;
};
struct GuideTaskRow {
  int id;
  int type;
  int target;
  int reward;
};
struct PaycashRow {
  int id;
  int type;
  std::string condition;
  int conditionTarget;
  double value;
  int times;
};
struct RangeRow {
  int min;
  int max;
};
struct SurpriseRow {
  int percent;
  int min;
  int max;
};
struct WishRow {
  int id;
  int type;
  int weight;
};

// Yuanbao grants, by the row of the yuanbao table that prices them.
enum class Grant {
  UnlockPlot = 1,
  CropSpeedUp,
  FreeCropUnlock,
  UnlockCooker,
  KitchenSpeedUp,
  Supplement,
  DoubleSale,
  FreeUpgrade,
  OfflineDouble,
  Surprise,
  Wish,
  VideoTask
};

// The seventeen configuration tables (served as authored) and the rules read from them and from
// Rules.json. Loaded once at start; anything inconsistent stops the server with a clear message.
class GameData {
 public:
  explicit GameData(const std::string& dir);

  static const std::vector<std::string>& TableNames();
  // The whole answer body of the configuration endpoint for a table, or null for an unknown name.
  const std::string* TableAnswer(const std::string& name) const;

  std::vector<CropRow> crops;  // in id order
  std::vector<FoodRow> foods;  // in table order
  std::map<int, ItemRow> items;
  std::vector<OrderRow> orders;  // level 1…
  std::map<int, FacilityRow> facilityRows;
  std::vector<TaskRow> tasks;
  std::vector<MilestoneRow> milestones;
  std::vector<GuideTaskRow> guideTasks;
  std::vector<PaycashRow> paycash;
  std::map<int, RangeRow> yuanbao;
  std::map<int, SurpriseRow> surprises;  // by kind: 1 crop, 2 dish
  std::vector<WishRow> wishes;
  std::set<int> tutorialSteps;
  int landSpeedUps = 10, kitchenSpeedUps = 10;
  nlohmann::json rules;

  const CropRow* Crop(int id) const;
  const FoodRow* Food(int id) const;
  const OrderRow& Order(int64_t level) const;  // past the top the last level repeats
  int64_t GrowMs(const CropRow& c, int64_t orderLevel) const;
  int Rule(const std::string& pointer) const;  // e.g. "/harvest/pieces"

 private:
  std::map<std::string, std::string> answers_;
};

Pairs ParsePairs(const std::string& text);  // throws on malformed text
}  // namespace hsrv
