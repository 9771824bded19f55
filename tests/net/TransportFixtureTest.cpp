// Malformed and failing answers from a fixture HTTPS server, through the real HTTP client and the
// transport's answer handling.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "NetTestSupport.h"
#include "TlsFixture.h"
#include "engine/core/Log.h"
#include "engine/http/HttpClient.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/NetTools.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"

namespace {

using nettest::Outcome;
using nettest::RecordingSink;

// One loopback HTTPS server, started once for the suite, answers with fixed bodies, while each
// test builds its own client. Run sends one request and returns an Outcome that counts callbacks,
// failures, broadcasts and protocol errors. The tests compare these counts to tell which route an
// answer took, so a zero matters as much as a one.
class TransportFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new hstest::LoopbackServer(true);
    auto& s = server_->Http();
    // The handler keeps the pointer, not a copy of the text, so a body passed here must outlive
    // the server; string literals do.
    auto json = [](const char* body) {
      return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
    };
    s.Get("/num200", json(R"({"status":200,"message":"","data":{"reward":7}})"));
    s.Get("/str200", json(R"({"status":"200","message":"","data":{"reward":8}})"));
    s.Get("/e500", json(R"({"status":500,"message":"订单未完成"})"));
    s.Get("/empty", json(""));
    s.Get("/invalid", json("<html>gateway</html>"));
    // The first row is well formed and the second has text where a number belongs, so one bad row
    // has to fail the whole answer.
    s.Get("/wrongtype", json(R"({"status":200,"data":{"list":[{"end_time":1},{"end_time":"later"}]}})"));
    s.Get("/unknown", json(R"({"status":200,"data":{"reward":9,"bonus":{"x":[1,2]},"extra":"y"},"trace":"abc"})"));
    s.Get("/nodata", json(R"({"status":200,"message":""})"));
    s.Get("/nulldata", json(R"({"status":200,"message":"","data":null})"));
    s.Get("/plain", json(R"({"status":200,"message":"ok","reward":5,"copper_coin":6})"));
    s.Get("/truncated", json(R"({"status":200,"data":{"rew)"));
    s.Get("/http500", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content(R"({"status":500,"message":"boom"})", "application/json");
    });
    // Promises more bytes than it sends, then drops the connection.
    s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      // The first call, at offset 0, writes 26 of the 1000 promised bytes. The next call comes
      // with offset 26 and returns false, which ends the transfer early, so the client sees a
      // short body rather than a complete answer with bad JSON.
      res.set_content_provider(1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        const std::string part = R"({"status":200,"data":{"rew)";
        sink.write(part.data(), part.size());
        return true;
      });
    });
    // Waits far longer than the client's time limit, yet ends early once releaseHang_ is set. The
    // predicate covers both a spurious wake-up and a release that came before the wait began.
    s.Get("/hang", [](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(hangMutex_);
      hangCv_.wait_for(lock, std::chrono::seconds(20), [] { return releaseHang_; });
      res.set_content(R"({"status":200,"data":{}})", "application/json");
    });
    // Answers with what it received, as the message of the record.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json seen = nlohmann::json::object();
      seen["body"] = req.body;
      seen["method"] = req.method;
      seen["path"] = req.path;
      nlohmann::json headers = nlohmann::json::array();
      // The order of the names is the order of the values in the echoed array, and the header test
      // compares by position. A header that was not sent gives an empty string, so the array keeps
      // its six places.
      for (const char* name : {"productId", "channel", "versions", "Content-Type", "userId", "Authorization"})
        headers.push_back(req.get_header_value(name));
      seen["headers"] = headers;
      // What was seen goes in as JSON text inside the "message" string, so it passes through an
      // ordinary record and the test parses it a second time.
      res.set_content(nlohmann::json{{"status", 200}, {"data", {{"message", seen.dump()}}}}.dump(), "application/json");
    };
    s.Post("/echo", echo);
    s.Get("/echo", echo);
    server_->Start();
  }

  // Releases the hanging handler before the server is deleted, so that one still waiting can
  // return at once instead of sitting out its 20 seconds. The flag is set under the mutex so that
  // a handler about to sleep cannot miss the change.
  static void TearDownTestSuite() {
    {
      std::lock_guard lock(hangMutex_);
      releaseHang_ = true;
    }
    hangCv_.notify_all();
    delete server_;
    server_ = nullptr;
  }

  // Returned by value, so a test can change one field, such as the total time or the CA file,
  // without touching the other tests. Naming the server's own certificate file is what lets
  // verification succeed.
  eng::HttpSettings Trusting() const {
    eng::HttpSettings s;
    s.caFile = server_->CaFile();
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = 5000;
    return s;
  }

  // T picks the record the answer is decoded into, so the same path can be good for one type and
  // undecodable for another. The form says whether the record sits under "data" or at the top
  // level.
  template <class T>
  Outcome<T> Run(eng::HttpClient& client, const std::string& url, AnswerForm form = AnswerForm::Enveloped) {
    eng::HttpRequest req;
    req.url = url;
    req.headers.push_back({"Content-Type", "application/json"});
    return nettest::CallOnce<T>(client, std::move(req), form);
  }

  std::string Url(const char* path) const { return server_->BaseUrl() + path; }

  static inline hstest::LoopbackServer* server_ = nullptr;
  static inline std::mutex hangMutex_;
  static inline std::condition_variable hangCv_;
  static inline bool releaseHang_ = false;
};

