/*
 * Pins down how configuration tables are read: JSON text is decoded into typed rows, and InitData
 * then indexes those rows by key. The table tests follow that order, because lookups through
 * operator[] come after InitData has succeeded, while the row vector can be read in the order
 * received. The remaining tests cover the compact text held inside some columns, where bars
 * separate entries and an underscore separates key from value. They fix what callers get for
 * missing, malformed and out-of-order entries.
 */
#include <gtest/gtest.h>

#include "game/config/ConfigEntries.h"
#include "game/config/ConfigTables.h"
#include "game/net/Envelope.h"

namespace {

// Decodes without indexing, so callers still run InitData themselves. The check is EXPECT because
// gtest's ASSERT macros need a void function; after a decode error the test is marked failed but
// carries on with whatever t holds.
template <class T>
T DecodeTable(const std::string& json) {
  T t;
  auto e = rec::DecodeRecordText(json, t);
  EXPECT_FALSE(e) << (e ? e->Text() : "");
  return t;
}

TEST(ConfigTables, CropRowsAreFoundAt20000PlusPosition) {
  nlohmann::json rows = nlohmann::json::array();
  for (int p = 1; p <= 8; ++p)
    rows.push_back(
        {{"crop_id", 20000 + p}, {"crop_name", "作物" + std::to_string(p)}, {"crop_time", "1_60000|5_30000"}});
  auto table = DecodeTable<CCropConfig>(nlohmann::json{{"CropConfig", rows}}.dump());
  ASSERT_TRUE(table.InitData());
  ASSERT_EQ(table.CropConfig.size(), 8u);
  for (int p = 1; p <= 8; ++p) {
    const CropInfo* row = table[20000 + p];
    ASSERT_NE(row, nullptr) << p;
    EXPECT_EQ(row->crop_name, "作物" + std::to_string(p));
  }
  // The ids built above run from 20001 to 20008, so 20009 is the first one past the end. An
  // unknown key gives a null pointer, not a default row.
  EXPECT_EQ(table[20009], nullptr);
  EXPECT_EQ(table[0], nullptr);
}

TEST(ConfigTables, RowsKeepServerOrderAndEveryColumn) {
  auto table = DecodeTable<CSheshiConfig>(R"({"SheshiConfig":[
      {"sheshi_id":501,"sheshi_name":"门口","sheshi_icon":"Icon/Sheshi/500.png","sheshi_lv":1,"sheshi_upcost":100,
       "sheshi_type":5,"sheshi_value_min":"8000","sheshi_value_max":"9000","sheshi_pattern":"p","sheshi_text":"t"},
      {"sheshi_id":201,"sheshi_name":"柜台"}]})");
  ASSERT_TRUE(table.InitData());
  ASSERT_EQ(table.SheshiConfig.size(), 2u);
  EXPECT_EQ(table.SheshiConfig[0].sheshi_id, 501);
  // 501 stays ahead of 201, so indexing must not sort or otherwise move the rows.
  EXPECT_EQ(table.SheshiConfig[1].sheshi_id, 201);
  const SheshiInfo& r = table.SheshiConfig[0];
  EXPECT_EQ(r.sheshi_icon, "Icon/Sheshi/500.png");
  EXPECT_EQ(r.sheshi_upcost, 100);
  EXPECT_EQ(r.sheshi_value_min, "8000");
  EXPECT_EQ(r.sheshi_text, "t");
  EXPECT_EQ(table[201]->sheshi_name, "柜台");
  // A column absent from the JSON decodes without error and leaves the number at 0.
  EXPECT_EQ(table[201]->sheshi_upcost, 0);
}

