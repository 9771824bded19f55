// Renewing a session the server ended: one login for every request that waits, and none while held
// (an account being deleted must not be logged in again).
#include <gtest/gtest.h>

#include <functional>

#include "game/net/SessionRenewal.h"

namespace {

class SessionRenewalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionRenewal::ResetForTests();
    SessionRenewal::SetRenewer([this](std::function<void(bool)> done) {
      ++logins;
      finish = std::move(done);
    });
  }
  void TearDown() override { SessionRenewal::ResetForTests(); }

  int logins = 0;
  std::function<void(bool)> finish;
};

TEST_F(SessionRenewalTest, WaitersShareOneLogin) {
  auto first = SessionRenewal::Join();
  auto second = SessionRenewal::Join();
  EXPECT_EQ(first, second);
  EXPECT_EQ(logins, 1);
  EXPECT_FALSE(first->done);
  ASSERT_TRUE(finish);
  finish(true);
  EXPECT_TRUE(first->done);
  EXPECT_TRUE(first->ok);
  EXPECT_FALSE(SessionRenewal::Running());
}

TEST_F(SessionRenewalTest, HeldRenewalFailsAtOnceWithoutALoginAndReleasedItLogsInAgain) {
  SessionRenewal::Hold(true);
  auto held = SessionRenewal::Join();
  EXPECT_TRUE(held->done);
  EXPECT_FALSE(held->ok);
  EXPECT_EQ(logins, 0);
  EXPECT_FALSE(SessionRenewal::Running());

  SessionRenewal::Hold(false);
  auto renewed = SessionRenewal::Join();
  EXPECT_FALSE(renewed->done);
  EXPECT_EQ(logins, 1);
  finish(true);
  EXPECT_TRUE(renewed->ok);
}

}  // namespace
