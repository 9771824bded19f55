#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Store.h"

namespace hsrv {
// The player store in one SQLite file: WAL, prepared statements only, schema versioned with forward
// migrations. Reads run on one connection per worker thread. Writes queue for one writer thread,
// which commits every write that arrived while the previous commit was syncing as one transaction
// (one sync for all of them) and answers each caller once its data is on disk.
class SqliteStore final : public Store {
 public:
  SqliteStore(std::string path, bool syncFull);
  ~SqliteStore() override;
  void Transact(bool write, const std::function<void(StoreTx&)>& fn) override;
  void ResetAll() override;
  int SchemaVersion() override;
  std::string Describe() const override;

  struct Conn;
  struct Job;
  // Writes committed together so far, for the log and the benchmark: commits and transactions.
  std::pair<uint64_t, uint64_t> GroupCounts() const;
  size_t QueuedWrites() const;  // waiting for the writer

 private:
  Conn& ThreadConn();
  std::unique_ptr<Conn> Open();
  void CheckIntact(Conn& c);
  void WriterLoop();
  void CheckpointLoop();
  void RunBatch(const std::vector<Job*>& batch);

  std::string path_;
  bool syncFull_;
  uint64_t id_;
  std::mutex connsMutex_;
  std::vector<std::unique_ptr<Conn>> conns_;

  std::unique_ptr<Conn> writer_;
  mutable std::mutex queueMutex_;
  std::condition_variable queueWake_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  uint64_t commits_ = 0, committed_ = 0;
  std::thread writerThread_;

  // Copies the log back into the database file off the writer's path, so no commit waits for it.
  std::unique_ptr<Conn> checkpointer_;
  std::condition_variable checkpointWake_;
  bool checkpointDue_ = false;
  std::thread checkpointThread_;
};
}  // namespace hsrv
