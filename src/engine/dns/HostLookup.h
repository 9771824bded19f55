#pragma once
// Host-name lookup: getaddrinfo runs on a worker thread, the answer is delivered on the main
// thread by Poll() (called once a frame).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace eng {

using LookupId = std::uint64_t;

struct LookupResult {
  bool ok = false;
  std::vector<std::string> addresses;  // numeric, IPv4 and IPv6
  std::string error;                   // resolver's message when !ok
};

class HostLookup {
 public:
  using Callback = std::function<void(const LookupResult&)>;

  HostLookup() = default;
  ~HostLookup();  // waits for running lookups; no callback runs
  HostLookup(const HostLookup&) = delete;
  HostLookup& operator=(const HostLookup&) = delete;

  static HostLookup& Shared();

  // The callback runs from a later Poll(), never inside Resolve.
  LookupId Resolve(const std::string& host, Callback done);
  void Cancel(LookupId id);
  bool IsPending(LookupId id) const;
  void Poll();
  // Blocks until the lookup has an answer or timeoutMs passed (tests and tools only).
  bool WaitFor(LookupId id, int timeoutMs);

  // Resolves synchronously on the calling thread.
  static LookupResult ResolveNow(const std::string& host);

 private:
  struct Job;
  mutable std::mutex mutex_;
  LookupId nextId_ = 1;
  std::unordered_map<LookupId, std::shared_ptr<Job>> jobs_;
  std::vector<std::pair<LookupId, std::shared_ptr<Job>>> delivering_;  // main thread only
};

}  // namespace eng
