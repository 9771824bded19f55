#pragma once
// Host-name lookup awaited by a task: `auto r = co_await eng::LookupAwait("example.com");`
// The task resumes on the main thread; stopping it drops the answer.
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/dns/HostLookup.h"

namespace eng {

class LookupOperation : public Pending<LookupResult> {
 public:
  LookupId id = 0;
};

std::shared_ptr<LookupOperation> StartLookup(const std::string& host, HostLookup& lookup = HostLookup::Shared());

struct LookupAwait {
  explicit LookupAwait(const std::string& host, HostLookup& lookup = HostLookup::Shared())
      : op(StartLookup(host, lookup)), wait(op) {}
  bool await_ready() noexcept { return wait.await_ready(); }
  void await_suspend(Task::Handle h) noexcept { wait.await_suspend(h); }
  LookupResult await_resume() { return std::move(op->Value()); }

  std::shared_ptr<LookupOperation> op;
  WaitFor wait;
};

}  // namespace eng
