// On PostgreSQL the whole suite is skipped, saying why, only when its server binaries are missing.
#include <gtest/gtest.h>

#include "TestServer.h"

namespace {
class PostgresPresent : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!hstest::OnPostgres()) return;
    std::ifstream missing(hstest::fs::path(hstest::PostgresDir()) / "missing");
    std::string why;
    if (std::getline(missing, why)) GTEST_SKIP() << why;
  }
};
[[maybe_unused]] const auto* kRegistered = ::testing::AddGlobalTestEnvironment(new PostgresPresent);
}  // namespace
