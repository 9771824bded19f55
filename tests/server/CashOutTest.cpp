// Withdrawals held for review, the operator's decision, account cancellation and the head pictures.
#include <gtest/gtest.h>

#include <sstream>

#include "TestServer.h"
#include "server/Review.h"

namespace {
using hstest::json;
using hstest::Reply;

// Sends withdrawal reports signed as the SDK would sign them to a running test server, then checks
// the answer, the player's own withdrawal page and the stored balance. Each test logs player 4242
// in first and gives the player enough to cash out. The operator's decisions are called directly
// on the same store the server uses, so a release or a refusal shows up in the next request. Order
// ids tie the steps together: a report, its repeats and the decision about it share one.
class CashOut : public ::testing::Test {
 protected:
  hstest::TestServer server;
  std::unique_ptr<hstest::Client> me = server.NewClient();

  void SetUp() override {
    // A failed assertion here makes gtest skip the test body. The login comes first because the
    // transaction below loads the player it creates.
    ASSERT_EQ(me->Login(4242).Status(), 200);
    server.Impl().PlayerStore().Transact(true, [&](hsrv::StoreTx& tx) {
      auto p = tx.LoadPlayer(me->uid);
      p->golden = 250000;  // enough for the 10-yuan yuanbao option (above the 5-yuan review threshold)
      // Option 101 draws 3000 from this balance rather than from golden, so the small payout
      // leaves the 250000 untouched.
      p->reward = 5000;
      // Level 4 means three orders handed in, which is what option 101 asks for.
      p->orderLevel = 4;
      tx.SavePlayer(*p);
    });
  }

