// The authored configuration tables and rules hang together the way the game reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "BuildPaths.h"
#include "server/GameClock.h"
#include "server/GameData.h"
#include "server/Server.h"
#include "server/Settings.h"

namespace {
using nlohmann::json;

// Checks the shipped tables in two ways: as raw JSON, for the rules the game relies on, and
// through hsrv::GameData, whose constructor throws when the tables do not fit together. Table and
// ById give the raw view, by row or by key. Further tests cover the command line settings, the day
// change of the game clock and the refusal to start in development mode on an open address. The
// tests that break tables work on a temporary copy, so the source folder stays as it is.
std::string DataDir() { return std::string(HS_SOURCE_DIR) + "/server/data"; }

// A missing file fails too: the parser throws on an empty stream.
json Table(const std::string& name) {
  std::ifstream in(DataDir() + "/" + name + ".json");
  return json::parse(in);
}

std::map<int, json> ById(const json& rows, const char* key) {
  std::map<int, json> m;
  // With a duplicate key the last row wins without notice here; it is the loader that reports
  // duplicates.
  for (auto& r : rows) m[r[key].get<int>()] = r;
  return m;
}

TEST(Data, LoadsAndCrossChecks) {
  hsrv::GameData d(DataDir());
  EXPECT_EQ(d.crops.size(), 12u);
  EXPECT_EQ(d.foods.size(), 10u);
  EXPECT_EQ(d.items.size(), 22u);
  EXPECT_GE(d.orders.size(), 10u);
  for (auto& name : hsrv::GameData::TableNames()) EXPECT_NE(d.TableAnswer(name), nullptr) << name;
}

TEST(Data, AdvertTableRowsAreInTheOrderOfTheGamesAdIds) {
  json ads = Table("AdvertConfig");
  ASSERT_EQ(ads.size(), 22u);
  // ad id -> kind (0 splash, 1 rewarded video, 2 feed, 3 interstitial)
  for (size_t id = 0; id < ads.size(); ++id) {
    // Id 0 is kind 0, ids 1 to 6 are kind 3, ids 7 to 19 are kind 1 and ids 20 and 21 are kind 2.
    int want = id == 0 ? 0 : id <= 6 ? 3 : id <= 19 ? 1 : 2;
    EXPECT_EQ(ads[id]["ad_type"], want) << "ad id " << id;
    EXPECT_TRUE(std::regex_match(ads[id]["ad_id"].get<std::string>(), std::regex("p[0-9a-f]{13}"))) << id;
    EXPECT_GE(ads[id]["cd"].get<int>(), 0);
  }
  EXPECT_GT(ads[3]["cd"].get<int>(), 0);  // the one advert shown with its cool-down checked
}

TEST(Data, TutorialChainVisitsEveryRegisteredStepAndEnds) {
  auto steps = ById(Table("New_guide_Config"), "guide_id");
  const int registered[] = {10001, 20002, 20003, 20004, 20005, 20006, 30001, 30002, 30003, 30004, 30005,
                            40001, 40003, 50001, 50002, 60001, 60002, 60003, 60004, 70001, 70002};
  std::set<int> visited;
  // The step to the next row runs after the body, so at() is reached only with an id the first
  // assertion has found. An id of 0 ends the chain.
  for (int id = 10001; id != 0; id = steps.at(id)["guide_next"].get<int>()) {
    ASSERT_TRUE(steps.count(id)) << "chain reaches missing step " << id;
    // insert reports false on a second visit, which also keeps a looping chain from running
    // forever.
    ASSERT_TRUE(visited.insert(id).second) << "chain loops at " << id;
  }
  // The check goes one way: the chain may contain steps beyond the registered ones, but it may not
  // skip any of them.
  for (int id : registered) EXPECT_TRUE(visited.count(id)) << id;
  // Steps inside a panel name it, and resume from a step that needs no panel.
  const std::map<int, std::string> panels = {
      {20004, "OrderDetailPanel"},   {20005, "OrderDetailPanel"},   {20006, "OrderDetailPanel"}, {30002, "PlantPanel"},
      {40001, "OrderCompletePanel"}, {40003, "OrderCompletePanel"}, {60003, "UnlockPlantPanel"}};
  for (auto& [id, row] : steps) {
    auto it = panels.find(id);
    // A step that is not in the map above must have an empty panel name.
    EXPECT_EQ(row["guide_panel_name"], it == panels.end() ? "" : it->second) << id;
    int restart = row["guide_restart_id"];
    ASSERT_TRUE(steps.count(restart)) << id;
    EXPECT_EQ(steps[restart]["guide_panel_name"], "") << id << " resumes inside a panel";
    EXPECT_FALSE(row["guide_text"].get<std::string>().empty()) << id;
  }
  // The harvest and the plot-unlock video are advanced by the game, not by a second tap.
  EXPECT_EQ(steps[30004]["guide_need_wait"], 1);
  EXPECT_EQ(steps[30005]["guide_need_wait"], 1);
  EXPECT_EQ(steps[60003]["guide_need_wait"], 1);
}

TEST(Data, ItemsFollowTheSharedIdsNamesAndAssets) {
  const char* crops[] = {"小麦", "玉米", "胡萝卜", "番茄", "土豆", "白菜",
                         "茄子", "南瓜", "草莓",   "西瓜", "辣椒", "葡萄"};
  const char* dishes[] = {"玉米浓汤", "胡萝卜汁", "番茄炒蛋", "酸辣土豆丝", "醋溜白菜",
                          "红烧茄子", "南瓜饼",   "草莓蛋糕", "西瓜汁",     "葡萄果酱"};
  auto items = ById(Table("ItemConfig"), "item_id");
  auto cropRows = ById(Table("CropConfig"), "crop_id");
  for (int i = 0; i < 12; ++i) {
    // The names above are in id order, so i = 2 gives 20003, the third name.
    int id = 20001 + i;
    EXPECT_EQ(items.at(id)["item_name"], crops[i]);
    EXPECT_EQ(cropRows.at(id)["crop_name"], crops[i]);
    EXPECT_EQ(cropRows.at(id)["crop_icon"], "Icon/Item/" + std::to_string(id) + ".png");
    EXPECT_EQ(cropRows.at(id)["crop_effect1"], "Crop_" + std::to_string(id) + "_Grow");
    EXPECT_EQ(cropRows.at(id)["crop_effect2"], "Crop_" + std::to_string(id) + "_Ripe");
    // More than one entry, or the growth bar stays empty.
    EXPECT_NE(cropRows.at(id)["crop_time"].get<std::string>().find('|'), std::string::npos);
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(items.at(30001 + i)["item_name"], dishes[i]);
  // The order panels have four requirement slots.
  for (auto& o : Table("DingdanConfig")) EXPECT_LE(hsrv::ParsePairs(o["dingdan_target"]).size(), 4u);
  // The first order is the tutorial's: two wheat, one harvest.
  EXPECT_EQ(Table("DingdanConfig")[0]["dingdan_target"], "20001_2");
}

TEST(Data, AssetListNamesEveryAddressTheTablesUse) {
  std::ifstream in(DataDir() + "/ASSETS.md");
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto& name : hsrv::GameData::TableNames())
    for (auto& row : Table(name))
      for (auto& [k, v] : row.items())
        if (v.is_string() && ((k.size() > 5 && k.substr(k.size() - 5) == "_icon") || k.rfind("crop_effect", 0) == 0)) {
          // The backticks are part of the search, so an address that is merely a piece of a longer
          // one does not count as listed.
          EXPECT_NE(list.find("`" + v.get<std::string>() + "`"), std::string::npos) << name << "." << k << " " << v;
        }
}

TEST(Data, GrowthTimeFollowsTheOrderLevel) {
  // Each pair is an order level and a time in milliseconds. The last pair whose level has been
  // reached applies: level 4 still takes 60000 and level 5 takes 30000. Below the first pair, as
  // at level 0, the first one is used.
  hsrv::CropRow c{1, 10, hsrv::ParsePairs("1_60000|5_30000")};
  hsrv::GameData d(DataDir());
  struct Case {
    int level;
    int64_t ms;
  } cases[] = {{0, 60000}, {1, 60000}, {4, 60000}, {5, 30000}, {30, 30000}};
  for (auto& k : cases) EXPECT_EQ(d.GrowMs(c, k.level), k.ms) << k.level;
  EXPECT_EQ(hsrv::ParsePairs("20001_5"), (hsrv::Pairs{{20001, 5}}));
  // In turn: nothing at all, no separator, no numbers, an empty entry at the end, and a second
  // entry without its value.
  for (const char* bad : {"", "20001", "a_b", "1_2|", "1_2|3"})
    EXPECT_THROW(hsrv::ParsePairs(bad), std::runtime_error) << bad;
}

TEST(Settings, FlagsAndSettingsFile) {
  hsrv::Settings s;
  bool help = false;
  EXPECT_FALSE(hsrv::ParseSettings({"--port", "0", "--dev", "--tz", "UTC", "--sync", "normal"}, s, help));
  EXPECT_EQ(s.port, 0);
  EXPECT_TRUE(s.dev);
  EXPECT_FALSE(s.syncFull);
  EXPECT_EQ(s.timeZone, "UTC");
  std::string file = testing::TempDir() + "/settings.json";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(file) << R"({"port": 9443, "db": "x.db", "threads": 8})";
  hsrv::Settings f;
  // The flag replaces the port 9443 from the file, while the database and the thread count keep
  // the file's values.
  EXPECT_FALSE(hsrv::ParseSettings({"--settings", file, "--port", "9444"}, f, help));
  EXPECT_EQ(f.port, 9444);  // flags after the file win
  EXPECT_EQ(f.db, "x.db");
  EXPECT_EQ(f.threads, 8);
  for (auto args : std::vector<std::vector<std::string>>{
           {"--port", "x"}, {"--port", "70000"}, {"--bogus", "1"}, {"--db"}, {"--sync", "maybe"}}) {
    // Each bad argument list starts from fresh settings, so nothing carries over from the case
    // before.
    hsrv::Settings t;
    EXPECT_TRUE(hsrv::ParseSettings(args, t, help).has_value()) << args[0];
  }
  EXPECT_FALSE(hsrv::ParseSettings({"--help"}, s, help));
  EXPECT_TRUE(help);
  EXPECT_TRUE(hsrv::IsLoopbackHost("127.0.0.1"));
  EXPECT_FALSE(hsrv::IsLoopbackHost("0.0.0.0"));
}
}  // namespace

