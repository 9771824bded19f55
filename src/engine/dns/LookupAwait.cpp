/*
 * Wraps a lookup as an operation that its answer completes; the callback holds it weakly, so an
 * answer for a dropped one is ignored.
 */
#include "engine/dns/LookupAwait.h"

namespace eng {

std::shared_ptr<LookupOperation> StartLookup(const std::string& host, HostLookup& lookup) {
  auto op = std::make_shared<LookupOperation>();
  std::weak_ptr<LookupOperation> weak = op;
  op->id = lookup.Resolve(host, [weak](const LookupResult& r) {
    if (auto o = weak.lock()) o->Complete(r);
  });
  // Kept as a plain pointer, so the lookup object must still exist when a task is stopped.
  HostLookup* owner = &lookup;
  LookupId id = op->id;
  op->SetOnCancel([owner, id] { owner->Cancel(id); });
  return op;
}

}  // namespace eng
