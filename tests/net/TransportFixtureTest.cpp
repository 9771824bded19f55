// Malformed and failing answers from a fixture HTTPS server, through the real HTTP client and the
// transport's answer handling.
#include "engine/http/HttpClient.h"
#include "game/net/NetTools.h"
#include "game/net/Responses.h"
#include "TlsFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Records what the transport hands to the bus.
struct RecordingSink {
  static inline int broadcasts = 0;
  static inline std::vector<std::pair<int, std::string>> protocolErrors;
  template <class T>
  static void Broadcast(const T&) { ++broadcasts; }
  static void ProtocolError(int status, const std::string& message) { protocolErrors.emplace_back(status, message); }
  static void Reset() {
    broadcasts = 0;
    protocolErrors.clear();
  }
};

template <class T>
struct Outcome {
  bool finished = false;
  int callbacks = 0;
  T record{};
  int failures = 0;
  std::string failText;
};

class TransportFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new hstest::LoopbackServer(true);
    auto& s = server_->Http();
    auto json = [](const char* body) {
      return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
    };
    s.Get("/num200", json(R"({"status":200,"message":"","data":{"reward":7}})"));
    s.Get("/str200", json(R"({"status":"200","message":"","data":{"reward":8}})"));
    s.Get("/e500", json(R"({"status":500,"message":"订单未完成"})"));
    s.Get("/empty", json(""));
    s.Get("/invalid", json("<html>gateway</html>"));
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
      res.set_content_provider(1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        const std::string part = R"({"status":200,"data":{"rew)";
        sink.write(part.data(), part.size());
        return true;
      });
    });
    s.Get("/hang", [](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(hangMutex_);
      hangCv_.wait_for(lock, std::chrono::seconds(20), [] { return releaseHang_; });
      res.set_content(R"({"status":200,"data":{}})", "application/json");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json seen = nlohmann::json::object();
      seen["body"] = req.body;
      seen["method"] = req.method;
      seen["content_type"] = req.get_header_value("Content-Type");
      res.set_content(nlohmann::json{{"status", 200}, {"data", {{"message", seen.dump()}}}}.dump(), "application/json");
    });
    server_->Start();
  }

  static void TearDownTestSuite() {
    {
      std::lock_guard lock(hangMutex_);
      releaseHang_ = true;
    }
    hangCv_.notify_all();
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override { RecordingSink::Reset(); }

  eng::HttpSettings Trusting() const {
    eng::HttpSettings s;
    s.caFile = server_->CaFile();
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = 5000;
    return s;
  }

  // Sends one request and hands its answer to the transport once it has finished.
  template <class T>
  Outcome<T> Run(eng::HttpClient& client, const std::string& url, AnswerForm form = AnswerForm::Enveloped,
                 const char* method = "GET", std::string body = {}) {
    Outcome<T> out;
    eng::HttpRequest req;
    req.method = method;
    req.url = url;
    req.body = std::move(body);
    req.headers.push_back({"Content-Type", "application/json"});
    client.Send(std::move(req), [&](eng::HttpResponse& r) {
      out.finished = true;
      NetTools::Deliver<T, RecordingSink>(
          form, url, r,
          [&](const T& rec) {
            ++out.callbacks;
            out.record = rec;
          },
          [&](const std::string& text) {
            ++out.failures;
            out.failText = text;
          });
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!out.finished && std::chrono::steady_clock::now() < deadline) {
      client.Wait(20);
      client.Poll();
    }
    EXPECT_TRUE(out.finished) << url;
    return out;
  }

  std::string Url(const char* path) const { return server_->BaseUrl() + path; }

  static inline hstest::LoopbackServer* server_ = nullptr;
  static inline std::mutex hangMutex_;
  static inline std::condition_variable hangCv_;
  static inline bool releaseHang_ = false;
};

TEST_F(TransportFixture, Status200AsNumberAndAsStringReachCallbackThenBus) {
  eng::HttpClient client(Trusting());
  auto a = Run<OrderCompleteResponse>(client, Url("/num200"));
  EXPECT_EQ(a.callbacks, 1);
  EXPECT_EQ(a.record.reward, 7);
  auto b = Run<OrderCompleteResponse>(client, Url("/str200"));
  EXPECT_EQ(b.callbacks, 1);
  EXPECT_EQ(b.record.reward, 8);
  EXPECT_EQ(RecordingSink::broadcasts, 2);
  EXPECT_TRUE(RecordingSink::protocolErrors.empty());
}

TEST_F(TransportFixture, EnvelopeStatus500RaisesProtocolErrorOnly) {
  eng::HttpClient client(Trusting());
  auto a = Run<OrderCompleteResponse>(client, Url("/e500"));
  EXPECT_EQ(a.callbacks, 0);
  EXPECT_EQ(a.failures, 0);
  EXPECT_EQ(RecordingSink::broadcasts, 0);
  ASSERT_EQ(RecordingSink::protocolErrors.size(), 1u);
  EXPECT_EQ(RecordingSink::protocolErrors[0], (std::pair<int, std::string>{500, "订单未完成"}));
}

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
    RecordingSink::Reset();
    auto a = Run<OrderCompleteResponse>(client, Url(c.path));
    EXPECT_EQ(a.failures, 1) << c.path;
    EXPECT_EQ(a.callbacks, 0) << c.path;
    if (*c.textPart)
      EXPECT_NE(a.failText.find(c.textPart), std::string::npos) << c.path << ": " << a.failText;
    else
      EXPECT_EQ(a.failText, "") << c.path;
    EXPECT_EQ(RecordingSink::broadcasts, 0) << c.path;
    EXPECT_TRUE(RecordingSink::protocolErrors.empty()) << c.path;
  }
}