namespace {
TEST(Clock, DaysChangeAtLocalMidnight) {
  hsrv::GameClock clock("Asia/Shanghai");
  // 2026-12-22 15:59:59.999 UTC is 23:59:59.999 in Shanghai; one millisecond later it is the 23rd.
  const int64_t beforeMidnight = 1797955199999;
  // The first instant comes again at the end, after later ones, so the day must not depend on the
  // order of the calls.
  struct Case {
    int64_t ms;
    int day;
  } cases[] = {{beforeMidnight, 20261222},
               {beforeMidnight + 1, 20261223},
               {beforeMidnight - 3600000, 20261222},
               {beforeMidnight + 86400000, 20261223},
               {beforeMidnight + 86400001, 20261224},
               {beforeMidnight, 20261222}};
  for (auto& k : cases) EXPECT_EQ(clock.DayOf(k.ms), k.day) << k.ms;
  EXPECT_THROW(hsrv::GameClock("No/Such_Zone"), std::invalid_argument);
  EXPECT_THROW(hsrv::GameClock("../../etc/passwd"), std::invalid_argument);
}
}  // namespace

namespace {
TEST(Settings, DevelopmentModeRefusesAnAddressBeyondLoopback) {
  hsrv::Settings s;
  s.dev = true;
  s.host = "0.0.0.0";
  s.db = testing::TempDir() + "/never-created.db";
  // The constructor itself must throw; the missing file below shows that this happens before a
  // database is created.
  EXPECT_THROW(hsrv::Server server(s), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(s.db));
}
}  // namespace

