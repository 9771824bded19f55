/*
 * Runs each lookup on a thread of its own and hands the answers to callbacks from Poll. Resolve
 * files a Job in jobs_ and starts its worker, which stores the result and sets finished under the
 * job's own mutex. Poll takes finished jobs out, joins their threads and calls back with mutex_
 * released, so a callback may start or cancel lookups.
 */
#include "engine/dns/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstring>

namespace eng {

// Shared by the map and the worker's lambda, so it lives until both let go. m guards finished and
// result; the worker never touches done.
struct HostLookup::Job {
  std::string host;
  Callback done;
  std::thread worker;
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;
  LookupResult result;
};

HostLookup::~HostLookup() {
  std::unordered_map<LookupId, std::shared_ptr<Job>> jobs;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that the joins, which may last as long as the resolver takes, don't hold
    // mutex_.
    jobs.swap(jobs_);
  }
  for (auto& [id, job] : jobs)
    if (job->worker.joinable()) job->worker.join();
}

HostLookup& HostLookup::Shared() {
  static HostLookup lookup;
  return lookup;
}

LookupResult HostLookup::ResolveNow(const std::string& host) {
  LookupResult r;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Naming one socket type keeps getaddrinfo from listing each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0) {
    // For EAI_SYSTEM the real cause is in errno.
    r.error = rc == EAI_SYSTEM ? std::string(std::strerror(errno)) : std::string(::gai_strerror(rc));
    return r;
  }
  for (addrinfo* a = list; a; a = a->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* src = a->ai_family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
    if (::inet_ntop(a->ai_family, src, text, sizeof text)) {
      std::string s = text;
      // Drops repeats but keeps the resolver's order.
      bool seen = false;
      for (auto& x : r.addresses) seen = seen || x == s;
      if (!seen) r.addresses.push_back(std::move(s));
    }
  }
  ::freeaddrinfo(list);
  r.ok = !r.addresses.empty();
  if (!r.ok) r.error = "no address";
  return r;
}

LookupId HostLookup::Resolve(const std::string& host, Callback done) {
  auto job = std::make_shared<Job>();
  job->host = host;
  job->done = std::move(done);
  LookupId id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    jobs_.emplace(id, job);
  }
  // The worker touches only its own job, so a cancelled lookup can finish harmlessly.
  job->worker = std::thread([job] {
    LookupResult r = ResolveNow(job->host);
    std::lock_guard lock(job->m);
    job->result = std::move(r);
    job->finished = true;
    job->cv.notify_all();
  });
  return id;
}

void HostLookup::Cancel(LookupId id) {
  // An answer in the current Poll has already left jobs_, so a callback cancelling another one is
  // served here.
  for (auto& [did, djob] : delivering_)
    if (did == id) djob->done = nullptr;
  std::shared_ptr<Job> job;
  {
    std::lock_guard lock(mutex_);
    auto it = jobs_.find(id);
    if (it == jobs_.end()) return;
    job = it->second;
    jobs_.erase(it);
  }
  job->done = nullptr;
  // Let the thread finish on its own; it holds the job alive.
  if (job->worker.joinable()) job->worker.detach();
}

bool HostLookup::IsPending(LookupId id) const {
  std::lock_guard lock(mutex_);
  return jobs_.count(id) != 0;
}

void HostLookup::Poll() {
  std::vector<std::pair<LookupId, std::shared_ptr<Job>>> ready;
  {
    std::lock_guard lock(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end();) {
      bool fin;
      {
        // Lock order is mutex_, then the job's m. Workers take only m, so the two can't deadlock.
        std::lock_guard jl(it->second->m);
        fin = it->second->finished;
      }
      if (fin) {
        ready.emplace_back(it->first, it->second);
        it = jobs_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& [id, job] : ready)
    if (job->worker.joinable()) job->worker.join();
  // The copy shares the jobs, so a done cleared by Cancel is seen by the loop below.
  delivering_ = ready;
  for (auto& [id, job] : ready) {
    if (!job->done) continue;
    // Moved to a local so that a callback cancelling its own id doesn't destroy the function being
    // run.
    auto done = std::move(job->done);
    job->done = nullptr;
    done(job->result);
  }
  delivering_.clear();
}

// True means only that the answer is there; Poll still has to deliver it. False means a timeout or
// an id that is no longer pending.
bool HostLookup::WaitFor(LookupId id, int timeoutMs) {
  std::shared_ptr<Job> job;
  {
    std::lock_guard lock(mutex_);
    auto it = jobs_.find(id);
    if (it == jobs_.end()) return false;
    job = it->second;
  }
  std::unique_lock lock(job->m);
  return job->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return job->finished; });
}

}  // namespace eng
