#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace hsrv {
namespace {
std::atomic<uint64_t> gNextStoreId{1};

struct IntColumn {
  const char* name;
  int64_t Player::*field;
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
  for (auto& c : kIntColumns)
    if (c.since == 1) sql += std::string(", ") + c.name + " INTEGER NOT NULL DEFAULT 0";
  return sql + ")";
}

// The players columns a later schema version added.
std::string AddedColumnsSql(int version) {
  std::string sql;
  for (auto& c : kIntColumns)
    if (c.since == version)
      sql += std::string("ALTER TABLE players ADD COLUMN ") + c.name + " INTEGER NOT NULL DEFAULT 0;";
  return sql;
}

// Each entry moves the schema one version forward; entries are never edited once released.
std::vector<std::string> Migrations() {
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
  };
}

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}
}  // namespace

struct SqliteStore::Conn {
  sqlite3* db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> stmts;

  ~Conn() {
    for (auto& [sql, st] : stmts) sqlite3_finalize(st);
    if (db) sqlite3_close(db);
  }
  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "?";
      sqlite3_free(err);
      throw std::runtime_error("sqlite: " + msg);
    }
  }
  sqlite3_stmt* Prepare(const std::string& sql) {
    auto it = stmts.find(sql);
    if (it != stmts.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
      Fail(db, "prepare " + sql);
    stmts.emplace(sql, st);
    return st;
  }
};