// The envelope status may be the number 200 or the text "200"; rewards 7 and 8 differ so that each
// result is tied to its own answer.
TEST_F(TransportFixture, Status200AsNumberAndAsStringReachCallbackThenBus) {
  eng::HttpClient client(Trusting());
  auto a = Run<OrderCompleteResponse>(client, Url("/num200"));
  EXPECT_EQ(a.callbacks, 1);
  EXPECT_EQ(a.record.reward, 7);
  auto b = Run<OrderCompleteResponse>(client, Url("/str200"));
  EXPECT_EQ(b.callbacks, 1);
  EXPECT_EQ(b.record.reward, 8);
  EXPECT_EQ(a.broadcasts, 1);
  EXPECT_EQ(b.broadcasts, 1);
  EXPECT_TRUE(a.protocolErrors.empty());
}

// HTTP itself succeeds here with 200 and the 500 stands in the envelope. That makes it a refusal
// by the server, reported with its status and message, and not a transport failure.
TEST_F(TransportFixture, EnvelopeStatus500RaisesProtocolErrorOnly) {
  eng::HttpClient client(Trusting());
  auto a = Run<OrderCompleteResponse>(client, Url("/e500"));
  EXPECT_EQ(a.callbacks, 0);
  EXPECT_EQ(a.failures, 0);
  EXPECT_EQ(a.broadcasts, 0);
  ASSERT_EQ(a.protocolErrors.size(), 1u);
  // The extra parentheses keep the macro from splitting its argument at the commas of the pair.
  EXPECT_EQ(a.protocolErrors[0], (std::pair<int, std::string>{500, "订单未完成"}));
}

// The body of /http500 is a valid envelope with status 500, but the HTTP status decides first, so
// no protocol error is raised from it.
TEST_F(TransportFixture, TransportFailuresReachTheFailureCallbackOnly) {
  struct Case {
    const char* path;
    const char* textPart;  // expected inside the failure text ("" = the empty text)
  };
  const Case cases[] = {
      {"/http500", "HTTP 500"},
      {"/empty", ""},
      {"/cut", "transfer closed"},
  };
  eng::HttpClient client(Trusting());
  for (const auto& c : cases) {
    auto a = Run<OrderCompleteResponse>(client, Url(c.path));
    EXPECT_EQ(a.failures, 1) << c.path;
    EXPECT_EQ(a.callbacks, 0) << c.path;
    // A search for "" succeeds in any text, so the empty case needs an exact comparison of its
    // own.
    if (*c.textPart)
      EXPECT_NE(a.failText.find(c.textPart), std::string::npos) << c.path << ": " << a.failText;
    else
      EXPECT_EQ(a.failText, "") << c.path;
    EXPECT_EQ(a.broadcasts, 0) << c.path;
    EXPECT_TRUE(a.protocolErrors.empty()) << c.path;
  }
}

// Status 200 alone does not make an enveloped answer good: with "data" absent or null it fails
// just as broken JSON does.
TEST_F(TransportFixture, UndecodableAnswersReachTheFailureCallbackOnly) {
  eng::HttpClient client(Trusting());
  for (const char* path : {"/invalid", "/wrongtype", "/nodata", "/nulldata", "/truncated"}) {
    // A fresh capture for each path makes the expected count of one hold per answer instead of
    // adding up over the loop.
    eng::LogCapture log;
    auto a = Run<LandListResponse>(client, Url(path));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "undecodable answer"), 1) << path;
    EXPECT_EQ(a.callbacks, 0) << path;
    EXPECT_EQ(a.failures, 1) << path;
    EXPECT_NE(a.failText.find("undecodable answer"), std::string::npos) << path << ": " << a.failText;
    EXPECT_EQ(a.broadcasts, 0) << path;
    EXPECT_TRUE(a.protocolErrors.empty()) << path;
  }
}

// The extra members stand both inside "data" and beside it, so both levels have to tolerate them.
TEST_F(TransportFixture, UnknownMembersAreIgnored) {
  eng::HttpClient client(Trusting());
  auto a = Run<OrderCompleteResponse>(client, Url("/unknown"));
  EXPECT_EQ(a.callbacks, 1);
  EXPECT_EQ(a.record.reward, 9);
}

// There is no "data" here: status, message and the balance are read from the same top-level
// object.
TEST_F(TransportFixture, PlainAnswerFillsTopLevelStatusAndMessage) {
  eng::HttpClient client(Trusting());
  auto a = Run<UserDataResponse>(client, Url("/plain"), AnswerForm::Plain);
  ASSERT_EQ(a.callbacks, 1);
  EXPECT_EQ(a.record.status, 200);
  EXPECT_EQ(a.record.message, "ok");
  EXPECT_EQ(a.record.copper_coin, 6);
  EXPECT_EQ(a.broadcasts, 1);
}

