/*
 * Runs an HTTP client against a loopback HTTPS server that is set up afresh for each test. The
 * route handlers run on the server's threads and report through atomic counters, while the client
 * works on the test's thread: Send queues or starts a request, Wait sleeps until there is traffic,
 * and Poll moves it along and runs the callbacks. Callbacks therefore capture test locals by
 * reference, and the test has to keep polling until they have run.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "TlsFixture.h"
#include "engine/http/HttpClient.h"

namespace {

using namespace std::chrono_literals;

// Drives Poll like the frame loop does until pred holds or the limit passes.
template <class Pred>
bool PumpUntil(eng::HttpClient& c, Pred pred, std::chrono::milliseconds limit = 10s) {
  // The condition is tested before the clock, so one that already holds returns without a single
  // Poll. The steady clock keeps a change of the system time from cutting the wait short.
  auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    c.Wait(20);
    c.Poll();
  }
  return true;
}

// Each test gets a server with the same routes and a client that accepts its certificate. Tests
// that need other limits call Configure again, giving the CA file anew because the options are
// replaced as a whole.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.Http();
    // Sends the userId request header back as a response header, so one request shows that headers
    // travel both ways.
    s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Echo-User", req.get_header_value("userId"));
      res.set_content("{\"status\":200}", "application/json");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "application/octet-stream");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    // 700 ms is far beyond the 200 ms limit of the time-out test, and long enough for the cancel
    // test to withdraw the request first.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(700ms);
      res.set_content("late", "text/plain");
    });
    // Each handler holds its answer until both requests are in, for at most 500 * 2 ms = 1 s, so
    // that the two answers leave close together. The limit keeps a lone request from blocking a
    // server thread for good.
    s.Get("/pair", [this](const httplib::Request&, httplib::Response& res) {
      ++pairArrived;
      for (int i = 0; i < 500 && pairArrived.load() < 2; ++i) std::this_thread::sleep_for(2ms);
      res.set_content("pair", "text/plain");
    });
    s.Get("/arrive", [this](const httplib::Request&, httplib::Response& res) {
      ++arrived;
      res.set_content("here", "text/plain");
    });
    s.Get("/picture.png",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(MakePng(), "image/png"); });
    s.Get("/garbage.png",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("this is no picture", "image/png"); });
    // Arrival is counted in the handlers and the finished answer here, so a test can tell a
    // request that has come in from one that has been answered.
    s.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      if (req.path == "/pair") ++pairSent;
      if (req.path == "/arrive") ++arriveAnswered;
    });
    server.Start();
    client.Configure({.caFile = server.CaFile()});
  }

  // Builds a 3 by 2 opaque red picture in memory. The buffer is larger than the PNG needs, and the
  // write position tells how many bytes are real.
  static std::string MakePng() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    std::string out(4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The 0 leaves the stream open, because its position is still needed to trim the buffer.
    // SDL_RWtell has to come before SDL_RWclose.
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
  }

  // Sends one request and pumps until its callback has run. The response is copied because the
  // callback sees it by reference. After a time-out the result is empty, which is why callers
  // assert it before reading.
  std::optional<eng::HttpResponse> Fetch(eng::HttpRequest req) {
    std::optional<eng::HttpResponse> got;
    client.Send(std::move(req), [&](eng::HttpResponse& r) { got = r; });
    EXPECT_TRUE(PumpUntil(client, [&] { return got.has_value(); }));
    return got;
  }

  eng::HttpRequest Get(const std::string& path) { return {.method = "GET", .url = server.BaseUrl() + path}; }

  // Members are destroyed in reverse order: the client goes first, then the server, and the
  // counters last. Handlers on the server's threads write to these counters, so keep them declared
  // above the server.
  std::atomic<int> pairArrived{0};
  std::atomic<int> pairSent{0};
  std::atomic<int> arrived{0};
  std::atomic<int> arriveAnswered{0};
  hstest::LoopbackServer server;
  eng::HttpClient client;
};

TEST_F(HttpClientTest, GetWithHeadersReportsStatusBodyAndHeaders) {
  auto req = Get("/hello");
  req.headers = {{"userId", "7979"}, {"Content-Type", "application/json"}};
  auto r = Fetch(req);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->IsSuccess()) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "{\"status\":200}");
  // Header names are matched without regard to case: the server sent X-Echo-User, and both
  // spellings find it.
  ASSERT_NE(r->Header("x-echo-user"), nullptr);
  EXPECT_EQ(*r->Header("X-Echo-User"), "7979");
  EXPECT_TRUE(r->error.empty());
}

TEST_F(HttpClientTest, PostSendsBodyAndContentType) {
  auto req = Get("/echo");
  req.method = "POST";
  req.body = "{\"uid\":1,\"name\":\"小麦\"}";
  req.headers = {{"Content-Type", "application/json"}};
  auto r = Fetch(req);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "{\"uid\":1,\"name\":\"小麦\"}|application/json");
}

TEST_F(HttpClientTest, ErrorStatusIsNoSuccessAndCarriesText) {
  auto r = Fetch(Get("/missing"));
  ASSERT_TRUE(r);
  // An answer with status 404 is a working transport, so only IsSuccess turns false. Status and
  // body stay readable, and the error text is made from the status.
  EXPECT_FALSE(r->transportFailed);
  EXPECT_FALSE(r->IsSuccess());
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->body, "nope");
  EXPECT_EQ(r->error, "HTTP 404");
}

TEST_F(HttpClientTest, SelfSignedServerFailsWithoutCaSettingAndSucceedsWithIt) {
  // Default options drop the CA file, so the server's certificate is no longer accepted. No HTTP
  // answer exists then, and the status stays 0.
  client.Configure({});
  auto refused = Fetch(Get("/hello"));
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->transportFailed);
  EXPECT_FALSE(refused->IsSuccess());
  EXPECT_EQ(refused->status, 0);
  EXPECT_FALSE(refused->error.empty());

  // The same client must take the new setting after a refused connection, without being made anew.
  client.Configure({.caFile = server.CaFile()});
  auto accepted = Fetch(Get("/hello"));
  ASSERT_TRUE(accepted);
  EXPECT_TRUE(accepted->IsSuccess()) << accepted->error;
}

TEST_F(HttpClientTest, HostNameMustMatchCertificate) {
  // The certificate names localhost and 127.0.0.1 only; another name for the same address fails.
  auto req = Get("/hello");
  // The CA file from the set-up is still in force, so the name is the one thing left that can make
  // this fail.
  req.url = "https://127.0.0.2:" + std::to_string(server.Port()) + "/hello";
  auto r = Fetch(req);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->transportFailed);
}

TEST_F(HttpClientTest, OverallTimeOutReportsTransportFailure) {
  // The limit of 200 ms covers the whole request, and the server needs 700 ms. A time-out counts
  // as a transport failure with timedOut set as well.
  client.Configure({.caFile = server.CaFile(), .totalTimeoutMs = 200});
  auto r = Fetch(Get("/slow"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->transportFailed);
  EXPECT_TRUE(r->timedOut);
  EXPECT_FALSE(r->error.empty());
}

TEST_F(HttpClientTest, OversizedAnswerIsCutOffAsAFailure) {
  client.Configure({.caFile = server.CaFile(), .acceptEncoding = "", .maxBodyBytes = 1000});
  // The 5000 byte body passes the limit of 1000. The part already received is thrown away, so
  // nobody can take a cut-off body for a full one.
  auto r = Fetch(Get("/big"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->transportFailed);
  EXPECT_FALSE(r->IsSuccess());
  EXPECT_TRUE(r->body.empty());
  EXPECT_NE(r->error.find("larger than 1000"), std::string::npos) << r->error;
  // The limit must not harm small answers: the /hello body is well below 1000 bytes.
  client.Configure({.caFile = server.CaFile(), .maxBodyBytes = 1000});
  auto small = Fetch(Get("/hello"));
  ASSERT_TRUE(small);
  EXPECT_TRUE(small->IsSuccess());
}

TEST_F(HttpClientTest, ConnectionRefusedReportsTransportFailure) {
  // Starting and stopping a server yields a port where nothing listens any more. The connection is
  // then refused at once, so timedOut must stay false.
  hstest::LoopbackServer closed(false);
  closed.Start();
  std::string url = closed.BaseUrl() + "/x";
  closed.Stop();
  auto r = Fetch({.url = url});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->transportFailed);
  EXPECT_FALSE(r->timedOut);
}

// On a kept connection the request leaves in Send itself, so its answer is there by the next
// frame's poll instead of the one after.
TEST_F(HttpClientTest, ARequestOnAKeptConnectionLeavesAtSendAndComesBackWithOnePoll) {
  // The first request opens the connection and leaves it open for the next one.
  ASSERT_TRUE(Fetch(Get("/hello")));
  bool done = false;
  client.Send(Get("/arrive"), [&](eng::HttpResponse& r) { done = r.IsSuccess() && r.body == "here"; });
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (arriveAnswered.load() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  // The loop above only sleeps and calls neither Wait nor Poll, so the request must have left
  // within Send.
  EXPECT_EQ(arrived.load(), 1) << "the request reached the server without a poll";
  ASSERT_EQ(arriveAnswered.load(), 1);
  // The server has answered, yet the callback has to wait for Poll.
  EXPECT_FALSE(done);
  client.Wait(1000);  // the answer's bytes may still be on their way
  client.Poll();
  EXPECT_TRUE(done);
  EXPECT_EQ(client.ConnectionsOpened(), 1);
}

TEST_F(HttpClientTest, CallbackNeverRunsInsideSend) {
  bool ran = false;
  client.Send(Get("/hello"), [&](eng::HttpResponse&) { ran = true; });
  EXPECT_FALSE(ran);
  // Even a request that cannot start reports later.
  bool failed = false;
  // The scheme is unknown, so there is nothing to connect to. The failure still goes through the
  // callback on a later Poll, which lets callers finish storing the id before anything runs.
  client.Send({.url = "notascheme://x"}, [&](eng::HttpResponse& r) { failed = r.transportFailed; });
  EXPECT_FALSE(failed);
  EXPECT_TRUE(PumpUntil(client, [&] { return ran && failed; }));
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
  int calls = 0;
  auto slow = client.Send(Get("/slow"), [&](eng::HttpResponse&) { ++calls; });
  bool other = false;
  client.Send(Get("/hello"), [&](eng::HttpResponse&) { other = true; });
  // This poll gets both requests moving, so the cancel hits one under way.
  client.Poll();
  client.Cancel(slow);
  EXPECT_FALSE(client.IsInFlight(slow));
  client.Cancel(slow);  // twice is harmless
  EXPECT_TRUE(PumpUntil(client, [&] { return other; }));
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, AnswerAfterOwnerDiedDoesNothing) {
  // The call handle lives in the same object the callback writes to. When the panel dies, the
  // handle's destructor withdraws the request.
  struct Panel {
    std::string shown;
    eng::HttpCall call;
  };
  auto panel = std::make_unique<Panel>();
  Panel* raw = panel.get();
  bool called = false;
  // The callback holds a raw pointer that dangles once the panel is gone. The separate flag
  // records a call without relying on the dead panel.
  panel->call = eng::HttpCall(client, client.Send(Get("/hello"), [raw, &called](eng::HttpResponse& r) {
    called = true;
    raw->shown = r.body;
  }));
  EXPECT_TRUE(panel->call.Pending());
  panel.reset();  // the owner dies before the answer
  EXPECT_EQ(client.InFlight(), 0u);
  for (int i = 0; i < 20; ++i) {
    client.Wait(10);
    client.Poll();
  }
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CallbackCanCancelAnotherFinishedRequest) {
  // Both answers are made to arrive before one Poll; whichever callback runs first cancels
  // the other, so exactly one runs.
  int calls = 0;
  // The ids are captured by reference because b is known only after the second Send. This works
  // since no callback runs inside Send.
  eng::HttpRequestId a = 0, b = 0;
  a = client.Send(Get("/pair"), [&](eng::HttpResponse&) {
    ++calls;
    client.Cancel(b);
  });
  b = client.Send(Get("/pair"), [&](eng::HttpResponse&) {
    ++calls;
    client.Cancel(a);
  });
  ASSERT_TRUE(PumpUntil(client, [&] { return pairArrived.load() >= 2; }));
  // The server logs a response once it is written: wait for both rather than a fixed time,
  // which a loaded machine overruns.
  auto end = std::chrono::steady_clock::now() + 10s;
  while (pairSent.load() < 2 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  // From the moment both requests had arrived the client has not been polled, so the answers are
  // waiting together. Polling earlier could deliver one before the other was there, and the case
  // would not be tested.
  ASSERT_EQ(pairSent.load(), 2);
  ASSERT_TRUE(PumpUntil(client, [&] { return calls > 0; }));
  // The extra polls give the cancelled answer further chances to be delivered by mistake.
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, SequentialRequestsReuseOneConnection) {
  for (int i = 0; i < 10; ++i) {
    auto r = Fetch(Get("/hello"));
    ASSERT_TRUE(r && r->IsSuccess());
  }
  // Both ends are asked: the client counts the connections it opened, the server those it
  // accepted. Ten requests over one connection give 1 on each side.
  EXPECT_EQ(client.ConnectionsOpened(), 1);
  EXPECT_EQ(server.Accepted(), 1);
}

TEST_F(HttpClientTest, PictureDownloadDecodesPixels) {
  bool done = false;
  int w = 0, h = 0;
  client.GetPicture(server.BaseUrl() + "/picture.png", [&](eng::HttpResponse& r, eng::SurfacePtr px) {
    done = true;
    // A failed ASSERT leaves just this lambda. The sizes then stay 0 and the checks after the pump
    // fail as well.
    ASSERT_TRUE(px) << r.error;
    w = px->w;
    h = px->h;
  });
  ASSERT_TRUE(PumpUntil(client, [&] { return done; }));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
}

TEST_F(HttpClientTest, PictureDownloadOfBadDataOrErrorGivesNoPixels) {
  struct Case {
    const char* path;
    bool success;
  };
  // The first path answers with status 200 and bytes that are no picture: the response remains a
  // success, but its error text is filled. The second fails by its status. Neither may hand over
  // pixels.
  for (Case c : {Case{"/garbage.png", true}, Case{"/missing", false}}) {
    bool done = false;
    bool pixels = true;
    eng::HttpResponse got;
    client.GetPicture(server.BaseUrl() + c.path, [&](eng::HttpResponse& r, eng::SurfacePtr px) {
      done = true;
      pixels = px != nullptr;
      got = r;
    });
    ASSERT_TRUE(PumpUntil(client, [&] { return done; })) << c.path;
    EXPECT_FALSE(pixels) << c.path;
    EXPECT_EQ(got.IsSuccess(), c.success) << c.path;
    EXPECT_FALSE(got.error.empty()) << c.path;
  }
}

}  // namespace
