#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <unordered_map>

#include "server/Log.h"
#include "server/SqlTx.h"

namespace hsrv {
namespace {
std::atomic<uint64_t> gNextStoreId{1};

// Errors name the database file: an operator must know which file is damaged or full.
std::string FileOf(sqlite3* db) {
  const char* f = db ? sqlite3_db_filename(db, "main") : nullptr;
  return f && *f ? f : "?";
}

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw std::runtime_error("database " + FileOf(db) + ": " + what + ": " + sqlite3_errmsg(db));
}

class StmtRow final : public SqlRow {
 public:
  explicit StmtRow(sqlite3_stmt* st) : st_(st) {}
  int64_t Int(int col) const override { return sqlite3_column_int64(st_, col); }
  std::string Text(int col) const override {
    auto p = sqlite3_column_text(st_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(st_, col))) : std::string();
  }

 private:
  sqlite3_stmt* st_;
};
}  // namespace

struct SqliteStore::Conn final : SqlConn {
  sqlite3* db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> stmts;

  ~Conn() override {
    for (auto& [sql, st] : stmts) sqlite3_finalize(st);
    if (db) sqlite3_close(db);
  }
  schema::Dialect Dialect() const override { return schema::Dialect::Sqlite; }

  void Script(const std::string& sql) override {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "?";
      sqlite3_free(err);
      throw std::runtime_error("database " + FileOf(db) + ": " + msg);
    }
  }
  using SqlConn::Run;
  void Run(const std::string& sql, const SqlArg* args, size_t count, const RowFn& row) override {
    sqlite3_stmt* st = Prepare(sql);
    struct Reset {
      sqlite3_stmt* st;
      ~Reset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
      }
    } reset{st};
    for (size_t i = 0; i < count; ++i) {
      const SqlArg& a = args[i];
      int rc = a.text ? sqlite3_bind_text(st, int(i + 1), a.s.data(), int(a.s.size()), SQLITE_TRANSIENT)
                      : sqlite3_bind_int64(st, int(i + 1), a.i);
      if (rc != SQLITE_OK) Fail(db, "bind");
    }
    StmtRow r(st);
    for (;;) {
      int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) return;
      if (rc != SQLITE_ROW) Fail(db, "step");
      if (row) row(r);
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

// A write waiting for the writer thread; its caller sleeps on `done`.
struct SqliteStore::Job {
  const std::function<void(StoreTx&)>* fn = nullptr;
  std::exception_ptr error;
  bool finished = false;
  std::condition_variable done;
};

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
  writer_ = Open();
  CheckIntact(*writer_);
  writer_->Script("PRAGMA journal_mode = WAL");
  writer_->Script("BEGIN IMMEDIATE");
  try {
    SqlTx::Migrate(*writer_);
    writer_->Script("COMMIT");
  } catch (const std::exception& e) {
    writer_->Script("ROLLBACK");
    throw std::runtime_error("database " + path_ + ": " + e.what());
  }
  // The writer leaves checkpoints to a thread of their own once the log has grown this much.
  writer_->Script("PRAGMA wal_autocheckpoint = 0");
  sqlite3_wal_hook(
      writer_->db,
      [](void* self, sqlite3*, const char*, int pages) {
        auto* store = static_cast<SqliteStore*>(self);
        if (pages >= 1000) {
          std::lock_guard lock(store->queueMutex_);
          store->checkpointDue_ = true;
          store->checkpointWake_.notify_one();
        }
        return SQLITE_OK;
      },
      this);
  checkpointer_ = Open();
  writerThread_ = std::thread([this] { WriterLoop(); });
  checkpointThread_ = std::thread([this] { CheckpointLoop(); });
}

SqliteStore::~SqliteStore() {
  {
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queueWake_.notify_one();
  checkpointWake_.notify_one();
  writerThread_.join();
  checkpointThread_.join();
  if (commits_ > 0)
    Log::Message("group commit: " + std::to_string(committed_) + " writes in " + std::to_string(commits_) + " commits");
}

std::string SqliteStore::Describe() const { return "SQLite " + path_; }

// A file with damaged pages would be served and fail every request that reads them: refused at
// start instead, naming the file.
void SqliteStore::CheckIntact(Conn& c) {
  std::string verdict;
  try {
    c.Run("PRAGMA quick_check(1)", std::initializer_list<SqlArg>{}, [&](const SqlRow& row) { verdict = row.Text(0); });
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(e.what()) +
                             " (the file is damaged: restore it from a backup or move it away)");
  }
  if (verdict != "ok")
    throw std::runtime_error("database " + path_ + " is damaged: " + verdict +
                             " (restore it from a backup or move it away)");
}

