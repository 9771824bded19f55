#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

namespace hsrv {
// The player store in PostgreSQL, shared by several server processes: a pool of connections per
// process, prepared statements only. A write runs at READ COMMITTED and locks each player it loads
// (SELECT … FOR UPDATE), so two processes serving one player take turns instead of losing an
// update; a read runs on one REPEATABLE READ snapshot. A transaction that loses a race
// (serialisation failure, deadlock, a duplicate first insert) is run again.
class PgStore final : public Store {
 public:
  // `url` is a libpq connection URI; a password belongs in PGPASSFILE or PGPASSWORD, not in it.
  PgStore(std::string url, int poolSize);
  ~PgStore() override;
  void Transact(bool write, const std::function<void(StoreTx&)>& fn) override;
  void ResetAll() override;
  int SchemaVersion() override;
  std::string Describe() const override;

  struct Conn;

 private:
  std::unique_ptr<Conn> Connect();
  Conn* Acquire();
  void Release(Conn* c);

  std::string url_;
  std::string where_;
  int poolSize_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Conn>> conns_;
  std::vector<Conn*> idle_;
};
}  // namespace hsrv