TEST_F(TransportFixture, UndecodableAnswersCallNobody) {
  eng::HttpClient client(Trusting());
  for (const char* path : {"/invalid", "/wrongtype", "/nodata", "/nulldata", "/truncated"}) {
    RecordingSink::Reset();
    auto a = Run<LandListResponse>(client, Url(path));
    EXPECT_EQ(a.callbacks, 0) << path;
    EXPECT_EQ(a.failures, 0) << path;
    EXPECT_EQ(RecordingSink::broadcasts, 0) << path;
    EXPECT_TRUE(RecordingSink::protocolErrors.empty()) << path;
  }
}

TEST_F(TransportFixture, UnknownMembersAreIgnored) {
  eng::HttpClient client(Trusting());
  auto a = Run<OrderCompleteResponse>(client, Url("/unknown"));
  EXPECT_EQ(a.callbacks, 1);
  EXPECT_EQ(a.record.reward, 9);
}

TEST_F(TransportFixture, PlainAnswerFillsTopLevelStatusAndMessage) {
  eng::HttpClient client(Trusting());
  auto a = Run<UserDataResponse>(client, Url("/plain"), AnswerForm::Plain);
  ASSERT_EQ(a.callbacks, 1);
  EXPECT_EQ(a.record.status, 200);
  EXPECT_EQ(a.record.message, "ok");
  EXPECT_EQ(a.record.copper_coin, 6);
  EXPECT_EQ(RecordingSink::broadcasts, 1);
}

TEST_F(TransportFixture, ServerThatNeverAnswersTimesOutAsAFailure) {
  eng::HttpSettings s = Trusting();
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

TEST_F(TransportFixture, CertificateThatDoesNotVerifyIsAFailure) {
  eng::HttpSettings s = Trusting();
  s.caFile.clear();  // the system store does not know the throwaway certificate
  eng::HttpClient client(s);
  auto a = Run<OrderCompleteResponse>(client, Url("/num200"));
  EXPECT_EQ(a.failures, 1);
  EXPECT_EQ(a.callbacks, 0);
  EXPECT_EQ(RecordingSink::broadcasts, 0);
}

}  // namespace