std::unique_ptr<SqliteStore::Conn> SqliteStore::Open() {
  auto conn = std::make_unique<Conn>();
  if (sqlite3_open_v2(path_.c_str(), &conn->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open database " + path_ + ": " + sqlite3_errmsg(conn->db));
  // Only another process (a second server, a tool) can hold the lock: this one has a single writer.
  sqlite3_busy_timeout(conn->db, 10000);
  conn->Script(syncFull_ ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  return conn;
}

SqliteStore::Conn& SqliteStore::ThreadConn() {
  // Store ids are never reused, so an entry left by a destroyed store is never found again.
  thread_local std::unordered_map<uint64_t, Conn*> mine;
  auto it = mine.find(id_);
  if (it != mine.end()) return *it->second;
  auto conn = Open();
  Conn* raw = conn.get();
  {
    std::lock_guard lock(connsMutex_);
    conns_.push_back(std::move(conn));
  }
  mine[id_] = raw;
  return *raw;
}

void SqliteStore::Transact(bool write, const std::function<void(StoreTx&)>& fn) {
  if (!write) {
    Conn& c = ThreadConn();
    // Prepared once per connection like every other statement: parsing BEGIN and COMMIT on every
    // request is measurable on the read path.
    c.Run("BEGIN", {});
    try {
      SqlTx tx(c, false);
      fn(tx);
      c.Run("COMMIT", {});
    } catch (...) {
      sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    return;
  }
  Job job;
  job.fn = &fn;
  {
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&job);
    queueWake_.notify_one();
    job.done.wait(lock, [&] { return job.finished; });
  }
  if (job.error) std::rethrow_exception(job.error);
}

void SqliteStore::WriterLoop() {
  std::vector<Job*> batch;
  for (;;) {
    {
      std::unique_lock lock(queueMutex_);
      queueWake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, nothing left to write
      batch.assign(queue_.begin(), queue_.end());
      queue_.clear();
    }
    RunBatch(batch);
    std::lock_guard lock(queueMutex_);
    ++commits_;
    for (Job* j : batch) {
      if (!j->error) ++committed_;
      j->finished = true;
      j->done.notify_one();
    }
  }
}

void SqliteStore::CheckpointLoop() {
  for (;;) {
    {
      std::unique_lock lock(queueMutex_);
      checkpointWake_.wait(lock, [&] { return stopping_ || checkpointDue_; });
      if (stopping_) break;
      checkpointDue_ = false;
    }
    // Passive: copies what no reader still needs and never blocks the writer.
    sqlite3_wal_checkpoint_v2(checkpointer_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  sqlite3_wal_checkpoint_v2(checkpointer_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// One transaction for the whole batch, each job inside its own savepoint: a job that fails is
// rolled back alone, the others are committed with one sync.
void SqliteStore::RunBatch(const std::vector<Job*>& batch) {
  Conn& c = *writer_;
  std::vector<Job*> inTx;
  auto failAll = [&](std::vector<Job*>& jobs) {
    for (Job* j : jobs)
      if (!j->error) j->error = std::current_exception();
    jobs.clear();
  };
  size_t next = 0;
  while (next < batch.size()) {
    try {
      c.Run("BEGIN IMMEDIATE", {});
    } catch (...) {
      for (size_t k = next; k < batch.size(); ++k) batch[k]->error = std::current_exception();
      return;
    }
    for (; next < batch.size(); ++next) {
      Job* job = batch[next];
      c.Run("SAVEPOINT job", {});
      try {
        SqlTx tx(c, true);
        (*job->fn)(tx);
        c.Run("RELEASE job", {});
        inTx.push_back(job);
      } catch (...) {
        job->error = std::current_exception();
        if (sqlite3_get_autocommit(c.db)) {
          // SQLite gave up the whole transaction (disk full, I/O error): the jobs before this one
          // went with it and are failed too; the rest start a new transaction.
          auto lost = std::make_exception_ptr(std::runtime_error("sqlite: transaction rolled back"));
          for (Job* j : inTx) j->error = lost;
          inTx.clear();
          ++next;
          break;
        }
        sqlite3_exec(c.db, "ROLLBACK TO job; RELEASE job", nullptr, nullptr, nullptr);
      }
    }
    if (sqlite3_get_autocommit(c.db)) continue;  // rolled back above; begin again for the rest
    try {
      c.Run("COMMIT", {});
    } catch (...) {
      sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
      failAll(inTx);
    }
    inTx.clear();
  }
}

std::pair<uint64_t, uint64_t> SqliteStore::GroupCounts() const {
  std::lock_guard lock(queueMutex_);
  return {commits_, committed_};
}

size_t SqliteStore::QueuedWrites() const {
  std::lock_guard lock(queueMutex_);
  return queue_.size();
}

void SqliteStore::ResetAll() {
  Transact(true, [](StoreTx& tx) { static_cast<SqlTx&>(tx).DeleteEverything(); });
}

int SqliteStore::SchemaVersion() {
  int v = 0;
  Transact(false, [&](StoreTx& tx) { v = static_cast<SqlTx&>(tx).SchemaVersion(); });
  return v;
}
}  // namespace hsrv