TEST_F(TransportFixture, ServerThatNeverAnswersTimesOutAsAFailure) {
  eng::HttpSettings s = Trusting();
  // Only the total limit is lowered. At 300 ms it runs out long before the handler's 20 seconds,
  // while the connection itself is made normally.
  s.totalTimeoutMs = 300;
  eng::HttpClient client(s);
  auto a = Run<OrderCompleteResponse>(client, Url("/hang"));
  EXPECT_EQ(a.failures, 1);
  EXPECT_NE(a.failText.find("timed out"), std::string::npos) << a.failText;
  EXPECT_EQ(a.callbacks, 0);
}

TEST_F(TransportFixture, ConnectionRefusedIsAFailure) {
  // A port that was just free and has no listener.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and the system picks a free one at bind; getsockname then tells
  // which. The socket never listens and is closed before the request, so the connection is
  // refused.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int port = ntohs(addr.sin_port);
  ::close(fd);
  eng::HttpClient client(Trusting());
  auto a = Run<OrderCompleteResponse>(client, "https://127.0.0.1:" + std::to_string(port) + "/num200");
  EXPECT_EQ(a.failures, 1);
  EXPECT_FALSE(a.failText.empty());
  EXPECT_EQ(a.callbacks, 0);
}

// The first test gets a good answer from the same address, so the missing CA file is the one
// difference that can cause this failure.
TEST_F(TransportFixture, CertificateThatDoesNotVerifyIsAFailure) {
  eng::HttpSettings s = Trusting();
  s.caFile.clear();  // the system store does not know the throwaway certificate
  eng::HttpClient client(s);
  auto a = Run<OrderCompleteResponse>(client, Url("/num200"));
  EXPECT_EQ(a.failures, 1);
  EXPECT_EQ(a.callbacks, 0);
  EXPECT_EQ(a.broadcasts, 0);
}

TEST_F(TransportFixture, RequestsCarryTheHeaderSetAsItIsWhenSent) {
  AppConfig config;
  config.productId = "12345";
  config.uri = "127.0.0.1:" + std::to_string(server_->Port());
  config.caFile = server_->CaFile();
  AppConfig::Use(config);
  HttpHeaderSet& headers = HttpHeaders::Shared();
  headers.Clear();
  headers.FillDefaults(config);
  eng::HttpClient client(Trusting());

  StoreSellRequest sell;
  sell.crop_id = 20001;
  sell.count = 2;
  auto post =
      nettest::CallOnce<OrderCompleteResponse>(client, NetTools::MakeRequest("POST", "/echo", rec::ToJsonText(sell)));
  ASSERT_EQ(post.callbacks, 1);
  auto seen = nlohmann::json::parse(post.record.message);
  EXPECT_EQ(seen["method"], "POST");
  // Compared as exact text, so member order counts. "type" was never set and is still sent with
  // its default of 0.
  EXPECT_EQ(seen["body"], R"({"crop_id":20001,"count":2,"type":0})");
  // Follows the echo's list of names: the fifth value is the userId as FillDefaults left it, and
  // the last is empty because no session token is set yet.
  EXPECT_EQ(seen["headers"], (nlohmann::json{"12345", "other", config.versions, "application/json", "7979", ""}));

  // The login changes two entries and adds the session; later requests carry the new values.
  headers.Set("userId", "880001");
  headers.Set("channel", "store_a");
  headers.SetSessionToken("s3ssion");
  auto get = nettest::CallOnce<OrderCompleteResponse>(client, NetTools::MakeRequest("GET", "/echo", {}));
  ASSERT_EQ(get.callbacks, 1);
  seen = nlohmann::json::parse(get.record.message);
  EXPECT_EQ(seen["method"], "GET");
  EXPECT_EQ(seen["body"], "");
  EXPECT_EQ(seen["headers"],
            (nlohmann::json{"12345", "store_a", config.versions, "application/json", "880001", "Bearer s3ssion"}));
  EXPECT_EQ(NetTools::Address("/operate/order"), "https://" + config.uri + "/operate/order");

  // Whatever happens to a request, no log line carries the session token.
  eng::LogCapture log;
  // One path for each outcome: refusal, HTTP error, empty body, undecodable body and success. The
  // results are dropped because only the log matters here.
  for (const char* path : {"/e500", "/http500", "/empty", "/invalid", "/num200"})
    (void)nettest::CallOnce<OrderCompleteResponse>(client, NetTools::MakeRequest("GET", path, {}));
  for (const auto& line : headers.LogLines()) eng::Log::Message(line);
  // Without this the next check would also pass on an empty log.
  EXPECT_GT(log.Lines().size(), 4u);
  EXPECT_FALSE(log.Contains("s3ssion"));
  // The header set and the configuration are shared by the whole process, so both are put back for
  // the tests that follow.
  headers.Clear();
  AppConfig::Use(AppConfig());
}

}  // namespace
