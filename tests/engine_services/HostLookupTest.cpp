/*
 * Checks name lookups that are resolved in the background and handed over on the caller's thread.
 * Resolve returns an id, WaitFor blocks until that lookup has finished, and Poll runs the
 * callback, so callbacks may safely write to a test's locals.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/dns/HostLookup.h"

namespace {

TEST(HostLookup, AnswerArrivesOnPollNotOnWorker) {
  eng::HostLookup lookup;
  std::optional<eng::LookupResult> got;
  auto id = lookup.Resolve("localhost", [&](const eng::LookupResult& r) { got = r; });
  ASSERT_TRUE(lookup.WaitFor(id, 5000));
  EXPECT_FALSE(got) << "delivered before Poll";
  lookup.Poll();
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok) << got->error;
  EXPECT_FALSE(got->addresses.empty());
  EXPECT_FALSE(lookup.IsPending(id));
}

TEST(HostLookup, NumericAndUnresolvableNames) {
  struct Case {
    const char* host;
    bool ok;
  };
  // Numeric IPv4 and IPv6 addresses count as valid names. The empty name must come back as a
  // failure with a text.
  for (Case c : {Case{"127.0.0.1", true}, Case{"::1", true}, Case{"no-such-host.invalid", false}, Case{"", false}}) {
    auto r = eng::HostLookup::ResolveNow(c.host);
    EXPECT_EQ(r.ok, c.ok) << c.host << " " << r.error;
    if (!c.ok) {
      EXPECT_FALSE(r.error.empty()) << c.host;
    }
  }
}

TEST(HostLookup, CancelledLookupNeverCallsBack) {
  eng::HostLookup lookup;
  int calls = 0;
  auto a = lookup.Resolve("localhost", [&](const eng::LookupResult&) { ++calls; });
  auto b = lookup.Resolve("localhost", [&](const eng::LookupResult&) { ++calls; });
  // The answer to a may already be waiting for delivery when it is cancelled, and Cancel must drop
  // it even then. The second Poll checks that b is not delivered twice.
  lookup.WaitFor(b, 5000);
  lookup.Cancel(a);
  lookup.Poll();
  EXPECT_EQ(calls, 1);
  lookup.Poll();
  EXPECT_EQ(calls, 1);
}

}  // namespace