TEST(ConfigTables, AdvertTableIsKeyedByNameText) {
  auto table = DecodeTable<CAdvertConfig>(R"({"AdvertConfig":[
      {"ad_name":"splash","ad_id":" 9001 ","ad_type":0,"cd":0},
      {"ad_name":"speed_up","ad_id":"9002","ad_type":1,"cd":30}]})");
  ASSERT_TRUE(table.InitData());
  ASSERT_NE(table[std::string("speed_up")], nullptr);
  EXPECT_EQ(table[std::string("speed_up")]->cd, 30);
  // The spaces around 9001 survive decoding, so code that needs a bare id has to trim it.
  EXPECT_EQ(table[std::string("splash")]->ad_id, " 9001 ");
  EXPECT_EQ(table[std::string("missing")], nullptr);
}

TEST(ConfigTables, DuplicateKeyFailsNamingTableAndKey) {
  auto crops = DecodeTable<CCropConfig>(R"({"CropConfig":[{"crop_id":20001},{"crop_id":20002},{"crop_id":20001}]})");
  std::string error;
  EXPECT_FALSE(crops.InitData(&error));
  EXPECT_EQ(error, "CropConfig: duplicate key 20001");
  // The first two keys were distinct, yet neither may remain once the third row repeats 20001.
  EXPECT_TRUE(crops.infoDic.empty()) << "a failed table must not look half-built";

  auto ads = DecodeTable<CAdvertConfig>(R"({"AdvertConfig":[{"ad_name":"a"},{"ad_name":"a"}]})");
  EXPECT_FALSE(ads.InitData(&error));
  // Text keys are quoted in the message, whereas integer keys are printed bare.
  EXPECT_EQ(error, "AdvertConfig: duplicate key \"a\"");
}

TEST(ConfigTables, ReplyUnderAnotherMemberNameIsAnEmptyTable) {
  auto table = DecodeTable<CCropConfig>(R"({"FoodConfig":[{"food_id":30001}]})");
  EXPECT_TRUE(table.CropConfig.empty());
  // Zero rows count as success, so InitData's result does not reveal that the expected member was
  // absent.
  EXPECT_TRUE(table.InitData());
  EXPECT_EQ(table[30001], nullptr);
}

// Column lists in declaration order, as the writer emits them.
template <class Row>
std::vector<std::string> Columns() {
  std::vector<std::string> names;
  // The order check depends on ToJson returning a JSON type that keeps insertion order; a plain
  // nlohmann::json would list the keys alphabetically.
  const auto j = rec::ToJson(Row{});
  for (auto& [k, v] : j.items()) names.push_back(k);
  return names;
}

TEST(ConfigTables, RowColumnsInDeclarationOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Columns<CropInfo>(), (V{"crop_id", "crop_name", "crop_icon", "crop_sort", "crop_cost", "crop_value1",
                                    "crop_value_min", "crop_value_max", "crop_time", "crop_effect1", "crop_effect2"}));
  EXPECT_EQ(Columns<New_guide_Info>(), (V{"guide_id", "guide_name", "guide_text", "guide_icon_text", "guide_type",
                                          "guide_next", "guide_panel_name", "guide_flip", "guide_finger_deviation",
                                          "guide_bg_deviation", "guide_restart_id", "guide_need_wait"}));
  EXPECT_EQ(Columns<PaycashInfo>(),
            (V{"paycash_id", "paycash_name", "paycash_type", "paycash_restrict", "paycash_value", "paycash_times",
               "paycash_front", "paycash_text", "paycash_no_text"}));
  EXPECT_EQ(Columns<CoinsInfo>(), (V{"Coins_id", "Coins_name", "Coins_icon", "Coins_ename"}));
}

TEST(ConfigTables, PaycashValueAcceptsAnyNumber) {
  auto table = DecodeTable<CPaycashConfig>(
      R"({"PaycashConfig":[{"paycash_id":1,"paycash_value":0.3},{"paycash_id":90001,"paycash_value":5}]})");
  ASSERT_TRUE(table.InitData());
  EXPECT_DOUBLE_EQ(table[1]->paycash_value, 0.3);
  EXPECT_DOUBLE_EQ(table[90001]->paycash_value, 5.0);
}

