// The PostgreSQL store as several server processes use it: stores of their own on one database
// (one per process), each with its pool.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>

#include "TestServer.h"
#include "server/PgStore.h"
#include "server/Schema.h"

namespace {
class Postgres : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!hstest::OnPostgres()) GTEST_SKIP() << "runs in the suite's PostgreSQL run (label server_postgresql)";
    url = hstest::FreshPostgresStore();
  }
  std::string url;
};

hsrv::Player Stored(hsrv::Store& s, int64_t uid) {
  std::optional<hsrv::Player> p;
  s.Transact(false, [&](hsrv::StoreTx& tx) { p = tx.LoadPlayer(uid); });
  if (!p) throw std::runtime_error("player not stored");
  return *p;
}

void SaveNew(hsrv::Store& s, int64_t uid, int64_t coins) {
  s.Transact(true, [&](hsrv::StoreTx& tx) {
    hsrv::Player p;
    p.uid = uid;
    p.copperCoin = coins;
    p.items = {{20001, 3}};
    tx.SavePlayer(p);
  });
}

TEST_F(Postgres, ProcessesStartingTogetherMigrateOnce) {
  std::vector<std::unique_ptr<hsrv::PgStore>> stores(4);
  std::vector<std::thread> starts;
  std::atomic<int> failed{0};
  for (auto& s : stores)
    starts.emplace_back([&] {
      try {
        s = std::make_unique<hsrv::PgStore>(url, 2);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        ++failed;
      }
    });
  for (auto& t : starts) t.join();
  ASSERT_EQ(failed, 0);
  for (auto& s : stores)
    EXPECT_EQ(s->SchemaVersion(), int(hsrv::schema::Migrations(hsrv::schema::Dialect::Postgres).size()));
  EXPECT_NE(stores[0]->Describe().find("127.0.0.1"), std::string::npos);
  EXPECT_EQ(stores[0]->Describe().find("password"), std::string::npos);
}

// The second process reads the player while the first has it loaded for a write: it waits for the
// first commit and builds on it, so both changes are kept.
TEST_F(Postgres, TwoProcessesWritingOnePlayerLoseNoUpdate) {
  hsrv::PgStore a(url, 2), b(url, 2);
  SaveNew(a, 7, 100);
  std::latch aLoaded(1);
  bool bSawCommit = false;
  std::thread first([&] {
    a.Transact(true, [&](hsrv::StoreTx& tx) {
      auto p = tx.LoadPlayer(7);
      aLoaded.count_down();
      std::this_thread::sleep_for(std::chrono::milliseconds(150));  // b is waiting meanwhile
      p->copperCoin += 10;
      p->items[20001] -= 1;
      tx.SavePlayer(*p);
    });
  });
  aLoaded.wait();
  b.Transact(true, [&](hsrv::StoreTx& tx) {
    auto p = tx.LoadPlayer(7);
    // The first writer's coins are in what the second one reads: it waited for that commit.
    bSawCommit = p->copperCoin == 110;
    p->copperCoin += 1;
    p->items[20001] -= 1;
    tx.SavePlayer(*p);
  });
  first.join();
  EXPECT_TRUE(bSawCommit) << "the second writer read the player before the first committed";
  hsrv::Player p = Stored(b, 7);
  EXPECT_EQ(p.copperCoin, 111);
  EXPECT_EQ(p.items[20001], 1);
}

// More transactions at once than connections: they queue for the pool, none is lost or refused;
// the development clock's shared offset adds up across both stores.
TEST_F(Postgres, ManyWritersShareASmallPool) {
  hsrv::PgStore a(url, 2), b(url, 3);
  SaveNew(a, 8, 0);
  std::vector<std::thread> writers;
  for (int i = 0; i < 16; ++i)
    writers.emplace_back([&, i] {
      for (int k = 0; k < 5; ++k) {
        hsrv::Store& s = i % 2 ? a : b;
        s.Transact(true, [&](hsrv::StoreTx& tx) {
          auto p = tx.LoadPlayer(8);
          p->copperCoin += 1;
          tx.SavePlayer(*p);
          tx.AddShared("clock_offset_ms", 1000);
        });
      }
    });
  for (auto& t : writers) t.join();
  EXPECT_EQ(Stored(a, 8).copperCoin, 80);
  a.Transact(false, [](hsrv::StoreTx& tx) { EXPECT_EQ(tx.GetShared("clock_offset_ms"), 80000); });
}

TEST_F(Postgres, AFailedTransactionLeavesNothingAndTheConnectionServesOn) {
  hsrv::PgStore s(url, 1);
  SaveNew(s, 9, 5);
  EXPECT_THROW(s.Transact(true,
                          [](hsrv::StoreTx& tx) {
                            auto p = tx.LoadPlayer(9);
                            p->copperCoin = 0;
                            tx.SavePlayer(*p);
                            throw std::runtime_error("refused halfway");
                          }),
               std::runtime_error);
  // A payout order used twice is a database error; the only connection is clean afterwards.
  s.Transact(true, [](hsrv::StoreTx& tx) { tx.PutPayout("o-1", {9, 101, 100, 1}); });
  EXPECT_THROW(s.Transact(true, [](hsrv::StoreTx& tx) { tx.PutPayout("o-1", {9, 101, 100, 1}); }), std::exception);
  EXPECT_EQ(Stored(s, 9).copperCoin, 5);
}
}  // namespace
