// The services inside the frame loop: awaited requests and lookups, tweens on scene objects,
// sound players on scene objects.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "TlsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/dns/LookupAwait.h"
#include "engine/http/HttpAwait.h"
#include "engine/platform/Services.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using namespace std::chrono_literals;

// An empty component that gives each test something to call StartTask on. A task started on it
// ends when its object is destroyed, which the cancellation test relies on.
struct Host : eng::Component {};

class EngineWiring : public ::testing::Test {
 protected:
  // The tween manager is one instance for the whole process, so anything an earlier test left in
  // it goes first. The services are installed into this test's own engine before any object, task
  // or tween is made.
  void SetUp() override {
    eng::TweenManager::Instance().Clear();
    eng::InstallServices(driver.GetEngine());
    obj = eng::SceneObject::Create("host");
    host = obj->AddComponent<Host>();
  }
  // OnComplete callbacks capture locals of the test body by reference, and those are gone by now.
  // A tween carried into the next test could write through them.
  void TearDown() override { eng::TweenManager::Instance().Clear(); }
  // Frames with a little real time between them, for real sockets.
  bool StepUntil(const std::function<bool()>& cond, int maxFrames = 1000) {
    // The condition is checked before each frame and once more after the last, so an answer
    // delivered in the final frame still counts. With a request in flight the loop waits on the
    // client; otherwise it sleeps, and 1000 frames of 2 ms give a name lookup at least 2 s of real
    // time.
    for (int i = 0; i < maxFrames; ++i) {
      if (cond()) return true;
      if (eng::HttpClient::Shared().InFlight())
        eng::HttpClient::Shared().Wait(5);
      else
        std::this_thread::sleep_for(2ms);
      driver.Step();
    }
    return cond();
  }
  // Each default step is 0.02 s, and the frame counts in the tests rest on it: 25 steps are 0.5 s
  // and 50 steps are 1 s. Changing it shifts the expected midpoints of the tweens.
  eng::TestDriver driver{0.02};
  // Once a test has passed obj to Destroy it touches neither obj nor host again. Keep to that,
  // since both are plain pointers that do not notice the object's end.
  eng::SceneObject* obj = nullptr;
  Host* host = nullptr;
};

class HttpWiring : public EngineWiring {
 protected:
  // The base set-up runs first because it installs the services. Routes are registered before
  // Start, and the shared client then gets this server's CA file, without which the TLS connection
  // would be refused.
  void SetUp() override {
    EngineWiring::SetUp();
    server.Http().Get("/hello",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    // The 300 ms delay leaves the cancellation test time to see the request in flight and destroy
    // its host before any answer exists.
    server.Http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(300ms);
      res.set_content("late", "text/plain");
    });
    server.Start();
    eng::HttpClient::Shared().Configure({.caFile = server.CaFile()});
  }
  void TearDown() override {
    eng::HttpClient::Shared().Reset();  // let the server's keep-alive workers end
    // The client is shared by the whole process, so its options go back to the defaults. Otherwise
    // the next test would start with the CA file of a server that is gone.
    eng::HttpClient::Shared().Configure({});
    EngineWiring::TearDown();
  }
  hstest::LoopbackServer server;
};

// The url is taken by value because a coroutine keeps its parameters in its own frame, so the text
// survives the suspension. What out points to belongs to the caller and must outlive the task.
eng::Task FetchInto(std::string url, std::optional<eng::HttpResponse>* out) {
  eng::HttpRequest request{.url = url};
  eng::HttpResponse r = co_await eng::HttpAwait(std::move(request));
  *out = std::move(r);
}

eng::HttpRequest MakeGet(const std::string& url) { return eng::HttpRequest{.url = url}; }

// A request made by a function and handed straight to the awaitable.
eng::Task FetchMade(std::string url, std::optional<eng::HttpResponse>* out) {
  // The request returned by MakeGet is a temporary inside the co_await expression. Such
  // temporaries live until the whole expression ends, which is after the task resumes, so the
  // awaitable must work while it is built this way.
  eng::HttpResponse r = co_await eng::HttpAwait(MakeGet(url));
  *out = std::move(r);
}

TEST_F(HttpWiring, RequestMadeInsideTheAwaitExpression) {
  std::optional<eng::HttpResponse> got;
  host->StartTask(FetchMade(server.BaseUrl() + "/hello", &got));
  ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->body, "hi");
}

