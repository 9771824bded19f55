#pragma once
// The embedded JVM cannot be unloaded and its threads outlive static destruction, where tearing SDL
// down under them can crash a process whose tests all passed. Suites that start the VM register
// this: once the tests are done it runs `shutdown` (stop the server, remove files), then leaves
// with gtest's verdict.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace hstest {

class LeaveAfterTests : public ::testing::Environment {
 public:
  explicit LeaveAfterTests(std::function<void()> shutdown) : shutdown_(std::move(shutdown)) {}
  void TearDown() override {
    if (shutdown_) shutdown_();
    std::fflush(nullptr);
    std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
  }

 private:
  std::function<void()> shutdown_;
};

}  // namespace hstest