  // A report of the SDK's service, signed with the shared secret.
  Reply Signed(const std::string& path, json body, const std::string& secret = hstest::Secret()) {
    body["timestamp"] = hsrv::GameClock::RealNowMs() / 1000;
    // The body is turned into text once, and that same string is both signed and sent, so the
    // signature matches the bytes the server receives.
    std::string text = body.dump();
    httplib::Headers h{{"X-Sdk-Signature", hsrv::Crypto::HmacSha256Hex(secret, text)}};
    return me->PostRaw(path, text, &h);
  }
  Reply Pay(int option, const std::string& order) {
    return Signed("/sdk/withdrawal", {{"uid", 4242}, {"withdraw_id", option}, {"order_id", order}});
  }
  json Options() { return me->Get("/operate/withdrawal").Data(); }
};

TEST_F(CashOut, AWithdrawalAboveTheThresholdIsHeldUntilReleasedAndNeverPaidTwice) {
  json small = Pay(101, "wx-small").Data();  // 0.3 yuan: paid at once
  EXPECT_FALSE(small["under_review"]);
  EXPECT_FALSE(Options()["is_auditing"]);

  // 10000 golden make one yuan, so this option takes 100000 and leaves 250000 - 100000 = 150000.
  // The default threshold is 50000.
  json held = Pay(90003, "wx-big").Data();  // 10 yuan: held, its amount taken now
  EXPECT_TRUE(held["under_review"]);
  EXPECT_EQ(held["change_amount"], 100000);
  EXPECT_EQ(held["amount_after"], 150000);
  EXPECT_TRUE(Options()["is_auditing"]);

  // The same report again changes nothing; a new one waits for the review.
  EXPECT_EQ(Pay(90003, "wx-big").Data()["amount_after"], 150000);
  // A different option under a fresh order id is still turned away, because the player already has
  // a withdrawal waiting.
  Reply blocked = Pay(90002, "wx-other");
  EXPECT_EQ(blocked.Status(), 4003);
  EXPECT_EQ(blocked.body["message"], "提现审核中");
  EXPECT_EQ(server.Stored(4242).golden, 150000);

  std::ostringstream list;
  hsrv::ListHeldPayouts(server.Impl().PlayerStore(), list);
  EXPECT_NE(list.str().find("wx-big  player 4242  option 90003  10.00 yuan"), std::string::npos) << list.str();

  // An empty string means the decision went through; any other text means it did not.
  EXPECT_EQ(hsrv::ReleasePayout(server.Impl().PlayerStore(), "wx-big"), "");
  EXPECT_FALSE(Options()["is_auditing"]);
  // The amount was taken when the withdrawal was held, so the release must not take it a second
  // time.
  EXPECT_EQ(server.Stored(4242).golden, 150000);
  EXPECT_EQ(server.Stored(4242).withdrawals[90003], 1);
  // Decided once: neither a second release nor a refusal afterwards moves money.
  EXPECT_NE(hsrv::ReleasePayout(server.Impl().PlayerStore(), "wx-big"), "");
  EXPECT_NE(hsrv::RefusePayout(server.Impl().PlayerStore(), "wx-big"), "");
  EXPECT_EQ(server.Stored(4242).golden, 150000);
  EXPECT_NE(hsrv::RefusePayout(server.Impl().PlayerStore(), "no-such-order"), "");
  EXPECT_NE(hsrv::ReleasePayout(server.Impl().PlayerStore(), "wx-small"), "");  // never held
}

TEST_F(CashOut, ARefusedWithdrawalGivesTheAmountAndTheUseBack) {
  ASSERT_TRUE(Pay(90003, "wx-big").Data()["under_review"]);
  EXPECT_EQ(hsrv::RefusePayout(server.Impl().PlayerStore(), "wx-big"), "");
  hsrv::Player p = server.Stored(4242);
  EXPECT_EQ(p.golden, 250000);
  // The use is given back by removing the entry, not by leaving it at 0.
  EXPECT_EQ(p.withdrawals.count(90003), 0u);
  json options = Options();
  EXPECT_FALSE(options["is_auditing"]);
  // paycash_times counts the uses still left, so a full 5 shows that the refused withdrawal cost
  // none.
  EXPECT_EQ(options["list"][6]["paycash_times"], 5);
  // The refused order stays refused: the SDK repeating it is told so and nothing is taken.
  json again = Pay(90003, "wx-big").Data();
  EXPECT_TRUE(again["refused"]);
  EXPECT_EQ(server.Stored(4242).golden, 250000);
}

TEST_F(CashOut, TheReviewCommandChecksItsArguments) {
  std::ostringstream out, err;
  // The command returns 2 for arguments it cannot use, 1 when the order cannot be decided and 0 on
  // success.
  EXPECT_EQ(hsrv::RunReviewCommand({}, out, err), 2);
  EXPECT_EQ(hsrv::RunReviewCommand({"approve", "x"}, out, err), 2);
  EXPECT_EQ(hsrv::RunReviewCommand({"release"}, out, err), 2);
  // The store flag and its value must not be mistaken for the missing order id.
  EXPECT_EQ(hsrv::RunReviewCommand({"release", "--db", "x.db"}, out, err), 2);
  auto on = [&](std::vector<std::string> args) {  // the command on this server's store
    for (auto& f : server.StoreFlags()) args.push_back(f);
    return args;
  };
  ASSERT_TRUE(Pay(90003, "wx-cmd").Data()["under_review"]);
  EXPECT_EQ(hsrv::RunReviewCommand(on({"list"}), out, err), 0);
  EXPECT_NE(out.str().find("1 withdrawal(s) held"), std::string::npos);
  EXPECT_EQ(hsrv::RunReviewCommand(on({"refuse", "wx-nothing"}), out, err), 1);
  EXPECT_EQ(hsrv::RunReviewCommand(on({"refuse", "wx-cmd"}), out, err), 0) << err.str();
  EXPECT_EQ(server.Stored(4242).golden, 250000);
}

TEST(CashOutSettings, TheThresholdIsASettingAndZeroReviewsNothing) {
  hsrv::Settings s;
  bool help = false;
  EXPECT_EQ(s.reviewAbove, 50000);
  // ParseSettings returns an error if there is one, so an empty result means the flags were
  // accepted.
  ASSERT_FALSE(hsrv::ParseSettings({"--review-above", "0"}, s, help));
  EXPECT_EQ(s.reviewAbove, 0);
  EXPECT_TRUE(hsrv::ParseSettings({"--review-above", "-5"}, s, help));
  EXPECT_TRUE(hsrv::ParseSettings({"--review-above", "lots"}, s, help));

  // The threshold has to be set before the server starts, so this test builds its own server
  // instead of using the fixture.
  hstest::TestServer open(true, [](hsrv::Settings& st) { st.reviewAbove = 0; });
  auto me = open.NewClient();
  ASSERT_EQ(me->Login(4242).Status(), 200);
  open.Impl().PlayerStore().Transact(true, [&](hsrv::StoreTx& tx) {
    auto p = tx.LoadPlayer(4242);
    p->golden = 250000;
    tx.SavePlayer(*p);
  });
  json body{
      {"uid", 4242}, {"withdraw_id", 90003}, {"order_id", "wx-1"}, {"timestamp", hsrv::GameClock::RealNowMs() / 1000}};
  httplib::Headers h{{"X-Sdk-Signature", hsrv::Crypto::HmacSha256Hex(hstest::Secret(), body.dump())}};
  // The same 100000 would be held under the default threshold of 50000.
  EXPECT_FALSE(me->PostRaw("/sdk/withdrawal", body.dump(), &h).Data()["under_review"]);
  EXPECT_FALSE(me->Get("/operate/withdrawal").Data()["is_auditing"]);
}

TEST_F(CashOut, CancellingTheAccountDeletesOnlyThatPlayerAndNeedsTheirToken) {
  auto other = server.NewClient();
  ASSERT_EQ(other->Login(777).Status(), 200);
  ASSERT_TRUE(Pay(90003, "wx-held").Data()["under_review"]);
  json cancel{{"uid", 4242}, {"access_token", hstest::SdkToken(4242)}};
  EXPECT_EQ(Signed("/sdk/cancel_account", cancel, std::string(64, 'e')).http, 401);  // not the SDK
  // The signature is right here, but the token belongs to player 777, so the signature alone does
  // not allow a deletion.
  EXPECT_EQ(Signed("/sdk/cancel_account", {{"uid", 4242}, {"access_token", hstest::SdkToken(777)}}).http, 401);
  // The two rejected calls changed nothing: the balance still lacks just the 100000 of the held
  // withdrawal.
  EXPECT_EQ(server.Stored(4242).golden, 150000);

  EXPECT_TRUE(Signed("/sdk/cancel_account", cancel).Data()["deleted"]);
  // Stored throws for a player who does not exist, which is how the deletion is observed.
  EXPECT_THROW(server.Stored(4242), std::runtime_error);
  EXPECT_EQ(me->Get("/operate/wechat_user").http, 401);  // its sessions went too
  EXPECT_EQ(other->Get("/operate/wechat_user").Status(), 200);
  std::ostringstream list;
  hsrv::ListHeldPayouts(server.Impl().PlayerStore(), list);
  EXPECT_NE(list.str().find("0 withdrawal(s)"), std::string::npos);       // nobody left to pay
  EXPECT_FALSE(Signed("/sdk/cancel_account", cancel).Data()["deleted"]);  // a repeat is harmless
  ASSERT_EQ(me->Login(4242).Status(), 200);
  EXPECT_EQ(server.Stored(4242).golden, 0);  // the same id later starts afresh
}

TEST_F(CashOut, HeadPicturesAreServedByNameOnly) {
  httplib::SSLClient cli("127.0.0.1", server.Port());
  cli.set_ca_cert_path(server.Cert().string().c_str());
  cli.enable_server_certificate_verification(true);
  auto ok = cli.Get("/avatar/farmer.png");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->get_header_value("Content-Type"), "image/png");
  // A PNG file starts with one non-text byte followed by these three letters.
  EXPECT_EQ(ok->body.substr(1, 3), "PNG");
  // A missing name, a climb out of the folder in encoded and plain form, and a capital letter all
  // get the same 404.
  for (const char* bad : {"/avatar/none.png", "/avatar/..%2FRules.json", "/avatar/../Rules.json", "/avatar/A.png"}) {
    auto r = cli.Get(bad);
    // An empty result is a failed connection, which must not pass for a refusal.
    ASSERT_TRUE(r) << bad;
    EXPECT_EQ(r->status, 404) << bad;
  }
}
}  // namespace
