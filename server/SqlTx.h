#pragma once
#include <unordered_map>

#include "server/SqlConn.h"
#include "server/Store.h"

namespace hsrv {
// A store transaction over any SQL connection. A player loaded whole is remembered, so saving it
// writes only the rows that changed.
class SqlTx final : public StoreTx {
 public:
  // A writing transaction locks each player it loads where the database can (other processes wait).
  SqlTx(SqlConn& c, bool write) : c_(c), write_(write) {}

  std::optional<Player> LoadPlayer(int64_t uid, unsigned parts = kAllParts) override;
  void SavePlayer(const Player& p) override;
  void DeletePlayer(int64_t uid) override;
  void PutSession(const std::string& tokenHash, const Session& s) override;
  std::optional<Session> GetSession(const std::string& tokenHash) override;
  void PruneSessions(int64_t uid, int64_t nowMs, int keep) override;
  std::optional<Payout> GetPayout(const std::string& orderId) override;
  void PutPayout(const std::string& orderId, const Payout& p) override;
  void SetPayoutState(const std::string& orderId, int state) override;
  std::vector<std::pair<std::string, Payout>> HeldPayouts(int64_t uid) override;
  std::optional<int64_t> GetShared(const std::string& name) override;
  void PutShared(const std::string& name, int64_t value) override;
  int64_t AddShared(const std::string& name, int64_t delta) override;

  void DeleteEverything();
  int SchemaVersion();
  // Brings the schema to the newest version; the caller holds the transaction (and any lock).
  static int Migrate(SqlConn& c);

 private:
  SqlConn& c_;
  bool write_;
  std::unordered_map<int64_t, Player> loaded_;  // as stored, by uid
};
}  // namespace hsrv
