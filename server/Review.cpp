/*
 * Lets an operator list held withdrawals and settle one by order id. RunReviewCommand checks the
 * arguments, opens the store and calls the listing, the release or the refusal; the last two share
 * Decide, which finds the payout, checks that it is still held and applies the change in the same
 * transaction. Releasing only marks the order paid, while refusing also undoes what PayOut took
 * from the player.
 */
#include "server/Review.h"

#include <iomanip>
#include <ostream>

#include "server/Game.h"
#include "server/Settings.h"

namespace hsrv {
namespace {
// Runs `decide` on a held payout inside one transaction; the error text, or empty.
template <class F>
std::string Decide(Store& store, const std::string& orderId, F&& decide) {
  std::string error;
  // PgStore runs this lambda again after a lost race, so a decision must change stored data only
  // through tx.
  store.Transact(true, [&](StoreTx& tx) {
    auto payout = tx.GetPayout(orderId);
    if (!payout) {
      error = "no withdrawal with order " + orderId;
      return;
    }
    // A settled order is turned away, so a second refusal cannot give the amount back twice.
    if (payout->state != kPayoutHeld) {
      error = "withdrawal " + orderId + " is not held (already " + (payout->state == kPayoutPaid ? "paid" : "refused") +
              ")";
      return;
    }
    decide(tx, *payout);
  });
  return error;
}
}  // namespace

std::string ReleasePayout(Store& store, const std::string& orderId) {
  return Decide(store, orderId, [&](StoreTx& tx, const Payout&) { tx.SetPayoutState(orderId, kPayoutPaid); });
}

std::string RefusePayout(Store& store, const std::string& orderId) {
  return Decide(store, orderId, [&](StoreTx& tx, const Payout& payout) {
    if (auto p = tx.LoadPlayer(payout.uid)) {
      (game::IsYuanbaoOption(payout.paycashId) ? p->golden : p->reward) += payout.amount;
      auto used = p->withdrawals.find(payout.paycashId);
      // Undoes PayOut's count: 2 uses become 1, while a single use becomes 0 and its entry goes,
      // which StateOf reads as unused.
      if (used != p->withdrawals.end() && --used->second <= 0) p->withdrawals.erase(used);
      tx.SavePlayer(*p);
    }
    tx.SetPayoutState(orderId, kPayoutRefused);
  });
}

void ListHeldPayouts(Store& store, std::ostream& out) {
  store.Transact(false, [&](StoreTx& tx) {
    auto held = tx.HeldPayouts(0);
    out << held.size() << " withdrawal(s) held for review\n";
    for (auto& [order, p] : held)
      out << order << "  player " << p.uid << "  option " << p.paycashId << "  " << std::fixed << std::setprecision(2)
          << double(p.amount) / 10000.0 << " yuan  at " << p.atMs << '\n';
  });
}

// Returns 0 on success or help, 1 when the order or the store fails, and 2 for bad arguments.
int RunReviewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string usage =
      "usage: homestead-server review list|release ORDER|refuse ORDER [--db FILE | --store URL | --settings FILE]\n";
  if (args.empty()) {
    err << usage;
    return 2;
  }
  const std::string& action = args[0];
  bool decide = action == "release" || action == "refuse";
  if (!decide && action != "list") {
    err << "unknown review action " << action << "\n" << usage;
    return 2;
  }
  // An option in the order's place, as in "release --db FILE", counts as a missing id.
  if (decide && (args.size() < 2 || args[1].rfind("--", 0) == 0)) {
    err << "review " << action << " needs the order id\n" << usage;
    return 2;
  }
  Settings settings;
  bool help = false;
  if (auto e = ParseSettings({args.begin() + (decide ? 2 : 1), args.end()}, settings, help)) {
    err << "homestead-server review: " << *e << "\n" << usage;
    return 2;
  }
  if (help) {
    out << usage;
    return 0;
  }
  try {
    auto opened = OpenStore(settings);
    Store& store = *opened;
    if (!decide) {
      ListHeldPayouts(store, out);
      return 0;
    }
    std::string e = action == "release" ? ReleasePayout(store, args[1]) : RefusePayout(store, args[1]);
    if (!e.empty()) {
      err << "homestead-server review: " << e << "\n";
      return 1;
    }
    out << "withdrawal " << args[1] << (action == "release" ? " released" : " refused") << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << "homestead-server review: " << e.what() << "\n";
    return 1;
  }
}
}  // namespace hsrv
