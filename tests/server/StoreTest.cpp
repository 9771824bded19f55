// The stores: every field survives a round trip (SQLite and PostgreSQL); in the SQLite file a save
// writes only the rows that changed, writes arriving together share one commit, migrations move
// old files forward.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <latch>

#include "TestServer.h"
#include "server/SqliteStore.h"

namespace {
namespace fs = std::filesystem;

// Fixture for tests that work on a database file of their own. GoogleTest builds a new fixture for
// each test, so a test starts with an empty directory and can't see another's rows. dir must stay
// declared before path, since members are initialized in declaration order and path is built from
// dir. The destructor runs after the test body's locals are gone, so a store opened there has
// closed its files before the directory is removed.
class StoreFile : public ::testing::Test {
 protected:
  fs::path dir = hstest::MakeTempDir();
  std::string path = (dir / "game.db").string();
  ~StoreFile() override { fs::remove_all(dir); }

  // Runs statements over a separate SQLite connection, past the store, to put the file into states
  // the store itself would not produce. A failed ASSERT here returns from this helper, not from
  // the calling test.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
};

// Everything except uid is fixed, so a test can call Sample(1) again to get the expected values
// instead of keeping a copy. Other tests count on these numbers, such as 4567 coins and two of
// item 20001.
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
  // One unlocked plot with a crop and an end time, and one locked and empty, so both shapes go
  // through the store.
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

// The tests of the SQLite file itself; the suite's PostgreSQL run has its own in PostgresTest.cpp.
#define SQLITE_FILE_ONLY() \
  if (hstest::OnPostgres()) GTEST_SKIP() << "about the SQLite file"

// Goes through OpenStore with the suite's settings, so the same checks run against whichever store
// the run has selected.
TEST_F(StoreFile, PlayersRoundTripAndStayApart) {
  hsrv::Settings settings;
  hstest::UseTestStore(settings, dir);
  auto opened = hsrv::OpenStore(settings);
  hsrv::Store& store = *opened;
  store.Transact(true, [](hsrv::StoreTx& tx) {
    tx.SavePlayer(Sample(1));
    tx.SavePlayer(Sample(2));
  });
  std::optional<hsrv::Player> a, b;
  // The flag is true for transactions that write and false for those that just read.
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
                                // The save comes before the throw so that there is a pending write
                                // to undo. The exception must also reach the caller, and the next
                                // read must still find 4567 coins, not 0.
                                hsrv::Player p = Sample(1);
                                p.copperCoin = 0;
                                tx.SavePlayer(p);
                                throw std::runtime_error("refused halfway");
                              }),
               std::runtime_error);
  store.Transact(false, [&](hsrv::StoreTx& tx) { a = tx.LoadPlayer(1); });
  EXPECT_EQ(a->copperCoin, 4567);

  // Both players were saved with the same item ids, so a delete that matched on anything but the
  // uid would also empty player 2.
  store.Transact(true, [](hsrv::StoreTx& tx) { tx.DeletePlayer(1); });
  store.Transact(false, [&](hsrv::StoreTx& tx) {
    a = tx.LoadPlayer(1);
    b = tx.LoadPlayer(2);
  });
  EXPECT_FALSE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->items.size(), 2u);
}

// Damaged pages: refused at start with the file's name, instead of served and failing every request.
TEST_F(StoreFile, ADamagedFileIsRefusedAtStartNamingIt) {
  {
    // The inner scope closes the store before the file is changed from outside.
    hsrv::SqliteStore store(path, false);
    store.Transact(true, [](hsrv::StoreTx& tx) {
      // 200 players make the file large enough for the damage below to land inside it.
      for (int64_t uid = 1; uid <= 200; ++uid) tx.SavePlayer(Sample(uid));
    });
  }
  // Moves what is in the write-ahead log into the main file and empties the log. Otherwise intact
  // copies of pages in the log could hide the damage.
  Sql("PRAGMA wal_checkpoint(TRUNCATE)");
  // The junk covers bytes 12288 to 28671, so a file above 32768 bytes is overwritten in the middle
  // and not merely extended.
  ASSERT_GT(fs::file_size(path), 8 * 4096u);
  {
    // Opening for both in and out keeps the existing content; out alone would truncate the file.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Skips the first three 4096-byte blocks, so the SQLite header at the start stays readable and
    // the damage has to be found further in.
    f.seekp(3 * 4096);
    const std::string junk(4 * 4096, '\xA5');
    f.write(junk.data(), std::streamsize(junk.size()));
  }
  try {
    hsrv::SqliteStore store(path, false);
    ADD_FAILURE() << "a damaged database was opened";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
  }
}

