// Requests the server must turn down clearly, each followed by proof that it still serves.
#include <gtest/gtest.h>

#include "TestServer.h"

namespace {
using hstest::json;
using hstest::Reply;

// Sends the server malformed, misdirected and unauthorised requests and checks that each is
// refused with the right code and changes nothing. Every test starts with its own server and two
// logged-in players, 1001 and 1002. Tables of cases are run in a loop: requests with a valid
// session, then game requests with wrong session headers, then logins with wrong tokens. Replies
// are judged by HTTP status and mostly by the status in the JSON envelope too, and normal reads by
// both players then show that the server still answers.
struct BadCase {
  const char* name;
  const char* method;
  std::string path;
  std::string body;
  int http;    // expected HTTP status
  int status;  // expected envelope status (0: not checked)
};

class BadRequests : public ::testing::Test {
 protected:
  // Declared before the clients, so it exists when they are created and is destroyed after them.
  hstest::TestServer server;
  std::unique_ptr<hstest::Client> me = server.NewClient();
  std::unique_ptr<hstest::Client> other = server.NewClient();

  void SetUp() override {
    ASSERT_EQ(me->Login(1001).Status(), 200);
    ASSERT_EQ(other->Login(1002).Status(), 200);
  }
  // The body goes out exactly as written, which lets broken JSON through to the server. The method
  // is wrapped in a string because comparing char pointers would compare addresses.
  Reply Send(hstest::Client& c, const BadCase& k) {
    return std::string(k.method) == "GET" ? c.Get(k.path) : c.PostRaw(k.path, k.body);
  }
  void ExpectStillServing() {
    EXPECT_EQ(me->Get("/operate/wechat_user").Status(), 200);
    EXPECT_EQ(other->Get("/operate/stores").Status(), 200);
  }
};

TEST_F(BadRequests, EachGetsAClearRefusalAndTheServerKeepsServing) {
  // 60,000 bytes, well below the 204,800 of the "huge body" case, so the refusal must come from
  // the nesting (400) and not from the size (413).
  std::string deep = std::string(30000, '[') + std::string(30000, ']');
  // Requests that cannot be read or routed fail in the HTTP status itself. The last three are well
  // formed but break a game rule: they get HTTP 200, with the refusal only in the envelope, as
  // 4003 or 4004.
  const BadCase cases[] = {
      {"not JSON", "POST", "/operate/crops", "plant wheat please", 400, 400},
      {"truncated JSON", "POST", "/operate/crops", "{\"crop_id\": 20001,", 400, 400},
      {"array instead of object", "POST", "/operate/crops", "[20001, 101]", 400, 400},
      {"deeply nested array", "POST", "/operate/crops", deep, 400, 400},
      {"text for a number", "POST", "/operate/crops", R"({"crop_id":"20001","land_id":101})", 400, 400},
      {"fraction for a number", "POST", "/operate/crops", R"({"crop_id":20001.5,"land_id":101})", 400, 400},
      {"missing member", "POST", "/operate/crops", R"({"crop_id":20001})", 400, 400},
      {"null member", "POST", "/operate/land/land_lists", R"({"type":null})", 400, 400},
      {"flag for a number", "POST", "/operate/land/land_lists", R"({"type":true})", 400, 400},
      {"number beyond 32 bits", "POST", "/operate/land/land_lists", R"({"type":99999999999})", 400, 400},
      {"unknown production type", "POST", "/operate/land/speed_up", R"({"type":3})", 400, 400},
      {"number for a flag", "POST", "/operate/foods", R"({"food_id":30001,"is_ad_reward":1})", 400, 400},
      {"invalid UTF-8", "POST", "/operate/crops/unlock_crop", "{\"crop_id\":20006,\"is_free\":\"\xff\xfe\"}", 400, 400},
      {"huge body", "POST", "/operate/crops", std::string(200 * 1024, ' '), 413, 413},
      {"unknown path", "GET", "/operate/nothing_here", "", 404, 404},
      {"path traversal", "GET", "/operate/../../etc/passwd", "", 404, 0},
      {"wrong method", "GET", "/operate/crops", "", 404, 404},
      {"negative sale", "POST", "/operate/stores/crops_sell", R"({"crop_id":20001,"count":-5,"type":0})", 200, 4003},
      {"unknown crop", "POST", "/operate/crops", R"({"crop_id":99999,"land_id":101})", 200, 4004},
      {"plot id out of range", "POST", "/operate/land/gain_crop", R"({"shouhuo_type":1,"shouhuo_id":-101})", 200, 4004},
  };
  for (const BadCase& k : cases) {
    SCOPED_TRACE(k.name);
    Reply r = Send(*me, k);
    EXPECT_EQ(r.http, k.http) << r.body.dump();
    // A zero, as in the path traversal case, skips both the envelope status and the message check.
    if (k.status) {
      EXPECT_EQ(r.Status(), k.status) << r.body.dump();
      EXPECT_FALSE(r.body.value("message", "").empty());
    }
    // Run after each case, so that a server harmed by one request is reported under that case's
    // name.
    ExpectStillServing();
  }
  EXPECT_EQ(server.Stored(1001).copperCoin, 500);  // nothing above changed the player
}

TEST_F(BadRequests, SessionsBelongToOnePlayer) {
  // Gives player 1002 a growing crop on plot 101, the plot each request below tries to harvest.
  other->Post("/operate/crops", {{"crop_id", 20001}, {"land_id", 101}});
  struct AuthCase {
    const char* name;
    std::string userId, authorization;
  };
  // Each row spoils one part of a valid pair. The malformed userId has a capital letter O in place
  // of a zero, and the token of player 1001 is genuine but does not belong to 1002.
  const AuthCase cases[] = {
      {"no headers", "", ""},
      {"no token", "1002", ""},
      {"another player's token", "1002", "Bearer " + me->token},
      {"made-up token", "1002", "Bearer " + std::string(64, 'a')},
      {"token without Bearer", "1002", other->token},
      {"malformed userId", "10O2", "Bearer " + other->token},
      {"userId with SQL", "1002 OR 1=1", "Bearer " + other->token},
  };
  for (const AuthCase& k : cases) {
    SCOPED_TRACE(k.name);
    httplib::Headers h;
    // An empty string means that the header is left out, not sent with an empty value.
    if (!k.userId.empty()) h.emplace("userId", k.userId);
    if (!k.authorization.empty()) h.emplace("Authorization", k.authorization);
    Reply r = me->PostRaw("/operate/land/gain_crop", R"({"shouhuo_type":1,"shouhuo_id":101})", &h);
    EXPECT_EQ(r.http, 401);
    EXPECT_EQ(r.Status(), 401);
  }
  EXPECT_EQ(server.Stored(1002).plots[0].item, 20001);  // still growing, untouched
  ExpectStillServing();
}

TEST_F(BadRequests, LoginChecksTheSdkToken) {
  auto c = server.NewClient();
  // Token expiry is in seconds of real time, hence the division of the millisecond clock.
  int64_t now = hsrv::GameClock::RealNowMs() / 1000;
  // Takes the uid of the body and the userId header separately, so that a case can make them
  // disagree.
  auto login = [&](int64_t uid, const std::string& token, const std::string& header) {
    httplib::Headers h{{"userId", header}};
    json body{{"uid", uid},
              {"product_id", 10001},
              {"openid", ""},
              {"oaid", ""},
              {"nickname", "'); DROP TABLE players; --"},
              {"headimgurl", ""},
              {"access_token", token}};
    return c->PostRaw("/operate/wechat_user", body.dump(), &h);
  };
  struct LoginCase {
    const char* name;
    int64_t uid;
    std::string token, header;
    int http;
  };
  // A token reads uid.expiry.signature. The expired one ended a second ago, and the valid one
  // comes last, so player 3003 logs in only after all the refusals.
  const LoginCase cases[] = {
      {"forged signature", 3003, "3003." + std::to_string(now + 60) + "." + std::string(64, '0'), "3003", 401},
      {"signed with another secret", 3003, hstest::SdkToken(3003, now + 60, std::string(64, 'f')), "3003", 401},
      {"expired", 3003, hstest::SdkToken(3003, now - 1), "3003", 401},
      {"token of another user", 3003, hstest::SdkToken(1001), "3003", 401},
      {"header names someone else", 3003, hstest::SdkToken(3003), "1001", 401},
      {"no dots", 3003, "nonsense", "3003", 401},
      {"valid", 3003, hstest::SdkToken(3003), "3003", 200},
  };
  for (const LoginCase& k : cases) {
    SCOPED_TRACE(k.name);
    Reply r = login(k.uid, k.token, k.header);
    EXPECT_EQ(r.http, k.http) << r.body.dump();
  }
  // Prepared statements store the text as text.
  EXPECT_EQ(server.Stored(3003).nickname, "'); DROP TABLE players; --");
  // A uid sent as text is a malformed request, so the answer is 400 and not the 401 of a refused
  // token.
  EXPECT_EQ(c->PostRaw("/operate/wechat_user", R"({"uid":"3003"})").http, 400);
  ExpectStillServing();
}
}  // namespace
