#include "server/PgStore.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "server/Log.h"
#include "server/SqlTx.h"

namespace hsrv {
namespace {
// A failed statement with its SQLSTATE, so a lost race can be told from a real failure.
struct PgError : std::runtime_error {
  PgError(std::string state, const std::string& what) : std::runtime_error(what), sqlstate(std::move(state)) {}
  std::string sqlstate;
};

bool LostRace(const std::string& state) {
  return state == "40001" || state == "40P01" || state == "23505";  // serialisation, deadlock, duplicate key
}

struct Result {
  PGresult* r;
  ~Result() { PQclear(r); }
};

class ResultRow final : public SqlRow {
 public:
  ResultRow(PGresult* r, int row) : r_(r), row_(row) {}
  int64_t Int(int col) const override { return std::strtoll(PQgetvalue(r_, row_, col), nullptr, 10); }
  std::string Text(int col) const override {
    return std::string(PQgetvalue(r_, row_, col), size_t(PQgetlength(r_, row_, col)));
  }

 private:
  PGresult* r_;
  int row_;
};

// The same statement text serves both databases: ? becomes $1, $2… (no statement of ours has a ?
// inside a quoted literal).
std::string Numbered(const std::string& sql) {
  std::string out;
  int n = 0;
  for (char ch : sql) {
    if (ch == '?')
      out += "$" + std::to_string(++n);
    else
      out += ch;
  }
  return out;
}

// host:port/database as user, for the log; never the password.
std::string Where(const std::string& url) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(url.c_str(), &err);
  if (!opts) {
    std::string msg = err ? err : "bad connection string";
    PQfreemem(err);
    throw std::runtime_error("store: " + msg);
  }
  std::unordered_map<std::string, std::string> v;
  for (PQconninfoOption* o = opts; o->keyword; ++o)
    if (o->val) v[o->keyword] = o->val;
  PQconninfoFree(opts);
  return "PostgreSQL " + (v.count("host") ? v["host"] : std::string("local")) + ":" +
         (v.count("port") ? v["port"] : std::string("5432")) + "/" + (v.count("dbname") ? v["dbname"] : std::string()) +
         (v.count("user") ? " as " + v["user"] : std::string());
}
}  // namespace

struct PgStore::Conn final : SqlConn {
  PGconn* pg = nullptr;
  std::unordered_map<std::string, std::string> prepared;  // statement text -> name

  ~Conn() override {
    if (pg) PQfinish(pg);
  }
  schema::Dialect Dialect() const override { return schema::Dialect::Postgres; }
  bool Broken() const { return PQstatus(pg) != CONNECTION_OK; }