// Takes one file backwards twice by hand, to version 1 and then to 3, and reopens it each time.
// The steps build on each other: the payout stored after the first migration is the row the second
// one has to convert.
TEST_F(StoreFile, OlderFilesAreMigratedAndNewerOnesRefused) {
  SQLITE_FILE_ONLY();
  {
    hsrv::SqliteStore store(path, false);
    store.Transact(true, [](hsrv::StoreTx& tx) { tx.SavePlayer(Sample(1)); });
  }
  // Back to the first schema: no payouts, no double-sale counter.
  Sql("DROP TABLE payouts; DROP TABLE shared_state; ALTER TABLE players DROP COLUMN double_sales;"
      " UPDATE schema_version SET version = 1;");
  {
    // Opening the store is what migrates, so the version is already 5 before any transaction runs.
    hsrv::SqliteStore store(path, false);
    EXPECT_EQ(store.SchemaVersion(), 5);
    store.Transact(true, [](hsrv::StoreTx& tx) {
      // Writing here shows that the dropped tables are back and usable.
      tx.PutPayout("o-1", {1, 101, 3000, 5});
      tx.PutShared("n", 4);
      // AddShared returns the new total: 4 + 3 = 7. A key that was not there counts from zero, so
      // adding -2 to "m" gives -2.
      EXPECT_EQ(tx.AddShared("n", 3), 7);
      EXPECT_EQ(tx.AddShared("m", -2), -2);
    });
    std::optional<hsrv::Player> kept;
    store.Transact(false, [&](hsrv::StoreTx& tx) { kept = tx.LoadPlayer(1); });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->copperCoin, 4567);
    // Sample stored 3, but that went with the dropped column; the column added back starts at 0
    // while the coins are untouched.
    EXPECT_EQ(kept->doubleSales, 0);
  }
  // A file from before the review: its payouts were all paid.
  Sql("DROP INDEX payouts_state; ALTER TABLE payouts DROP COLUMN state; DROP TABLE shared_state;"
      " UPDATE schema_version SET version = 3;");
  {
    hsrv::SqliteStore store(path, false);
    EXPECT_EQ(store.SchemaVersion(), 5);
    store.Transact(false, [](hsrv::StoreTx& tx) {
      // The row was written before its state column was dropped, so this value comes from the
      // migration, and the list of held payouts must stay empty.
      EXPECT_EQ(tx.GetPayout("o-1")->state, hsrv::kPayoutPaid);
      EXPECT_TRUE(tx.HeldPayouts(0).empty());
    });
  }
  // 99 is above the current version 5, so the constructor must throw instead of opening the file.
  Sql("UPDATE schema_version SET version = 99;");
  EXPECT_THROW(hsrv::SqliteStore(path, false), std::runtime_error);
}

// Counts the rows each statement kind touches, by triggers inside the file, so the store's own
// statements are what is measured.
class CountedWrites : public StoreFile {
 protected:
  // A store is opened and closed first because triggers can be attached only to tables that exist.
  // On PostgreSQL nothing is set up, as the test skips itself there.
  void SetUp() override {
    if (hstest::OnPostgres()) return;
    { hsrv::SqliteStore create(path, false); }
    std::string sql = "CREATE TABLE writes (what TEXT);";
    // Eight tables times three operations give 24 triggers. SQLite triggers fire once per row,
    // even for an UPDATE that stores the same values, so a needless write shows up as well. A
    // changed item count is logged as "items UPDATE".
    for (const char* t : {"players", "slots", "items", "crops", "facilities", "tasks", "milestones", "withdrawals"})
      for (const char* op : {"INSERT", "UPDATE", "DELETE"})
        sql += std::string("CREATE TRIGGER count_") + t + "_" + op + " AFTER " + op + " ON " + t +
               " BEGIN INSERT INTO writes VALUES ('" + t + " " + op + "'); END;";
    Sql(sql);
  }
  // Returns the log and empties it, so a call reports what was written since the previous one. A
  // multiset ignores the order of statements but keeps repeats, so a row written twice fails the
  // comparison.
  std::multiset<std::string> TakeWrites() {
    std::multiset<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT what FROM writes", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) out.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_exec(db, "DELETE FROM writes", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return out;
  }
};