TEST_F(HttpWiring, TaskAwaitsTheAnswer) {
  std::optional<eng::HttpResponse> got;
  host->StartTask(FetchInto(server.BaseUrl() + "/hello", &got));
  // Starting the task delivers nothing by itself. The answer needs frames, which StepUntil
  // supplies.
  EXPECT_FALSE(got);
  ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
  EXPECT_TRUE(got->IsSuccess()) << got->error;
  EXPECT_EQ(got->body, "hi");
}

TEST_F(HttpWiring, StoppingTheTaskCancelsTheRequest) {
  std::optional<eng::HttpResponse> got;
  host->StartTask(FetchInto(server.BaseUrl() + "/slow", &got));
  // One frame after the start the request must be counted as in flight, so the later count of zero
  // shows a real change.
  driver.Step();
  EXPECT_EQ(eng::HttpClient::Shared().InFlight(), 1u);
  eng::SceneObject::Destroy(obj);  // the host dies: its task stops
  // The frames after Destroy let the object go and its task stop. The stopped task has to take its
  // request with it, and the count is read well before the server's 300 ms are over.
  driver.Step(2);
  EXPECT_EQ(eng::HttpClient::Shared().InFlight(), 0u);
  // 30 rounds of 15 ms make at least 450 ms, longer than the server's 300 ms delay. A late answer
  // would have had time to reach the task by then.
  for (int i = 0; i < 30; ++i) {
    std::this_thread::sleep_for(15ms);
    driver.Step();
  }
  EXPECT_FALSE(got);
}

// Here the awaitable is a named local instead of a temporary, so co_await has to accept both
// forms. Nothing suspends between the two writes, so a test that sees done set also sees the final
// value of pixels.
eng::Task PictureInto(std::string url, bool* done, bool* pixels) {
  eng::PictureAwait await(url);
  eng::PictureResult r = co_await await;
  *done = true;
  *pixels = r.pixels != nullptr;
}

TEST_F(HttpWiring, FailedPictureDownloadGivesNoPixels) {
  // The flag starts as true so that false at the end proves the task wrote it. The /hello route
  // answers with the text "hi", so the download itself succeeds and the decoding is what fails.
  bool done = false, pixels = true;
  host->StartTask(PictureInto(server.BaseUrl() + "/hello", &done, &pixels));
  ASSERT_TRUE(StepUntil([&] { return done; }));
  EXPECT_FALSE(pixels);
}

eng::Task LookupInto(std::string host, std::optional<eng::LookupResult>* out) {
  eng::LookupResult r = co_await eng::LookupAwait(host);
  *out = std::move(r);
}

TEST_F(EngineWiring, TaskAwaitsNameLookup) {
  std::optional<eng::LookupResult> ok, bad;
  host->StartTask(LookupInto("localhost", &ok));
  // Names under .invalid are reserved and do not resolve, so this lookup has to fail with a text.
  // Both lookups run for the same host at once, and each must reach its own output.
  host->StartTask(LookupInto("no-such-host.invalid", &bad));
  ASSERT_TRUE(StepUntil([&] { return ok && bad; }));
  EXPECT_TRUE(ok->ok);
  EXPECT_FALSE(bad->ok);
  EXPECT_FALSE(bad->error.empty());
}

TEST_F(EngineWiring, MoveYoyoForeverAndDieWithTheTarget) {
  obj->GetTransform().localPosition = {5, 100, 0};
  int completions = 0;
  // Linear from 100 to 90 in 1 s: at 0.5 s y is 95, and at 1.5 s the yoyo is halfway back, at 95
  // again. With -1 loops it has no end of its own, so only the target's death can remove it.
  eng::DOLocalMoveY(obj, 90, 1)->SetEase(eng::Ease::Linear)->SetLoops(-1, eng::LoopType::Yoyo)->SetId("plant_btn");
  // The 5 s delay keeps this tween waiting when the object is destroyed at 1.5 s. It has to vanish
  // as well, without calling OnComplete.
  eng::DOScale(obj, 2, 0.5f)->OnComplete([&] { ++completions; })->SetDelay(5);
  driver.Step(25);  // 0.5 s
  EXPECT_NEAR(obj->GetTransform().localPosition.y, 95, 0.01f);
  EXPECT_EQ(obj->GetTransform().localPosition.x, 5);
  driver.Step(50);  // 1.5 s: on the way back
  EXPECT_NEAR(obj->GetTransform().localPosition.y, 95, 0.01f);
  EXPECT_TRUE(eng::TweenManager::Instance().IsTweening("plant_btn"));
  eng::SceneObject::Destroy(obj);
  // 300 frames are 6 s, past the delay of the second tween, so a survivor would have started and
  // finished by now and shown up in completions.
  driver.Step(300);
  EXPECT_FALSE(eng::TweenManager::Instance().IsTweening("plant_btn"));
  EXPECT_EQ(eng::TweenManager::Instance().Count(), 0u);
  EXPECT_EQ(completions, 0);
}

