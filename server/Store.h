#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/PlayerState.h"
#include "server/Settings.h"

namespace hsrv {
// Where a withdrawal stands. A held one has its amount taken already, so it is never paid twice;
// an operator releases it (paid) or refuses it (the amount and the use go back to the player).
enum PayoutState : int { kPayoutPaid = 0, kPayoutHeld = 1, kPayoutRefused = 2 };

// A withdrawal paid out by the SDK's payment service, recorded once per payment order.
struct Payout {
  int64_t uid = 0;
  int paycashId = 0;
  int64_t amount = 0;  // 1/10000 yuan
  int64_t atMs = 0;
  int state = kPayoutPaid;
};

struct Session {
  int64_t uid = 0;
  int64_t expiresMs = 0;
};

// What one transaction can do. Implementations keep it small so a shared database can take the
// place of the local SQLite file when one machine is not enough.
class StoreTx {
 public:
  virtual ~StoreTx() = default;
  virtual std::optional<Player> LoadPlayer(int64_t uid, unsigned parts = kAllParts) = 0;
  virtual void SavePlayer(const Player& p) = 0;
  virtual void DeletePlayer(int64_t uid) = 0;  // with its sessions
  virtual void PutSession(const std::string& tokenHash, const Session& s) = 0;
  virtual std::optional<Session> GetSession(const std::string& tokenHash) = 0;
  // Drops the player's expired sessions and all but the newest `keep` of the others.
  virtual void PruneSessions(int64_t uid, int64_t nowMs, int keep) = 0;
  virtual std::optional<Payout> GetPayout(const std::string& orderId) = 0;
  virtual void PutPayout(const std::string& orderId, const Payout& p) = 0;
  virtual void SetPayoutState(const std::string& orderId, int state) = 0;
  // Withdrawals awaiting review, oldest first: one player's, or everyone's for uid 0.
  virtual std::vector<std::pair<std::string, Payout>> HeldPayouts(int64_t uid) = 0;
  // Named numbers every server process must see alike (the development clock's offset).
  virtual std::optional<int64_t> GetShared(const std::string& name) = 0;
  virtual void PutShared(const std::string& name, int64_t value) = 0;
  virtual int64_t AddShared(const std::string& name, int64_t delta) = 0;  // the new value (from 0 when unset)
};

class Store {
 public:
  virtual ~Store() = default;
  // Runs fn in one transaction: committed when fn returns, rolled back when it throws. Returns once
  // a write is durable. fn may run on another thread and, where several processes share the
  // database, more than once (after a conflict): it must only work on the transaction.
  virtual void Transact(bool write, const std::function<void(StoreTx&)>& fn) = 0;
  virtual void ResetAll() = 0;  // development reset: every player, session, payout and shared value gone
  virtual int SchemaVersion() = 0;
  virtual std::string Describe() const = 0;  // for the log: what and where, never a password
};

// The store a setting names: "postgresql://…" (or "postgres://…") for PostgreSQL, otherwise the
// SQLite file `db`.
std::unique_ptr<Store> OpenStore(const Settings& s);
}  // namespace hsrv
