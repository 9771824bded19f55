/*
 * Chooses the store backend from the settings text: a PostgreSQL address gives PgStore, an empty
 * text or "sqlite" gives SqliteStore, and anything else throws.
 */
#include "server/Store.h"

#include <stdexcept>

#include "server/PgStore.h"
#include "server/SqliteStore.h"

namespace hsrv {
std::unique_ptr<Store> OpenStore(const Settings& s) {
  if (s.store.rfind("postgresql://", 0) == 0 || s.store.rfind("postgres://", 0) == 0)
    return std::make_unique<PgStore>(s.store, s.storePool);
  if (!s.store.empty() && s.store != "sqlite")
    throw std::runtime_error("store must be sqlite or a postgresql:// address");
  return std::make_unique<SqliteStore>(s.db, s.syncFull);
}
}  // namespace hsrv