TEST_F(EngineWiring, RotationFullTurnsOrShortestWay) {
  struct Case {
    eng::RotateMode mode;
    float from, to, half;
  };
  // FastBeyond360 takes the numbers as they are: 0 to -360 is at -180 halfway, and 350 to 10 goes
  // back 340 degrees, so 350 - 170 = 180. Fast takes the shortest way: 0 to -360 is no turn at
  // all, and 350 to 10 goes forward 20 degrees, which gives 360 halfway, not wrapped to 0.
  for (Case c : {Case{eng::RotateMode::FastBeyond360, 0, -360, -180}, Case{eng::RotateMode::Fast, 0, -360, 0},
                 Case{eng::RotateMode::Fast, 350, 10, 360}, Case{eng::RotateMode::FastBeyond360, 350, 10, 180}}) {
    obj->GetTransform().localEulerAngles = {0, 0, c.from};
    eng::DOLocalRotate(obj, {0, 0, c.to}, 1, c.mode)->SetEase(eng::Ease::Linear);
    driver.Step(25);
    EXPECT_NEAR(obj->GetTransform().localEulerAngles.z, c.half, 0.01f) << c.from << "->" << c.to;
    // Together with the first 25 frames this makes 1.1 s, past the end of the 1 s turn. The Clear
    // below then keeps any tween of this case from writing to the angle the next one sets.
    driver.Step(30);
    eng::TweenManager::Instance().Clear();
  }
}

TEST_F(EngineWiring, PunchScaleShakesAndComesBackToRest) {
  obj->GetTransform().localScale = {1, 1, 1};
  bool done = false;
  eng::DOPunchScale(obj, {0.2f, 0.2f, 0.2f}, 0.1f, 10, 1)->SetEase(eng::Ease::Linear)->OnComplete([&] { done = true; });
  // The punch lasts 0.1 s, so a default frame of 0.02 s would be a fifth of it. Steps of 0.005 s
  // catch the first swing, which must pass 1.1, more than half of the 0.2 punch.
  driver.Step(1, 0.005f);  // first swing
  EXPECT_GT(obj->GetTransform().localScale.x, 1.1f);
  // 30 steps of 0.005 s are 0.15 s, enough to finish. The tight tolerance below demands a return
  // to the starting scale, with no remainder of the swing left.
  driver.Step(30, 0.005f);
  EXPECT_TRUE(done);
  EXPECT_NEAR(obj->GetTransform().localScale.x, 1, 1e-5f);
}

TEST_F(EngineWiring, WorldMoveUnderAMovedParent) {
  auto* parent = eng::SceneObject::Create("parent");
  parent->GetTransform().localPosition = {10, 0, 0};
  auto* child = eng::SceneObject::Create("child", parent);
  // The target is a world position. With the parent at x = 10, the child reaches world x = 0 at
  // local x = 0 - 10 = -10. The 20 frames are 0.4 s, twice the tween's length.
  eng::DOMove(child, {0, 4, 0}, 0.2f);
  driver.Step(20);
  EXPECT_NEAR(child->GetTransform().position().x, 0, 1e-4f);
  EXPECT_NEAR(child->GetTransform().position().y, 4, 1e-4f);
  EXPECT_NEAR(child->GetTransform().localPosition.x, -10, 1e-4f);
}

TEST_F(EngineWiring, TweensFollowScaledTimeUnlessTheyIgnoreIt) {
  auto* other = eng::SceneObject::Create("other");
  eng::DOLocalMoveX(obj, 10, 1)->SetEase(eng::Ease::Linear);
  // SetUpdate(true) takes this tween off the scaled clock. After 0.5 s at time scale 0.5 it stands
  // at 10 * 0.5 = 5, while the other has seen 0.25 s and stands at 2.5.
  eng::DOLocalMoveX(other, 10, 1)->SetEase(eng::Ease::Linear)->SetUpdate(true);
  driver.GetClock().SetTimeScale(0.5);
  driver.Step(25);
  EXPECT_NEAR(obj->GetTransform().localPosition.x, 2.5f, 0.01f);
  EXPECT_NEAR(other->GetTransform().localPosition.x, 5, 0.01f);
}