TEST_F(CountedWrites, ASaveWritesOnlyWhatChanged) {
  SQLITE_FILE_ONLY();
  hsrv::SqliteStore store(path, false);
  store.Transact(true, [](hsrv::StoreTx& tx) { tx.SavePlayer(Sample(1)); });
  // Throws away the inserts of the first save, which would otherwise be counted in the first case.
  TakeWrites();
  struct Case {
    const char* what;
    std::function<void(hsrv::Player&)> change;
    std::multiset<std::string> writes;
  };
  // The cases run in this order on one stored player and their changes add up, so moving or adding
  // one can alter what later ones expect.
  const Case cases[] = {
      {"nothing", [](hsrv::Player&) {}, {}},
      {"a balance", [](hsrv::Player& p) { p.copperCoin += 5; }, {"players UPDATE"}},
      {"one item count", [](hsrv::Player& p) { p.items[20001] = 7; }, {"items UPDATE"}},
      {"a new item", [](hsrv::Player& p) { p.items[20009] = 1; }, {"items INSERT"}},
      {"an item used up", [](hsrv::Player& p) { p.items[30001] = 0; }, {"items DELETE"}},
      {"a plot sown",
       [](hsrv::Player& p) {
         p.plots[1] = {102, true, 20002, 99};
       },
       {"slots UPDATE"}},
      {"a crop unlocked and a task moved",
       [](hsrv::Player& p) {
         p.crops.insert(20003);
         p.tasks[1].num = 3;
       },
       {"crops INSERT", "tasks UPDATE"}},
      {"a milestone, a facility, a withdrawal and the name",
       [](hsrv::Player& p) {
         p.milestones.erase(1);
         p.facilities[3] = 1;
         p.withdrawals[101] = 2;
         p.nickname = "小红";
       },
       {"milestones DELETE", "facilities INSERT", "withdrawals UPDATE", "players UPDATE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hsrv::Player want;
    store.Transact(true, [&](hsrv::StoreTx& tx) {
      auto p = tx.LoadPlayer(1);
      c.change(*p);
      tx.SavePlayer(*p);
      want = *p;
    });
    EXPECT_EQ(TakeWrites(), c.writes);
    std::optional<hsrv::Player> got;
    store.Transact(false, [&](hsrv::StoreTx& tx) { got = tx.LoadPlayer(1); });
    ASSERT_TRUE(got);
    std::erase_if(want.items, [](auto& kv) { return kv.second <= 0; });  // a used-up stack reads back as none
    // Compares whole players, so a change that was skipped by mistake is caught even when the
    // logged writes look right.
    EXPECT_TRUE(*got == want);
  }
  // A player saved without being loaded first replaces whatever was stored.
  store.Transact(true, [](hsrv::StoreTx& tx) {
    // By now the stored player has 7 of item 20001 and 1 of item 20009. The save must change the
    // first to 1 and remove the second, although nothing in this transaction loaded them.
    hsrv::Player p = Sample(1);
    p.items = {{20001, 1}};
    tx.SavePlayer(p);
  });
  std::optional<hsrv::Player> got;
  store.Transact(false, [&](hsrv::StoreTx& tx) { got = tx.LoadPlayer(1); });
  EXPECT_EQ(got->items, (std::map<int, int64_t>{{20001, 1}}));
}

TEST_F(StoreFile, WritesArrivingDuringACommitShareTheNextOne) {
  SQLITE_FILE_ONLY();
  hsrv::SqliteStore store(path, true);
  store.Transact(true, [](hsrv::StoreTx& tx) { tx.SavePlayer(Sample(1)); });
  // The save above has already been counted, so the checks below use differences from these
  // values.
  auto [commits0, committed0] = store.GroupCounts();

  // The first write holds the writer until every other one is queued behind it.
  constexpr int kQueued = 12;
  // firstRunning tells the test that the first write is inside its transaction; othersQueued keeps
  // it there until the rest have lined up.
  std::latch firstRunning(1), othersQueued(1);
  std::thread first([&] {
    store.Transact(true, [&](hsrv::StoreTx& tx) {
      firstRunning.count_down();
      othersQueued.wait();
      auto p = tx.LoadPlayer(1);
      p->copperCoin += 1;
      tx.SavePlayer(*p);
    });
  });
  // Without this wait one of the other threads could reach the writer first, and the number of
  // commits would vary from run to run.
  firstRunning.wait();
  std::atomic<int> ok{0}, refused{0};
  std::vector<std::thread> others;
  for (int i = 0; i < kQueued; ++i)
    others.emplace_back([&, i] {
      // An exception leaving a thread's function would end the whole process, so the refusal is
      // caught and counted here.
      try {
        store.Transact(true, [&](hsrv::StoreTx& tx) {
          // Loading inside the transaction lets each write build on the ones before it in the same
          // group; a stale read would lose some of the additions.
          auto p = tx.LoadPlayer(1);
          p->copperCoin += 100;
          p->items[20001] += 1;
          tx.SavePlayer(*p);
          if (i == 5) throw std::runtime_error("refused halfway");  // rolled back alone
        });
        ++ok;
      } catch (const std::runtime_error&) {
        ++refused;
      }
    });
  while (store.QueuedWrites() < size_t(kQueued)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Released once all twelve are queued; earlier, some could miss the shared commit.
  othersQueued.count_down();
  first.join();
  for (auto& t : others) t.join();

  EXPECT_EQ(ok, kQueued - 1);
  EXPECT_EQ(refused, 1);
  auto [commits, committed] = store.GroupCounts();
  EXPECT_EQ(commits - commits0, 2u) << "one commit for the first write, one for all queued behind it";
  // The first write and the eleven that succeeded make 12; the refused one is not counted.
  EXPECT_EQ(committed - committed0, uint64_t(kQueued));
  std::optional<hsrv::Player> p;
  store.Transact(false, [&](hsrv::StoreTx& tx) { p = tx.LoadPlayer(1); });
  // 4567 + 1 + 100 * 11 = 5668 coins, and 2 + 11 = 13 of item 20001. A lost update or a trace of
  // the refused write would change these sums.
  EXPECT_EQ(p->copperCoin, Sample(1).copperCoin + 1 + 100 * (kQueued - 1));
  EXPECT_EQ(p->items[20001], Sample(1).items[20001] + kQueued - 1);
}
}  // namespace