TEST(ConfigTables, WrongColumnTypeNamesTheRow) {
  CFoodConfig t;
  // Calls the decoder directly because DecodeTable would record the expected error as a test
  // failure.
  auto e = rec::DecodeRecordText(R"({"FoodConfig":[{"food_id":30001},{"food_id":30002,"food_time":"60000"}]})", t);
  ASSERT_TRUE(e);
  // Row indexes in error paths start at zero, so [1] is the row with food_id 30002.
  EXPECT_EQ(e->Text(), "FoodConfig[1].food_time: expected integer");
}

struct GrowCase {
  const char* text;
  int level;
  // When false, a text holding just one entry gives 0: "1_60000" at level 1 yields 60000 with true
  // and 0 with false.
  bool singleEntryCounts;
  int expectedMs;
};

TEST(CropGrowTime, LastEntryAtOrBelowTheOrderLevel) {
  // The winner is the last qualifying entry in text order, not the one with the highest key:
  // "1_100|3_300|2_200" at level 3 gives 200, since 2_200 comes after 3_300. A key that is not a
  // number never qualifies, so x_100 is not treated as level 0. An unreadable value in the winning
  // entry gives 0 without falling back to an earlier one, as "1_100|2_bad" shows at level 2.
  const GrowCase cases[] = {
      {"1_60000|5_30000", 0, true, 0},
      {"1_60000|5_30000", 1, true, 60000},
      {"1_60000|5_30000", 4, true, 60000},
      {"1_60000|5_30000", 5, true, 30000},
      {"1_60000|5_30000", 99, true, 30000},
      {"1_60000|5_30000", 3, false, 60000},
      {"1_60000", 1, true, 60000},
      {"1_60000", 1, false, 0},
      {"1_60000", 0, true, 0},
      {"", 5, true, 0},
      {"x_100|2_200", 1, true, 0},
      {"1_100|2_bad", 2, true, 0},
      {"1_100|3_300|2_200", 2, true, 200},
      {"1_100|3_300|2_200", 3, true, 200},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CropGrowTimeMs(c.text, c.level, c.singleEntryCounts), c.expectedMs)
        << '"' << c.text << "\" level " << c.level << " single " << c.singleEntryCounts;
}

TEST(ConfigEntries, SplitsEntriesAndParts) {
  auto one = SplitConfigEntries("20001_5");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].KeyInt(), 20001);
  EXPECT_EQ(one[0].ValueInt(), 5);
  EXPECT_EQ(one[0].value, "5");

  auto many = SplitConfigEntries("20001_5|30002_12|20003");
  ASSERT_EQ(many.size(), 3u);
  EXPECT_EQ(many[1].KeyInt(), 30002);
  EXPECT_EQ(many[1].ValueInt(), 12);
  EXPECT_EQ(many[2].key, "20003");
  EXPECT_EQ(many[2].value, "");
  EXPECT_EQ(many[2].ValueInt(), 0);

  EXPECT_TRUE(SplitConfigEntries("").empty());

  // Only the first underscore splits, leaving b_c as the value. The trailing bar adds an empty
  // second entry, although a wholly empty text has no entries.
  auto odd = SplitConfigEntries("a_b_c|");
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd[0].key, "a");
  EXPECT_EQ(odd[0].value, "b_c");
  // Text that is not a number reads as 0, so KeyInt alone cannot tell it from a real 0;
  // ParseConfigInt reports the difference.
  EXPECT_EQ(odd[0].KeyInt(), 0);
  EXPECT_EQ(odd[1].key, "");
}

TEST(ConfigEntries, IntParsingIsStrict) {
  int v = -1;
  EXPECT_TRUE(ParseConfigInt("-12", v));
  EXPECT_EQ(v, -12);
  EXPECT_TRUE(ParseConfigInt("+7", v));
  EXPECT_EQ(v, 7);
  // The whole text must be a number: surrounding spaces, fractions, a lone sign and values too
  // large for an int are all refused.
  for (const char* bad : {"", " 1", "1 ", "1.5", "99999999999", "abc", "+"})
    EXPECT_FALSE(ParseConfigInt(bad, v)) << bad;
}

}  // namespace
