#pragma once
// The embedded JVM cannot be unloaded and its threads outlive static destruction, where tearing SDL
// down under them can crash a process whose tests all passed. Suites that start the VM register
// this: once the tests are done it runs `shutdown` (stop the server, remove files), then leaves
// with gtest's verdict.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/java/SanitizerNotes.h"

#if defined(__SANITIZE_THREAD__)
namespace hstest {
inline std::atomic<int> gThreadReports{0};
}
// Leaving by _Exit skips the sanitizer's own exit code, so the reports it printed are counted here.
extern "C" inline __attribute__((used)) void __tsan_on_report(const void*) { ++hstest::gThreadReports; }
#endif

namespace hstest {

class LeaveAfterTests : public ::testing::Environment {
 public:
  explicit LeaveAfterTests(std::function<void()> shutdown) : shutdown_(std::move(shutdown)) {}
  void TearDown() override {
    if (shutdown_) shutdown_();
    std::fflush(nullptr);
    bool passed = ::testing::UnitTest::GetInstance()->Passed();
#if defined(__SANITIZE_THREAD__)
    if (gThreadReports.load() > 0) {
      std::fprintf(stderr, "ThreadSanitizer reported %d warnings\n", gThreadReports.load());
      passed = false;
    }
#endif
    std::_Exit(passed ? 0 : 1);
  }

 private:
  std::function<void()> shutdown_;
};

}  // namespace hstest
