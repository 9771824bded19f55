#include "server/Store.h"

#include "server/SqliteStore.h"

namespace hsrv {
std::unique_ptr<Store> OpenStore(const Settings& s) { return std::make_unique<SqliteStore>(s.db, s.syncFull); }
}  // namespace hsrv
