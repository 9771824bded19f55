/*
 * Turns a few column and table lists into everything the store needs to keep a player: migration
 * steps, SQL statements, and conversions between a Player and its rows. The players row is driven
 * by two arrays, which the table text, the statements, the comparison and the indexed accessors
 * walk in the same order, so reordering an array moves names and values together. Child tables are
 * described by Children(), but their rows are packed and unpacked by hand in RowsOf and AddRow,
 * which must agree with that list. Migration text is written for SQLite and then rewritten for
 * PostgreSQL.
 */
#include "server/Schema.h"

#include <algorithm>

namespace hsrv::schema {
namespace {
// The member pointer fixes the type at int64_t, so a Player field of another width cannot be
// listed here without changing the field.
struct IntColumn {
  const char* name;
  int64_t Player::*field;
  // A value above 1 needs a matching AddedColumnsSql call in SqliteMigrations; without it the
  // statements would name a column that no migration creates.
  int since = 1;  // schema version that added the column
};
// The players row: every whole-number field, listed once for reading and writing.
const IntColumn kIntColumns[] = {
    {"product_id", &Player::productId},
    {"created_ms", &Player::createdMs},
    {"reward", &Player::reward},
    {"copper_coin", &Player::copperCoin},
    {"golden", &Player::golden},
    {"order_level", &Player::orderLevel},
    {"crop_luck_times", &Player::cropLuckTimes},
    {"food_luck_times", &Player::foodLuckTimes},
    {"surprise_crop", &Player::surpriseCrop},
    {"surprise_food", &Player::surpriseFood},
    {"last_seen_ms", &Player::lastSeenMs},
    {"offline_pending_s", &Player::offlinePendingS},
    {"guide_task_id", &Player::guideTaskId},
    {"guide_task_num", &Player::guideTaskNum},
    {"guide_start_id", &Player::guideStartId},
    {"day", &Player::day},
    {"land_speed_used", &Player::landSpeedUsed},
    {"kitchen_speed_used", &Player::kitchenSpeedUsed},
    {"wish_draws", &Player::wishDraws},
    {"free_upgrades", &Player::freeUpgrades},
    {"ad_cooks", &Player::adCooks},
    {"free_crop_unlocks", &Player::freeCropUnlocks},
    {"customer_paid", &Player::customerPaid},
    {"last_customer_ms", &Player::lastCustomerMs},
    {"clock_in_day", &Player::clockInDay},
    {"clock_in_last", &Player::clockInLast},
    {"double_sales", &Player::doubleSales, 3},
};
// There is no version here: each text column belongs to the first CREATE TABLE. Adding one to the
// array changes that first step and does nothing for a database that has already passed it.
struct TextColumn {
  const char* name;
  std::string Player::*field;
};
const TextColumn kTextColumns[] = {{"openid", &Player::openid},
                                   {"oaid", &Player::oaid},
                                   {"nickname", &Player::nickname},
                                   {"headimgurl", &Player::headimgurl}};

std::string PlayersTableSql() {
  std::string sql = "CREATE TABLE players (uid INTEGER PRIMARY KEY";
  for (auto& c : kTextColumns) sql += std::string(", ") + c.name + " TEXT NOT NULL DEFAULT ''";
  // Later columns are left out, because a new database runs the ALTER steps too and would fail on
  // a column that already exists.
  for (auto& c : kIntColumns)
    if (c.since == 1) sql += std::string(", ") + c.name + " INTEGER NOT NULL DEFAULT 0";
  return sql + ")";
}

// The players columns a later schema version added.
std::string AddedColumnsSql(int version) {
  // Stays empty if no column carries the version. For 3 it becomes "ALTER TABLE players ADD COLUMN
  // double_sales INTEGER NOT NULL DEFAULT 0;", where the default fills the rows already stored.
  std::string sql;
  for (auto& c : kIntColumns)
    if (c.since == version)
      sql += std::string("ALTER TABLE players ADD COLUMN ") + c.name + " INTEGER NOT NULL DEFAULT 0;";
  return sql;
}

// Written in SQLite's words; PostgreSQL gets 64-bit integers and no rowid clause.
std::vector<std::string> SqliteMigrations() {
  // The position in this list is the version: the first entry leads to 1, and AddedColumnsSql(3)
  // has to stay third. New steps go at the end. One entry may hold several statements separated by
  // semicolons.
  return {
      PlayersTableSql() +
          ";"
          "CREATE TABLE slots (uid INTEGER NOT NULL, id INTEGER NOT NULL, unlocked INTEGER NOT NULL,"
          " item INTEGER NOT NULL, end_ms INTEGER NOT NULL, PRIMARY KEY (uid, id)) WITHOUT ROWID;"
          "CREATE TABLE items (uid INTEGER NOT NULL, item_id INTEGER NOT NULL, count INTEGER NOT NULL,"
          " PRIMARY KEY (uid, item_id)) WITHOUT ROWID;"
          "CREATE TABLE crops (uid INTEGER NOT NULL, crop_id INTEGER NOT NULL, PRIMARY KEY (uid, crop_id)) WITHOUT "
          "ROWID;"
          "CREATE TABLE facilities (uid INTEGER NOT NULL, facility INTEGER NOT NULL, level INTEGER NOT NULL,"
          " PRIMARY KEY (uid, facility)) WITHOUT ROWID;"
          "CREATE TABLE tasks (uid INTEGER NOT NULL, task_id INTEGER NOT NULL, num INTEGER NOT NULL,"
          " state INTEGER NOT NULL, PRIMARY KEY (uid, task_id)) WITHOUT ROWID;"
          "CREATE TABLE milestones (uid INTEGER NOT NULL, activity_id INTEGER NOT NULL,"
          " PRIMARY KEY (uid, activity_id)) WITHOUT ROWID;"
          "CREATE TABLE withdrawals (uid INTEGER NOT NULL, paycash_id INTEGER NOT NULL, used INTEGER NOT NULL,"
          " PRIMARY KEY (uid, paycash_id)) WITHOUT ROWID;"
          "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, uid INTEGER NOT NULL, expires_ms INTEGER NOT NULL)"
          " WITHOUT ROWID;"
          "CREATE INDEX sessions_uid ON sessions (uid);",
      "CREATE TABLE payouts (order_id TEXT PRIMARY KEY, uid INTEGER NOT NULL, paycash_id INTEGER NOT NULL,"
      " amount INTEGER NOT NULL, at_ms INTEGER NOT NULL) WITHOUT ROWID;",
      AddedColumnsSql(3),
      "ALTER TABLE payouts ADD COLUMN state INTEGER NOT NULL DEFAULT 0;"
      "CREATE INDEX payouts_state ON payouts (state, uid);",
      // What every server process must see alike, such as the development clock's offset.
      "CREATE TABLE shared_state (name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;",
  };
}

// The search resumes behind the inserted text, so a replacement is not scanned again. The text in
// from must not be empty, since an empty string matches at each position.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

const char* kPlayerKey = "uid";
}  // namespace

std::vector<std::string> Migrations(Dialect d) {
  auto steps = SqliteMigrations();
  if (d == Dialect::Postgres)
    for (auto& s : steps) {
      // The leading space goes with the clause, so "(uid, id)) WITHOUT ROWID;" becomes "(uid,
      // id));".
      ReplaceAll(s, " WITHOUT ROWID", "");
      // PostgreSQL's INTEGER has 32 bits and ends at 2147483647, far too small for times in
      // milliseconds. This is a plain text match, so a table or column name must not contain the
      // word in capitals.
      ReplaceAll(s, "INTEGER", "BIGINT");
    }
  return steps;
}

// The order of values is the order of positions 1 to 3 in a Row, so a table can have at most
// three. Changing it means changing RowsOf and AddRow alike.
const std::vector<ChildTable>& Children() {
  static const std::vector<ChildTable> tables = {
      {kSlots, "slots", "id", {"unlocked", "item", "end_ms"}},
      {kItems, "items", "item_id", {"count"}},
      {kCrops, "crops", "crop_id", {}},
      {kFacilities, "facilities", "facility", {"level"}},
      {kTasks, "tasks", "task_id", {"num", "state"}},
      {kMilestones, "milestones", "activity_id", {}},
      {kWithdrawals, "withdrawals", "paycash_id", {"used"}},
  };
  return tables;
}

std::vector<Row> RowsOf(const Player& p, const ChildTable& t) {
  std::vector<Row> rows;
  switch (t.part) {
    case kSlots:
      // Plots and cookers share one table and no column tells them apart; AddRow separates them
      // again by id.
      for (const auto* list : {&p.plots, &p.cookers})
        for (const Slot& s : *list) rows.push_back({s.id, s.unlocked ? 1 : 0, s.item, s.endMs});
      break;
    case kItems:
      for (auto& [id, n] : p.items)
        if (n > 0) rows.push_back({id, n, 0, 0});  // an empty stack is no row
      break;
    case kCrops:
      for (int id : p.crops) rows.push_back({id, 0, 0, 0});
      break;
    case kFacilities:
      for (auto& [f, lv] : p.facilities) rows.push_back({f, lv, 0, 0});
      break;
    case kTasks:
      // Within this loop t is the task and hides the table parameter.
      for (auto& [id, t] : p.tasks) rows.push_back({id, t.num, t.state, 0});
      break;
    case kMilestones:
      for (int id : p.milestones) rows.push_back({id, 0, 0, 0});
      break;
    case kWithdrawals:
      for (auto& [id, used] : p.withdrawals) rows.push_back({id, used, 0, 0});
      break;
  }
  // Matches the ORDER BY of the child select, so rows made here and rows read from the database
  // come in the same order.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a[0] < b[0]; });
  return rows;
}

// Slots are appended while the other parts are set by key, so p must not already hold the slot
// being added.
void AddRow(Player& p, const ChildTable& t, const Row& r) {
  int key = int(r[0]);
  switch (t.part) {
    // Ids below 200 are plots, the rest cookers: the row {201, 1, 7, 0} becomes an unlocked cooker
    // with item 7.
    case kSlots:
      (key < 200 ? p.plots : p.cookers).push_back({key, r[1] != 0, int(r[2]), r[3]});
      break;
    case kItems:
      p.items[key] = r[1];
      break;
    case kCrops:
      p.crops.insert(key);
      break;
    case kFacilities:
      p.facilities[key] = int(r[1]);
      break;
    case kTasks:
      p.tasks[key] = {int(r[1]), int(r[2])};
      break;
    case kMilestones:
      p.milestones.insert(key);
      break;
    case kWithdrawals:
      p.withdrawals[key] = int(r[1]);
      break;
  }
}

// Only uid and the listed columns are compared; a change in items, slots or another child part
// goes unnoticed here.
bool MainRowDiffers(const Player& a, const Player& b) {
  if (a.uid != b.uid) return true;
  for (auto& c : kTextColumns)
    if (a.*c.field != b.*c.field) return true;
  for (auto& c : kIntColumns)
    if (a.*c.field != b.*c.field) return true;
  return false;
}

// Indexes are not checked and must stay below Texts() or Ints(). Counting statement arguments from
// 1, uid is 1, text i is 2 + i and number i is 2 + Texts() + i: reward, number 2, is argument 8.
size_t MainColumns::Texts() { return std::size(kTextColumns); }
size_t MainColumns::Ints() { return std::size(kIntColumns); }
const std::string& MainColumns::Text(const Player& p, size_t i) { return p.*kTextColumns[i].field; }
int64_t MainColumns::Int(const Player& p, size_t i) { return p.*kIntColumns[i].field; }
void MainColumns::SetText(Player& p, size_t i, std::string v) { p.*kTextColumns[i].field = std::move(v); }
void MainColumns::SetInt(Player& p, size_t i, int64_t v) { p.*kIntColumns[i].field = v; }

// Built once on the first call; C++ makes concurrent first calls wait for that one to finish.
const Sql& Statements() {
  static const Sql sql = [] {
    Sql s;
    std::string cols = kPlayerKey, marks = "?", updates;
    // Extends the three lists in step. After openid they read "uid, openid", "?, ?" and "openid =
    // excluded.openid"; uid stays out of the updates because it is the conflict key.
    auto add = [&](const char* name) {
      cols += std::string(", ") + name;
      marks += ", ?";
      updates += std::string(updates.empty() ? "" : ", ") + name + " = excluded." + name;
    };
    for (auto& c : kTextColumns) add(c.name);
    for (auto& c : kIntColumns) add(c.name);
    s.selectPlayer = "SELECT " + cols + " FROM players WHERE uid = ?";
    // SQLite has no FOR UPDATE clause, so this text is for PostgreSQL, where it locks the row
    // until the transaction ends.
    s.selectPlayerForUpdate = s.selectPlayer + " FOR UPDATE";
    s.upsertPlayer =
        "INSERT INTO players (" + cols + ") VALUES (" + marks + ") ON CONFLICT (uid) DO UPDATE SET " + updates;
    for (const ChildTable& t : Children()) {
      // The two marks stand for uid and the key. The list leaves uid out, so a selected row has
      // the layout of Row: key first, then values.
      std::string list = t.key, values = "?, ?", set;
      for (const char* v : t.values) {
        list += std::string(", ") + v;
        values += ", ?";
        set += std::string(set.empty() ? "" : ", ") + v + " = excluded." + v;
      }
      Sql::Child c;
      c.select = "SELECT " + list + " FROM " + t.name + " WHERE uid = ? ORDER BY " + t.key;
      // For items the tail is "ON CONFLICT (uid, item_id) DO UPDATE SET count = excluded.count". A
      // table without values, such as crops, gets DO NOTHING, because an empty SET list is not
      // valid SQL.
      c.upsert = std::string("INSERT INTO ") + t.name + " (uid, " + list + ") VALUES (" + values +
                 ") ON CONFLICT (uid, " + t.key + ") " + (set.empty() ? "DO NOTHING" : "DO UPDATE SET " + set);
      c.erase = std::string("DELETE FROM ") + t.name + " WHERE uid = ? AND " + t.key + " = ?";
      c.eraseAll = std::string("DELETE FROM ") + t.name + " WHERE uid = ?";
      s.children.push_back(std::move(c));
    }
    return s;
  }();
  return sql;
}
}  // namespace hsrv::schema
