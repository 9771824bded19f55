#pragma once
// The operator's review of held withdrawals. A local command on the server's own database, so no
// player request can ever reach it.
#include <iosfwd>
#include <string>
#include <vector>

#include "server/Store.h"

namespace hsrv {
// Releases (pays) or refuses a held withdrawal; a refusal gives the amount and the use back to the
// player. Returns an error text when the order is unknown or not held.
std::string ReleasePayout(Store& store, const std::string& orderId);
std::string RefusePayout(Store& store, const std::string& orderId);
void ListHeldPayouts(Store& store, std::ostream& out);

// `review list|release ORDER|refuse ORDER [server options]`; the exit code.
int RunReviewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
}  // namespace hsrv