namespace {
// A cached statement in use: binds by position, resets itself when done.
class Stmt {
 public:
  Stmt(SqliteStore::Conn& c, const std::string& sql) : db_(c.db), st_(c.Prepare(sql)) {}
  ~Stmt() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  Stmt& Bind(int64_t v) {
    sqlite3_bind_int64(st_, ++n_, v);
    return *this;
  }
  Stmt& Bind(const std::string& v) {
    sqlite3_bind_text(st_, ++n_, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  bool Row() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(db_, "step");
    return false;
  }
  void Run() {
    while (Row()) {
    }
  }
  int64_t Int(int col) { return sqlite3_column_int64(st_, col); }
  std::string Text(int col) {
    auto p = sqlite3_column_text(st_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(st_, col))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_;
  int n_ = 0;
};

const char* kChildTables[] = {"slots", "items", "crops", "facilities", "tasks", "milestones", "withdrawals"};

class SqliteTx final : public StoreTx {
 public:
  explicit SqliteTx(SqliteStore::Conn& c) : c_(c) {}

  std::optional<Player> LoadPlayer(int64_t uid, unsigned parts) override {
    static const std::string sql = [] {
      std::string s = "SELECT uid";
      for (auto& c : kTextColumns) s += std::string(", ") + c.name;
      for (auto& c : kIntColumns) s += std::string(", ") + c.name;
      return s + " FROM players WHERE uid = ?";
    }();
    Player p;
    {
      Stmt st(c_, sql);
      st.Bind(uid);
      if (!st.Row()) return std::nullopt;
      int col = 0;
      p.uid = st.Int(col++);
      for (auto& c : kTextColumns) p.*c.field = st.Text(col++);
      for (auto& c : kIntColumns) p.*c.field = st.Int(col++);
      p.loaded = parts;
    }
    if (parts & kSlots) {
      Stmt st(c_, "SELECT id, unlocked, item, end_ms FROM slots WHERE uid = ? ORDER BY id");
      st.Bind(uid);
      while (st.Row()) {
        Slot s{int(st.Int(0)), st.Int(1) != 0, int(st.Int(2)), st.Int(3)};
        (s.id < 200 ? p.plots : p.cookers).push_back(s);
      }
    }
    if (parts & kItems) {
      Stmt st(c_, "SELECT item_id, count FROM items WHERE uid = ?");
      st.Bind(uid);
      while (st.Row()) p.items[int(st.Int(0))] = st.Int(1);
    }
    if (parts & kCrops) {
      Stmt st(c_, "SELECT crop_id FROM crops WHERE uid = ?");
      st.Bind(uid);
      while (st.Row()) p.crops.insert(int(st.Int(0)));
    }
    if (parts & kFacilities) {
      Stmt st(c_, "SELECT facility, level FROM facilities WHERE uid = ?");
      st.Bind(uid);
      while (st.Row()) p.facilities[int(st.Int(0))] = int(st.Int(1));
    }
    if (parts & kTasks) {
      Stmt st(c_, "SELECT task_id, num, state FROM tasks WHERE uid = ?");
      st.Bind(uid);
      while (st.Row()) p.tasks[int(st.Int(0))] = {int(st.Int(1)), int(st.Int(2))};
    }
    if (parts & kMilestones) {
      Stmt st(c_, "SELECT activity_id FROM milestones WHERE uid = ?");
      st.Bind(uid);
      while (st.Row()) p.milestones.insert(int(st.Int(0)));
    }
    if (parts & kWithdrawals) {
      Stmt st(c_, "SELECT paycash_id, used FROM withdrawals WHERE uid = ?");
      st.Bind(uid);
      while (st.Row()) p.withdrawals[int(st.Int(0))] = int(st.Int(1));
      Stmt held(c_, "SELECT COUNT(*) FROM payouts WHERE state = 1 AND uid = ?");
      held.Bind(uid);
      if (held.Row()) p.heldPayouts = held.Int(0);
    }
    return p;
  }

  void SavePlayer(const Player& p) override {
    if (p.loaded != kAllParts) throw std::logic_error("saving a partly loaded player");
    static const std::string sql = [] {
      std::string cols = "uid", marks = "?";
      for (auto& c : kTextColumns) cols += std::string(", ") + c.name, marks += ", ?";
      for (auto& c : kIntColumns) cols += std::string(", ") + c.name, marks += ", ?";
      return "INSERT OR REPLACE INTO players (" + cols + ") VALUES (" + marks + ")";
    }();
    {
      Stmt st(c_, sql);
      st.Bind(p.uid);
      for (auto& c : kTextColumns) st.Bind(p.*c.field);
      for (auto& c : kIntColumns) st.Bind(p.*c.field);
      st.Run();
    }
    DeleteChildren(p.uid);
    for (const auto* list : {&p.plots, &p.cookers})
      for (const Slot& s : *list)
        Stmt(c_, "INSERT INTO slots (uid, id, unlocked, item, end_ms) VALUES (?, ?, ?, ?, ?)")
            .Bind(p.uid)
            .Bind(s.id)
            .Bind(s.unlocked ? 1 : 0)
            .Bind(s.item)
            .Bind(s.endMs)
            .Run();
    for (auto& [id, n] : p.items)
      if (n > 0)
        Stmt(c_, "INSERT INTO items (uid, item_id, count) VALUES (?, ?, ?)").Bind(p.uid).Bind(id).Bind(n).Run();
    for (int id : p.crops) Stmt(c_, "INSERT INTO crops (uid, crop_id) VALUES (?, ?)").Bind(p.uid).Bind(id).Run();
    for (auto& [f, lv] : p.facilities)
      Stmt(c_, "INSERT INTO facilities (uid, facility, level) VALUES (?, ?, ?)").Bind(p.uid).Bind(f).Bind(lv).Run();
    for (auto& [id, t] : p.tasks)
      Stmt(c_, "INSERT INTO tasks (uid, task_id, num, state) VALUES (?, ?, ?, ?)")
          .Bind(p.uid)
          .Bind(id)
          .Bind(t.num)
          .Bind(t.state)
          .Run();
    for (int id : p.milestones)
      Stmt(c_, "INSERT INTO milestones (uid, activity_id) VALUES (?, ?)").Bind(p.uid).Bind(id).Run();
    for (auto& [id, used] : p.withdrawals)
      Stmt(c_, "INSERT INTO withdrawals (uid, paycash_id, used) VALUES (?, ?, ?)")
          .Bind(p.uid)
          .Bind(id)
          .Bind(used)
          .Run();
  }

  void DeletePlayer(int64_t uid) override {
    Stmt(c_, "DELETE FROM players WHERE uid = ?").Bind(uid).Run();
    DeleteChildren(uid);
    Stmt(c_, "DELETE FROM sessions WHERE uid = ?").Bind(uid).Run();
  }

  void PutSession(const std::string& tokenHash, const Session& s) override {
    Stmt(c_, "INSERT OR REPLACE INTO sessions (token_hash, uid, expires_ms) VALUES (?, ?, ?)")
        .Bind(tokenHash)
        .Bind(s.uid)
        .Bind(s.expiresMs)
        .Run();
  }

  std::optional<Session> GetSession(const std::string& tokenHash) override {
    Stmt st(c_, "SELECT uid, expires_ms FROM sessions WHERE token_hash = ?");
    st.Bind(tokenHash);
    if (!st.Row()) return std::nullopt;
    return Session{st.Int(0), st.Int(1)};
  }

  void PruneSessions(int64_t uid, int64_t nowMs, int keep) override {
    Stmt(c_,
         "DELETE FROM sessions WHERE uid = ? AND (expires_ms < ? OR token_hash NOT IN"
         " (SELECT token_hash FROM sessions WHERE uid = ? ORDER BY expires_ms DESC LIMIT ?))")
        .Bind(uid)
        .Bind(nowMs)
        .Bind(uid)
        .Bind(int64_t(keep))
        .Run();
  }

  std::optional<Payout> GetPayout(const std::string& orderId) override {
    Stmt st(c_, "SELECT uid, paycash_id, amount, at_ms, state FROM payouts WHERE order_id = ?");
    st.Bind(orderId);
    if (!st.Row()) return std::nullopt;
    return Payout{st.Int(0), int(st.Int(1)), st.Int(2), st.Int(3), int(st.Int(4))};
  }

  void PutPayout(const std::string& orderId, const Payout& p) override {
    Stmt(c_, "INSERT INTO payouts (order_id, uid, paycash_id, amount, at_ms, state) VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(orderId)
        .Bind(p.uid)
        .Bind(int64_t(p.paycashId))
        .Bind(p.amount)
        .Bind(p.atMs)
        .Bind(int64_t(p.state))
        .Run();
  }

  void SetPayoutState(const std::string& orderId, int state) override {
    Stmt(c_, "UPDATE payouts SET state = ? WHERE order_id = ?").Bind(int64_t(state)).Bind(orderId).Run();
  }

  std::vector<std::pair<std::string, Payout>> HeldPayouts(int64_t uid) override {
    Stmt st(c_,
            "SELECT order_id, uid, paycash_id, amount, at_ms, state FROM payouts"
            " WHERE state = 1 AND (? = 0 OR uid = ?) ORDER BY at_ms, order_id");
    st.Bind(uid).Bind(uid);
    std::vector<std::pair<std::string, Payout>> out;
    while (st.Row()) out.push_back({st.Text(0), {st.Int(1), int(st.Int(2)), st.Int(3), st.Int(4), int(st.Int(5))}});
    return out;
  }

 private:
  void DeleteChildren(int64_t uid) {
    for (const char* t : kChildTables) Stmt(c_, std::string("DELETE FROM ") + t + " WHERE uid = ?").Bind(uid).Run();
  }
  SqliteStore::Conn& c_;
};
}  // namespace

SqliteStore::SqliteStore(std::string path, bool syncFull)
    : path_(std::move(path)), syncFull_(syncFull), id_(gNextStoreId++) {
  // Memory statistics take one process-wide mutex on every allocation; each connection stays on its
  // own thread, so no connection mutex is needed either.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    return sqlite3_initialize() == SQLITE_OK;
  }();
  if (!configured) throw std::runtime_error("cannot initialise SQLite");
  Conn& c = ThreadConn();
  c.Exec("PRAGMA journal_mode = WAL");
  c.Exec("BEGIN IMMEDIATE");
  try {
    c.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int64_t version = 0;
    {
      Stmt st(c, "SELECT version FROM schema_version");
      if (st.Row())
        version = st.Int(0);
      else
        Stmt(c, "INSERT INTO schema_version (version) VALUES (0)").Run();
    }
    auto steps = Migrations();
    if (version > int64_t(steps.size()))
      throw std::runtime_error("database " + path_ + " is newer than this server (schema " + std::to_string(version) +
                               ")");
    for (size_t v = size_t(version); v < steps.size(); ++v) c.Exec(steps[v]);
    Stmt(c, "UPDATE schema_version SET version = ?").Bind(int64_t(steps.size())).Run();
    c.Exec("COMMIT");
  } catch (...) {
    c.Exec("ROLLBACK");
    throw;
  }
}

SqliteStore::~SqliteStore() = default;

SqliteStore::Conn& SqliteStore::ThreadConn() {
  // Store ids are never reused, so an entry left by a destroyed store is never found again.
  thread_local std::unordered_map<uint64_t, Conn*> mine;
  auto it = mine.find(id_);
  if (it != mine.end()) return *it->second;
  auto conn = std::make_unique<Conn>();
  if (sqlite3_open_v2(path_.c_str(), &conn->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open database " + path_ + ": " + sqlite3_errmsg(conn->db));
  sqlite3_busy_timeout(conn->db, 10000);
  conn->Exec(syncFull_ ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  Conn* raw = conn.get();
  {
    std::lock_guard lock(mutex_);
    conns_.push_back(std::move(conn));
  }
  mine[id_] = raw;
  return *raw;
}

void SqliteStore::Transact(bool write, const std::function<void(StoreTx&)>& fn) {
  Conn& c = ThreadConn();
  // Prepared once per connection like every other statement: parsing BEGIN and COMMIT on every
  // request is measurable on the read path.
  Stmt(c, write ? "BEGIN IMMEDIATE" : "BEGIN").Run();
  try {
    SqliteTx tx(c);
    fn(tx);
    Stmt(c, "COMMIT").Run();
  } catch (...) {
    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SqliteStore::ResetAll() {
  Transact(true, [&](StoreTx&) {
    Conn& c = ThreadConn();
    c.Exec("DELETE FROM players");
    for (const char* t : kChildTables) c.Exec(std::string("DELETE FROM ") + t);
    c.Exec("DELETE FROM sessions");
    c.Exec("DELETE FROM payouts");
  });
}

int SqliteStore::SchemaVersion() {
  int v = 0;
  Transact(false, [&](StoreTx&) {
    Stmt st(ThreadConn(), "SELECT version FROM schema_version");
    if (st.Row()) v = int(st.Int(0));
  });
  return v;
}
}  // namespace hsrv
