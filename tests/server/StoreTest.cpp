// The SQLite store: every field survives a round trip, migrations move old files forward.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TestServer.h"
#include "server/SqliteStore.h"

namespace {
namespace fs = std::filesystem;

class StoreFile : public ::testing::Test {
 protected:
  fs::path dir = hstest::MakeTempDir();
  std::string path = (dir / "game.db").string();
  ~StoreFile() override { fs::remove_all(dir); }

  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
};

hsrv::Player Sample(int64_t uid) {
  hsrv::Player p;
  p.uid = uid;
  p.productId = 10001;
  p.openid = "o";
  p.nickname = "小明";
  p.headimgurl = "https://example.invalid/a.png";
  p.reward = 123;
  p.copperCoin = 4567;
  p.golden = 89;
  p.orderLevel = 7;
  p.surpriseFood = 1;
  p.offlinePendingS = 3600;
  p.guideStartId = 30003;
  p.clockInDay = 4;
  p.doubleSales = 3;
  p.lastCustomerMs = 1700000000123;
  p.plots = {{101, true, 20001, 1700000009000}, {102, false, 0, 0}};
  p.cookers = {{201, true, 30001, 5}};
  p.items = {{20001, 2}, {30001, 4}};
  p.crops = {20001, 20002};
  p.facilities = {{1, 3}, {2, 1}};
  p.tasks = {{1, {2, 1}}, {3, {10, 2}}};
  p.milestones = {1, 2};
  p.withdrawals = {{101, 1}};
  return p;
}

TEST_F(StoreFile, PlayersRoundTripAndStayApart) {
  hsrv::SqliteStore store(path, true);
  store.Transact(true, [](hsrv::StoreTx& tx) {
    tx.SavePlayer(Sample(1));
    tx.SavePlayer(Sample(2));
  });
  std::optional<hsrv::Player> a, b;
  store.Transact(false, [&](hsrv::StoreTx& tx) { a = tx.LoadPlayer(1); });
  ASSERT_TRUE(a);
  hsrv::Player want = Sample(1);
  EXPECT_EQ(a->nickname, want.nickname);
  EXPECT_EQ(a->copperCoin, want.copperCoin);
  EXPECT_EQ(a->orderLevel, want.orderLevel);
  EXPECT_EQ(a->guideStartId, want.guideStartId);
  EXPECT_EQ(a->lastCustomerMs, want.lastCustomerMs);
  EXPECT_EQ(a->doubleSales, want.doubleSales);
  ASSERT_EQ(a->plots.size(), 2u);
  EXPECT_EQ(a->plots[0].endMs, want.plots[0].endMs);
  EXPECT_FALSE(a->plots[1].unlocked);
  ASSERT_EQ(a->cookers.size(), 1u);
  EXPECT_EQ(a->items, want.items);
  EXPECT_EQ(a->crops, want.crops);
  EXPECT_EQ(a->facilities, want.facilities);
  EXPECT_EQ(a->tasks[3].state, 2);
  EXPECT_EQ(a->milestones, want.milestones);
  EXPECT_EQ(a->withdrawals, want.withdrawals);

  // A failed transaction leaves nothing behind.
  EXPECT_THROW(store.Transact(true,
                              [](hsrv::StoreTx& tx) {
                                hsrv::Player p = Sample(1);
                                p.copperCoin = 0;
                                tx.SavePlayer(p);
                                throw std::runtime_error("refused halfway");
                              }),
               std::runtime_error);
  store.Transact(false, [&](hsrv::StoreTx& tx) { a = tx.LoadPlayer(1); });
  EXPECT_EQ(a->copperCoin, 4567);

  store.Transact(true, [](hsrv::StoreTx& tx) { tx.DeletePlayer(1); });
  store.Transact(false, [&](hsrv::StoreTx& tx) {
    a = tx.LoadPlayer(1);
    b = tx.LoadPlayer(2);
  });
  EXPECT_FALSE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->items.size(), 2u);
}

TEST_F(StoreFile, OlderFilesAreMigratedAndNewerOnesRefused) {
  {
    hsrv::SqliteStore store(path, false);
    store.Transact(true, [](hsrv::StoreTx& tx) { tx.SavePlayer(Sample(1)); });
  }
  // Back to the first schema: no payouts, no double-sale counter.
  Sql("DROP TABLE payouts; ALTER TABLE players DROP COLUMN double_sales; UPDATE schema_version SET version = 1;");
  {
    hsrv::SqliteStore store(path, false);
    EXPECT_EQ(store.SchemaVersion(), 4);
    store.Transact(true, [](hsrv::StoreTx& tx) { tx.PutPayout("o-1", {1, 101, 3000, 5}); });
    std::optional<hsrv::Player> kept;
    store.Transact(false, [&](hsrv::StoreTx& tx) { kept = tx.LoadPlayer(1); });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->copperCoin, 4567);
    EXPECT_EQ(kept->doubleSales, 0);
  }
  // A file from before the review: its payouts were all paid.
  Sql("DROP INDEX payouts_state; ALTER TABLE payouts DROP COLUMN state; UPDATE schema_version SET version = 3;");
  {
    hsrv::SqliteStore store(path, false);
    EXPECT_EQ(store.SchemaVersion(), 4);
    store.Transact(false, [](hsrv::StoreTx& tx) {
      EXPECT_EQ(tx.GetPayout("o-1")->state, hsrv::kPayoutPaid);
      EXPECT_TRUE(tx.HeldPayouts(0).empty());
    });
  }
  Sql("UPDATE schema_version SET version = 99;");
  EXPECT_THROW(hsrv::SqliteStore(path, false), std::runtime_error);
}
}  // namespace