  [[noreturn]] void Fail(PGresult* r, const std::string& what) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    throw PgError(state ? state : "",
                  "postgresql: " + what + ": " + (r ? PQresultErrorMessage(r) : PQerrorMessage(pg)));
  }
  void Script(const std::string& sql) override {
    Result r{PQexec(pg, sql.c_str())};
    auto st = PQresultStatus(r.r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail(r.r, "script");
  }
  using SqlConn::Run;
  void Run(const std::string& sql, const SqlArg* args, size_t count, const RowFn& row) override {
    auto it = prepared.find(sql);
    if (it == prepared.end()) {
      std::string name = "s" + std::to_string(prepared.size() + 1);
      Result r{PQprepare(pg, name.c_str(), Numbered(sql).c_str(), 0, nullptr)};
      if (PQresultStatus(r.r) != PGRES_COMMAND_OK) Fail(r.r, "prepare " + sql);
      it = prepared.emplace(sql, name).first;
    }
    // Every argument goes as text; the server parses it by the column it is compared with.
    std::vector<std::string> numbers(count);
    std::vector<const char*> values(count);
    std::vector<int> lengths(count);
    for (size_t i = 0; i < count; ++i) {
      if (args[i].text) {
        values[i] = args[i].s.data();
        lengths[i] = int(args[i].s.size());
      } else {
        numbers[i] = std::to_string(args[i].i);
        values[i] = numbers[i].c_str();
        lengths[i] = int(numbers[i].size());
      }
    }
    // Texts come from std::string, so each ends in a zero as the text format needs.
    Result r{PQexecPrepared(pg, it->second.c_str(), int(count), values.data(), lengths.data(), nullptr, 0)};
    auto st = PQresultStatus(r.r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail(r.r, "statement " + sql);
    if (row)
      for (int i = 0, n = PQntuples(r.r); i < n; ++i) row(ResultRow(r.r, i));
  }
};

PgStore::PgStore(std::string url, int poolSize) : url_(std::move(url)), where_(Where(url_)), poolSize_(poolSize) {
  if (poolSize_ < 1) throw std::runtime_error("store-pool must be at least 1");
  Conn* c = Acquire();
  try {
    // Several processes may start at once: one migrates, the others wait and find it done.
    c->Script("BEGIN");
    c->Script("SELECT pg_advisory_xact_lock(4242001)");
    SqlTx::Migrate(*c);
    c->Script("COMMIT");
  } catch (const std::exception& e) {
    PQexec(c->pg, "ROLLBACK");
    Release(c);
    throw std::runtime_error(where_ + ": " + e.what());
  }
  Release(c);
}

PgStore::~PgStore() = default;

std::string PgStore::Describe() const { return where_ + " (" + std::to_string(poolSize_) + " connections)"; }

std::unique_ptr<PgStore::Conn> PgStore::Connect() {
  auto c = std::make_unique<Conn>();
  c->pg = PQconnectdb(url_.c_str());
  if (!c->pg || PQstatus(c->pg) != CONNECTION_OK)
    throw std::runtime_error("cannot connect to " + where_ + ": " + (c->pg ? PQerrorMessage(c->pg) : "out of memory"));
  return c;
}

PgStore::Conn* PgStore::Acquire() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!idle_.empty()) {
      Conn* c = idle_.back();
      idle_.pop_back();
      return c;
    }
    if (int(conns_.size()) < poolSize_) {
      conns_.push_back(nullptr);  // the place is taken while connecting outside the lock
      size_t slot = conns_.size() - 1;
      lock.unlock();
      std::unique_ptr<Conn> made;
      try {
        made = Connect();
      } catch (...) {
        lock.lock();
        conns_.erase(conns_.begin() + std::ptrdiff_t(slot));
        throw;
      }
      lock.lock();
      conns_[slot] = std::move(made);
      return conns_[slot].get();
    }
    freed_.wait(lock);
  }
}

void PgStore::Release(Conn* c) {
  std::lock_guard lock(mutex_);
  if (c->Broken()) {
    // The database went away under it (restart, network): the next caller connects afresh.
    for (auto it = conns_.begin(); it != conns_.end(); ++it)
      if (it->get() == c) {
        conns_.erase(it);
        break;
      }
  } else {
    idle_.push_back(c);
  }
  freed_.notify_one();
}

void PgStore::Transact(bool write, const std::function<void(StoreTx&)>& fn) {
  constexpr int kAttempts = 8;
  for (int attempt = 1;; ++attempt) {
    Conn* c = Acquire();
    try {
      c->Script(write ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
      SqlTx tx(*c, write);
      fn(tx);
      // Returns once the commit is flushed (synchronous_commit); a transaction that had failed
      // answers ROLLBACK here, which must not pass for success.
      Result r{PQexec(c->pg, "COMMIT")};
      if (PQresultStatus(r.r) != PGRES_COMMAND_OK || std::string(PQcmdStatus(r.r)) != "COMMIT") c->Fail(r.r, "commit");
      Release(c);
      return;
    } catch (const PgError& e) {
      PQclear(PQexec(c->pg, "ROLLBACK"));
      Release(c);
      if (!LostRace(e.sqlstate) || attempt == kAttempts) throw;
      // Let the winner finish; a little jitter keeps two losers from meeting again.
      std::this_thread::sleep_for(std::chrono::microseconds(200 * attempt + std::rand() % 500));
    } catch (...) {
      PQclear(PQexec(c->pg, "ROLLBACK"));
      Release(c);
      throw;
    }
  }
}

void PgStore::ResetAll() {
  Transact(true, [](StoreTx& tx) { static_cast<SqlTx&>(tx).DeleteEverything(); });
}

int PgStore::SchemaVersion() {
  int v = 0;
  Transact(false, [&](StoreTx& tx) { v = static_cast<SqlTx&>(tx).SchemaVersion(); });
  return v;
}
}  // namespace hsrv
