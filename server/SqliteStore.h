#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

namespace hsrv {
// The player store in one SQLite file: WAL, prepared statements only, one connection per worker
// thread, schema versioned with forward migrations.
class SqliteStore final : public Store {
 public:
  SqliteStore(std::string path, bool syncFull);
  ~SqliteStore() override;
  void Transact(bool write, const std::function<void(StoreTx&)>& fn) override;
  void ResetAll() override;
  int SchemaVersion();

  struct Conn;

 private:
  Conn& ThreadConn();
  std::string path_;
  bool syncFull_;
  uint64_t id_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Conn>> conns_;
};
}  // namespace hsrv