TEST_F(EngineWiring, SoundSourceStopsWithItsObject) {
  // SDL's dummy driver lets the audio code run on a machine without a sound device. SDL reads the
  // variable when audio is opened, so it is set before the source is made.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto* src = obj->AddComponent<eng::AudioSource>();
  // A looping 10 s clip cannot run out within the few frames played here, so a stop can come from
  // the destroyed object alone.
  src->SetClip(eng::AudioClip::Silent(10));
  src->SetLoop(true);
  src->Play();
  driver.Step(10);
  EXPECT_TRUE(src->IsPlaying());
  // The Ref turns empty when the component dies, whereas src would be left dangling. The player
  // count is compared with its earlier value because the audio instance is shared and may hold
  // other players.
  eng::Ref<eng::AudioSource> ref(src);
  size_t players = eng::Audio::Instance().Players();
  eng::SceneObject::Destroy(obj);
  driver.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(eng::Audio::Instance().Players(), players - 1);
}

TEST_F(EngineWiring, OneShotEndsByTheEngineClock) {
  auto* src = obj->AddComponent<eng::AudioSource>();
  src->SetClip(eng::AudioClip::Silent(0.5f));
  src->Play();
  // 24 frames are 0.48 s, just short of the 0.5 s clip, and two more make 0.52 s. No real time is
  // waited for, so the end must follow the stepped clock.
  driver.Step(24);
  EXPECT_TRUE(src->IsPlaying());
  driver.Step(2);
  EXPECT_FALSE(src->IsPlaying());
}

TEST_F(EngineWiring, FadeImagesTextsAndSprites) {
  auto* image = eng::SceneObject::Create("img")->AddComponent<eng::Image>();
  auto* text = eng::SceneObject::Create("txt")->AddComponent<eng::Text>();
  auto* sprite = eng::SceneObject::Create("spr")->AddComponent<eng::SpriteRenderer>();
  std::vector<eng::Graphic*> graphics{image, text, sprite};
  int completions = 0;
  // One fade serves all three kinds through their common base, Graphic. Running from 1 to 0 in 2
  // s, the alpha is 0.5 after 1 s.
  for (auto* g : graphics) eng::DOFade(g, 0, 2)->SetEase(eng::Ease::Linear)->OnComplete([&] { ++completions; });
  driver.Step(50);  // 1 s
  for (auto* g : graphics) EXPECT_NEAR(g->GetAlpha(), 0.5f, 0.01f);
  eng::SceneObject::Destroy(text->Owner());  // its tween ends silently
  // Frame 110 is at 2.2 s, past the end of the fades. The destroyed text does not count as
  // completed, so completions is 2 and not 3.
  driver.Step(60);
  EXPECT_NEAR(image->GetAlpha(), 0, 1e-5f);
  EXPECT_NEAR(sprite->GetAlpha(), 0, 1e-5f);
  EXPECT_EQ(completions, 2);
}

TEST_F(EngineWiring, ColorTweenAndKillByObject) {
  auto* image = obj->AddComponent<eng::Image>();
  eng::DOColor(image, eng::Color(0, 0, 1, 1), 1)->SetEase(eng::Ease::Linear);
  eng::DOLocalMoveX(obj, 10, 1);
  driver.Step(25);
  // Halfway from white to blue, red has dropped from 1 to 0.5 while blue stays at 1.
  EXPECT_NEAR(image->GetColor().r, 0.5f, 0.01f);
  EXPECT_NEAR(image->GetColor().b, 1.0f, 0.01f);
  // One tween targets the image component and the other the object itself. Killing by object has
  // to find both, hence 2.
  EXPECT_EQ(eng::DOKill(obj), 2);
  // The move uses the default ease, so its position is recorded and not worked out. After the kill
  // neither the position nor the colour may change.
  float x = obj->GetTransform().localPosition.x;
  driver.Step(25);
  EXPECT_EQ(obj->GetTransform().localPosition.x, x);
  EXPECT_NEAR(image->GetColor().r, 0.5f, 0.01f);
}

}  // namespace
