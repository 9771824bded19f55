/*
 * Carries out the store's operations as SQL statements on one connection, for players, sessions,
 * payouts and shared values. It neither begins nor commits: the caller opens the transaction
 * around it and ends it. A player loaded whole is copied into loaded_, and SavePlayer compares the
 * new state with that copy to write just the differences. Saving, deleting and wiping keep the
 * copy in step with the tables, which later saves in the same transaction rely on. Migrate stands
 * apart and works on a bare connection before normal use.
 */
#include "server/SqlTx.h"

#include <stdexcept>

namespace hsrv {
using schema::Row;

// Reads the main row first and gives nullopt if there is none, then reads the child tables whose
// bit is set in parts. Tables left out stay empty in the result, which is why p->loaded records
// what was asked for.
std::optional<Player> SqlTx::LoadPlayer(int64_t uid, unsigned parts) {
  const auto& sql = schema::Statements();
  // Under several processes two writers of one player queue on its row instead of overwriting each other.
  bool lock = write_ && c_.Dialect() == schema::Dialect::Postgres;
  std::optional<Player> p;
  // The columns are read by position: uid, then the texts, then the numbers. The select statement
  // and MainColumns must agree on that order.
  c_.Run(lock ? sql.selectPlayerForUpdate : sql.selectPlayer, {uid}, [&](const SqlRow& r) {
    p.emplace();
    int col = 0;
    p->uid = r.Int(col++);
    for (size_t i = 0; i < schema::MainColumns::Texts(); ++i) schema::MainColumns::SetText(*p, i, r.Text(col++));
    for (size_t i = 0; i < schema::MainColumns::Ints(); ++i) schema::MainColumns::SetInt(*p, i, r.Int(col++));
  });
  if (!p) return std::nullopt;
  p->loaded = parts;
  const auto& tables = schema::Children();
  for (size_t t = 0; t < tables.size(); ++t) {
    if (!(parts & tables[t].part)) continue;
    // One key column plus the values: a table with two values has rows of width 3.
    size_t width = 1 + tables[t].values.size();
    c_.Run(sql.children[t].select, {uid}, [&](const SqlRow& r) {
      Row row{};
      for (size_t i = 0; i < width; ++i) row[i] = r.Int(int(i));
      schema::AddRow(*p, tables[t], row);
    });
  }
  // State 1 marks a held payout, as in HeldPayouts. The number is counted from the payouts table
  // on each such load.
  if (parts & kWithdrawals)
    c_.Run("SELECT COUNT(*) FROM payouts WHERE state = 1 AND uid = ?", {uid},
           [&](const SqlRow& r) { p->heldPayouts = r.Int(0); });
  // Only a complete copy may serve as the basis for a save. With a partial one, rows of the tables
  // not loaded would be missing from the comparison, and their removal would go unnoticed.
  if (parts == kAllParts) loaded_[uid] = *p;
  return p;
}

// Writes the difference from the remembered copy, or replaces the child rows entirely if this
// transaction has no copy. A partly loaded player is refused because its unread tables look empty,
// and saving it would delete their rows.
void SqlTx::SavePlayer(const Player& p) {
  if (p.loaded != kAllParts) throw std::logic_error("saving a partly loaded player");
  const auto& sql = schema::Statements();
  auto before = loaded_.find(p.uid);
  const Player* old = before == loaded_.end() ? nullptr : &before->second;
  if (!old || schema::MainRowDiffers(*old, p)) {
    // In the statement's column order: uid, the texts, the numbers.
    std::vector<SqlArg> args{p.uid};
    // A SqlArg holds just a view of a text, so the strings behind the arguments must live until
    // Run returns.
    for (size_t i = 0; i < schema::MainColumns::Texts(); ++i) args.emplace_back(schema::MainColumns::Text(p, i));
    for (size_t i = 0; i < schema::MainColumns::Ints(); ++i) args.emplace_back(schema::MainColumns::Int(p, i));
    c_.Run(sql.upsertPlayer, args);
  }
  const auto& tables = schema::Children();
  for (size_t t = 0; t < tables.size(); ++t) {
    const auto& st = sql.children[t];
    std::vector<Row> now = schema::RowsOf(p, tables[t]);
    std::vector<Row> was = old ? schema::RowsOf(*old, tables[t]) : std::vector<Row>();
    if (!old) c_.Run(st.eraseAll, {p.uid});  // nothing known about what is stored: replace it all
    size_t width = 1 + tables[t].values.size();
    auto upsert = [&](const Row& r) {
      // The argument lists have a fixed length, so each width has its own case; the default passes
      // a key and three values. A table with more values needs a further case.
      switch (width) {
        case 1:
          c_.Run(st.upsert, {p.uid, r[0]});
          break;
        case 2:
          c_.Run(st.upsert, {p.uid, r[0], r[1]});
          break;
        case 3:
          c_.Run(st.upsert, {p.uid, r[0], r[1], r[2]});
          break;
        default:
          c_.Run(st.upsert, {p.uid, r[0], r[1], r[2], r[3]});
      }
    };
    // Both lists are sorted by key: walk them together.
    size_t i = 0, j = 0;
    // A key only in the old list is erased, a key only in the new one is inserted, and a shared
    // key is written if its row changed. Old keys 1, 3, 5 and new keys 1, 3, 4: 1 and 3 are
    // compared, 4 is inserted because it is below 5, then 5 is erased.
    while (i < was.size() || j < now.size()) {
      // The end of the new list is tested first, so now[j] is not read past its end.
      if (j == now.size() || (i < was.size() && was[i][0] < now[j][0])) {
        c_.Run(st.erase, {p.uid, was[i++][0]});
      } else if (i == was.size() || now[j][0] < was[i][0]) {
        upsert(now[j++]);
      } else {
        if (was[i] != now[j]) upsert(now[j]);
        ++i, ++j;
      }
    }
  }
  // The saved state becomes the basis for the next save. Otherwise a row added by this save and
  // removed before the next would stay in the database. The pointer old refers to this same entry,
  // so the assignment must come last.
  loaded_[p.uid] = p;
}
}  // namespace hsrv