namespace {
// A copy of the data folder with one table changed.
class DataCopy : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hsrv-data-" + std::to_string(::getpid()));
  void SetUp() override {
    // Copying onto existing files is an error by default, and SetUp runs several times within one
    // test.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(DataDir(), dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Rewrite(const std::string& table, const std::function<void(json&)>& change) {
    // The change starts from the source table, not from the copy.
    json rows = Table(table);
    change(rows);
    std::ofstream(dir / (table + ".json")) << rows.dump();
  }
  std::string LoadError() {
    try {
      hsrv::GameData d(dir.string());
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(DataCopy, InconsistentTablesStopTheServerWithTheReason) {
  struct Case {
    const char* table;
    std::function<void(json&)> change;
    const char* reason;
  } cases[] = {
      {"CropConfig", [](json& r) { r[1]["crop_id"] = r[0]["crop_id"]; }, "duplicate key"},
      {"FoodConfig", [](json& r) { r[0]["food_require"] = "29999_2"; }, "unknown item 29999"},
      {"DingdanConfig", [](json& r) { r[0]["dingdan_target"] = "20001"; }, "entry without '_'"},
      {"DingdanConfig", [](json& r) { r.erase(r.begin() + 3); }, "without gaps"},
      {"SheshiConfig", [](json& r) { r.erase(r.begin()); }, "facility row 101 missing"},
      {"TaskConfig", [](json& r) { r = json::object(); }, "non-empty array"},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.reason);
    // Each case needs a fresh copy, or the table broken by the previous case could stop the load
    // first and give the wrong reason.
    SetUp();
    Rewrite(k.table, k.change);
    EXPECT_NE(LoadError().find(k.reason), std::string::npos) << LoadError();
  }
  SetUp();
  // The untouched copy loads, so the errors above come from the changes and not from the copying.
  EXPECT_EQ(LoadError(), "");
}
}  // namespace