namespace hsrv {
// Payout rows are kept. The remembered copy must go too: a later save of this uid would otherwise
// take the deleted rows as still stored and skip the unchanged ones.
void SqlTx::DeletePlayer(int64_t uid) {
  const auto& sql = schema::Statements();
  c_.Run("DELETE FROM players WHERE uid = ?", {uid});
  for (const auto& st : sql.children) c_.Run(st.eraseAll, {uid});
  c_.Run("DELETE FROM sessions WHERE uid = ?", {uid});
  loaded_.erase(uid);
}

void SqlTx::PutSession(const std::string& tokenHash, const Session& s) {
  c_.Run(
      "INSERT INTO sessions (token_hash, uid, expires_ms) VALUES (?, ?, ?)"
      " ON CONFLICT (token_hash) DO UPDATE SET uid = excluded.uid, expires_ms = excluded.expires_ms",
      {tokenHash, s.uid, s.expiresMs});
}

// Expired sessions are returned as well; the caller has to compare expiresMs with the time.
std::optional<Session> SqlTx::GetSession(const std::string& tokenHash) {
  std::optional<Session> s;
  c_.Run("SELECT uid, expires_ms FROM sessions WHERE token_hash = ?", {tokenHash}, [&](const SqlRow& r) {
    s = Session{r.Int(0), r.Int(1)};
  });
  return s;
}

// Deletes the player's expired sessions and those beyond the keep with the latest expiry. With
// keep 5 and seven live sessions, the two that expire first go. A session expiring exactly at
// nowMs does not count as expired.
void SqlTx::PruneSessions(int64_t uid, int64_t nowMs, int keep) {
  c_.Run(
      "DELETE FROM sessions WHERE uid = ? AND (expires_ms < ? OR token_hash NOT IN"
      " (SELECT token_hash FROM sessions WHERE uid = ? ORDER BY expires_ms DESC LIMIT ?))",
      {uid, nowMs, uid, int64_t(keep)});
}

std::optional<Payout> SqlTx::GetPayout(const std::string& orderId) {
  std::optional<Payout> p;
  c_.Run("SELECT uid, paycash_id, amount, at_ms, state FROM payouts WHERE order_id = ?", {orderId},
         [&](const SqlRow& r) {
           p = Payout{r.Int(0), int(r.Int(1)), r.Int(2), r.Int(3), int(r.Int(4))};
         });
  return p;
}

// Has no conflict clause, unlike PutSession, so it does not overwrite an order that is already
// stored.
void SqlTx::PutPayout(const std::string& orderId, const Payout& p) {
  c_.Run("INSERT INTO payouts (order_id, uid, paycash_id, amount, at_ms, state) VALUES (?, ?, ?, ?, ?, ?)",
         {orderId, p.uid, int64_t(p.paycashId), p.amount, p.atMs, int64_t(p.state)});
}

// An unknown order changes no row and raises no error.
void SqlTx::SetPayoutState(const std::string& orderId, int state) {
  c_.Run("UPDATE payouts SET state = ? WHERE order_id = ?", {int64_t(state), orderId});
}

// A uid of 0 selects the held payouts of all players, which is why it is bound twice. The order id
// settles the order among equal times.
std::vector<std::pair<std::string, Payout>> SqlTx::HeldPayouts(int64_t uid) {
  std::vector<std::pair<std::string, Payout>> out;
  c_.Run(
      "SELECT order_id, uid, paycash_id, amount, at_ms, state FROM payouts"
      " WHERE state = 1 AND (? = 0 OR uid = ?) ORDER BY at_ms, order_id",
      {uid, uid}, [&](const SqlRow& r) {
        out.push_back({r.Text(0), {r.Int(1), int(r.Int(2)), r.Int(3), r.Int(4), int(r.Int(5))}});
      });
  return out;
}

// Gives nullopt for a name that was never stored, which differs from a stored 0.
std::optional<int64_t> SqlTx::GetShared(const std::string& name) {
  std::optional<int64_t> v;
  c_.Run("SELECT value FROM shared_state WHERE name = ?", {name}, [&](const SqlRow& r) { v = r.Int(0); });
  return v;
}

void SqlTx::PutShared(const std::string& name, int64_t value) {
  c_.Run("INSERT INTO shared_state (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = excluded.value",
         {name, value});
}

// Adds and reads back in one statement, so processes sharing the database lose no addition. A
// missing name counts as 0: adding 5 returns 5, then adding -2 returns 3.
int64_t SqlTx::AddShared(const std::string& name, int64_t delta) {
  int64_t v = 0;
  c_.Run(
      "INSERT INTO shared_state (name, value) VALUES (?, ?)"
      " ON CONFLICT (name) DO UPDATE SET value = shared_state.value + excluded.value RETURNING value",
      {name, delta}, [&](const SqlRow& r) { v = r.Int(0); });
  return v;
}

// Child tables come from the schema, but the four others are listed by hand. schema_version is
// left alone, so the migrations are not run again on tables that still exist.
void SqlTx::DeleteEverything() {
  std::string sql = "DELETE FROM players; DELETE FROM sessions; DELETE FROM payouts; DELETE FROM shared_state;";
  for (const auto& t : schema::Children()) sql += std::string(" DELETE FROM ") + t.name + ";";
  c_.Script(sql);
  loaded_.clear();
}

int SqlTx::SchemaVersion() {
  int v = 0;
  c_.Run("SELECT version FROM schema_version", {}, [&](const SqlRow& r) { v = int(r.Int(0)); });
  return v;
}

// The stored version is the number of steps already applied. At version 3 with five steps,
// steps[3] and steps[4] run and 5 is stored. New steps therefore belong at the end; inserting or
// reordering them would make existing databases skip or repeat one.
int SqlTx::Migrate(SqlConn& c) {
  c.Script("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  std::optional<int64_t> version;
  c.Run("SELECT version FROM schema_version", {}, [&](const SqlRow& r) { version = r.Int(0); });
  if (!version) {
    // The UPDATE at the end needs a row to change, so a new database gets one with version 0.
    c.Run("INSERT INTO schema_version (version) VALUES (0)", {});
    version = 0;
  }
  auto steps = schema::Migrations(c.Dialect());
  // Must come before the loop, which would do nothing for a newer database, and the UPDATE would
  // then lower its version.
  if (*version > int64_t(steps.size()))
    throw std::runtime_error("the database is newer than this server (schema " + std::to_string(*version) + ")");
  for (size_t v = size_t(*version); v < steps.size(); ++v) c.Script(steps[v]);
  c.Run("UPDATE schema_version SET version = ?", {int64_t(steps.size())});
  return int(steps.size());
}
}  // namespace hsrv
