// Adverts drawn by the desktop overlay: a rewarded video watched to its reward or closed early; the
// SDK's own pages (WeChat consent, about, help, account cancellation) answered by the player there.
#include <cstdio>
#include <filesystem>
#include <map>

#include "BuildPaths.h"
#include "SdkFixture.h"
#include "engine/adoverlay/AdOverlay.h"
#include "engine/input/Input.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/UISystem.h"
#include "game/sdk/AdLoader.h"
#include "game/sdk/AdService.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"

using namespace sdktest;

// Runs the overlay on a driver stepping 30 frames per simulated second, drawing to an offscreen
// renderer. Tests start adverts or pages through the SDK classes, answer them by tapping the
// overlay, and compare what their callbacks wrote into events.
class Overlay : public SdkTest {
 protected:
  // The loader outlives a single test, so it is cleared before anything is loaded. The renderer
  // and the driver have to exist before the overlay, which is built on both.
  void SetUp() override {
    SdkTest::SetUp();
    AdLoader::Instance()->ClearForTest();
    std::string err;
    eng::RendererOptions ro;
    ro.backend = eng::RenderBackend::Offscreen;
    renderer = eng::Renderer::Create(ro, &err);
    ASSERT_TRUE(renderer) << err;
    driver = std::make_unique<eng::TestDriver>(1.0 / 30);
    // Stands for the game's picture behind the adverts. The hook reads the renderer member on each
    // call, so it clears the right one even after a test has replaced the renderer. In bytes the
    // colour is about (140, 199, 115), which the picture test looks for around a banner.
    driver->GetEngine().AddPhaseHook(eng::Phase::RenderWorld, [this] {
      renderer->Clear(eng::Color{0.55f, 0.78f, 0.45f, 1});
    });
    overlay = std::make_unique<eng::AdOverlay>(driver->GetEngine(), renderer.get());
  }
  // The overlay goes first because it was built on the driver's engine and the renderer. The
  // driver's hook uses the renderer as well, and that one is released last, with the fixture's
  // members.
  void TearDown() override {
    AdLoader::Instance()->ClearForTest();
    overlay.reset();
    driver.reset();
  }
  // Frames (each with one SDK dispatch) until `done`.
  bool Frames(const std::function<bool()>& done, int max = 3000) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // default limit of 3000 steps is 100 simulated seconds.
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      driver->Step(1);
      DispatchSdkTasks();
      // The SDK answers on threads of its own, in real time. Without this pause the simulated
      // frames could run out before an answer is queued.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // The last step may have fulfilled the condition, so it is tested once more.
    return done();
  }
  // Advances simulated time only: 4.5 seconds are 135 steps, and a fraction of a step is dropped.
  // There is no real pause here, so tests follow it with Frames when they need an answer from
  // another thread.
  void Seconds(double s) {
    int n = static_cast<int>(s * 30);
    for (int i = 0; i < n; ++i) {
      driver->Step(1);
      DispatchSdkTasks();
    }
  }
  // Writes the renderer's current picture into the build directory for a person to look at. A
  // failed save is recorded but does not stop the test.
  void Screenshot(const std::string& name) {
    auto dir = std::filesystem::path(HS_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::string err;
    EXPECT_TRUE(renderer->SavePng((dir / name).string(), &err)) << err;
  }
  // The middle of the 750 wide screen, away from the close button, so that the tap counts as a
  // click on the advert.
  void TapCentre() { overlay->Tap(375, 900); }
  // Presses the accepting or the declining button at the place the overlay reports, so it works at
  // any screen size. A missing button fails the test but ends only this helper; the caller carries
  // on.
  void TapPage(bool accept) {
    auto b = overlay->PageButton(accept);
    ASSERT_TRUE(b);
    overlay->Tap(b->x + b->w / 2, b->y + b->h / 2);
  }
  // Starts a WeChat login and notes either outcome in events, a refusal with its status as a
  // number. The handlers write into the fixture and so must run before it is gone.
  void LinkWeChat() {
    NorvRNative::Instance()->vchatLogin(std::make_shared<WXCallBack>(
        [&](const TouristLoginJsonData& d) { events.push_back("linked " + d.nickname); },
        [&](ELoginFailStatus s) { events.push_back("refused " + std::to_string(static_cast<int>(s))); }));
  }
  // Asks the overlay for the button's present place instead of assuming one, since it differs
  // between kinds of advert and screen sizes.
  void TapClose() {
    auto c = overlay->CloseButton();
    ASSERT_TRUE(c);
    overlay->Tap(c->x + c->w / 2, c->y + c->h / 2);
  }

  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::TestDriver> driver;
  std::unique_ptr<eng::AdOverlay> overlay;
  // What the callbacks reported, in the order they ran. Tests clear it between adverts, because
  // their waits go by its size.
  std::vector<std::string> events;
};

TEST_F(Overlay, RewardedVideoWatchedToTheEndEarnsItsReward) {
  // Six seconds to the reward: the 2 before the click and the 4.5 after it make 6.5, just past the
  // end.
  Set("ad.reward_seconds", "6");
  AdService::Instance()->LoadAndShow(
      EAdType::Reward, AdParamBuilder().SetAdId("p0000000000r01").SetAdType("1"),
      [&](bool ok) { events.push_back(ok ? "reward" : "failed"); }, [&] { events.push_back("click"); },
      [&] { events.push_back("close"); });
  ASSERT_TRUE(Frames([&] { return overlay->IsShowing(); }));
  EXPECT_EQ(overlay->Ads().front().kind, "reward");
  Seconds(2);
  Screenshot("ad_reward_countdown.png");
  TapCentre();
  // The click must be the only event so far: a tap on the picture neither closes the video nor
  // earns anything.
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"click"});
  Seconds(4.5);
  ASSERT_TRUE(Frames([&] { return events.size() >= 2; }));
  EXPECT_EQ(events.back(), "reward");
  // The reward does not end the video. It stays on screen until the close button is tapped, which
  // is why close comes as a third event.
  Seconds(0.2);
  Screenshot("ad_reward_done.png");
  TapClose();
  ASSERT_TRUE(Frames([&] { return events.size() >= 3; }));
  EXPECT_EQ(events, (std::vector<std::string>{"click", "reward", "close"}));
  EXPECT_FALSE(overlay->IsShowing());
  EXPECT_EQ(AdService::Instance()->GetAdInfo("p0000000000r01")->status, EAdStatus::Close);
}

TEST_F(Overlay, ClosingARewardedVideoEarlyEarnsNothing) {
  // Long enough that the close after about 3 seconds is clearly early.
  Set("ad.reward_seconds", "15");
  AdService::Instance()->LoadAndShow(
      EAdType::Reward, AdParamBuilder().SetAdId("p0000000000r02").SetAdType("1"),
      [&](bool ok) { events.push_back(ok ? "reward" : "failed"); }, nullptr, [&] { events.push_back("close"); });
  ASSERT_TRUE(Frames([&] { return overlay->IsShowing(); }));
  Seconds(3);
  // Through the engine's input this time, as a window click arrives.
  auto c = overlay->CloseButton();
  ASSERT_TRUE(c);
  eng::Point2 at{c->x + c->w / 2, c->y + c->h / 2};
  // Hits the same point as TapClose, but the press and release travel through the input and event
  // system instead of a direct call on the overlay.
  eng::Input::Get().PointerDown(at);
  eng::Input::Get().PointerUp(at);
  eng::Input::Get().BeginFrame();
  eng::EventSystem::Get().Process(eng::Input::Get().Pointers());  // as the view does each frame
  eng::Input::Get().BeginFrame();
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  // Runs past the moment the reward would have been due, 3 + 15 seconds against 15, to show that a
  // closed video does not pay out later.
  Seconds(15);
  // The condition is never true, so this is exactly 30 more frames with their real pauses, leaving
  // room for a late answer.
  Frames([] { return false; }, 30);
  EXPECT_EQ(events, std::vector<std::string>{"close"});
}

// The three kinds end in three ways: the interstitial by the player's tap, the splash by its own
// count-down, and the feed banner by a call from the game.
TEST_F(Overlay, InterstitialSplashAndFeed) {
  AdService::Instance()->LoadAndShow(
      EAdType::Interstitial, AdParamBuilder().SetAdId("p0000000000i01").SetAdType("3"),
      [&](bool ok) { events.push_back(ok ? "shown" : "failed"); }, nullptr, [&] { events.push_back("close"); });
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  Seconds(0.5);
  Screenshot("ad_interstitial.png");
  TapClose();
  ASSERT_TRUE(Frames([&] { return events.size() >= 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "close"}));

  events.clear();
  Set("ad.splash_seconds", "3");
  AdService::Instance()->LoadAndShow(
      EAdType::Splash, AdParamBuilder().SetAdId("p0000000000s01").SetAdType("0"),
      [&](bool ok) { events.push_back(ok ? "shown" : "failed"); }, nullptr, [&] { events.push_back("close"); });
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  // Slightly more than the 3 second count-down, with no tap made.
  Seconds(3.2);
  ASSERT_TRUE(Frames([&] { return events.size() >= 2; })) << "a splash closes itself after its count-down";
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "close"}));

  events.clear();
  bool loaded = false;
  // A feed advert is loaded and shown in two steps here. Its area, given with the load, starts at
  // y 1300 and is 200 tall.
  AdService::Instance()->Load(
      EAdType::Feed, AdParamBuilder().SetAdId("p0000000000f01").SetAdType("2").SetViewSize({25, 1300, 700, 200}),
      [&](bool b) { loaded = b; }, false);
  ASSERT_TRUE(Frames([&] { return loaded; }));
  AdService::Instance()->Show(
      "p0000000000f01", false, nullptr, [&] { events.push_back("shown"); }, nullptr,
      [&] { events.push_back("close"); });
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  Seconds(0.2);
  Screenshot("ad_feed.png");
  // The point at y 400 lies well above the banner. Tap answers false when the overlay does not
  // take the tap, whereas the modal consent page below answers true for a point off its buttons.
  EXPECT_FALSE(overlay->Tap(375, 400)) << "the game behind a banner keeps its taps";
  // The game takes the banner down itself, and its close callback is still expected to run.
  AdService::Instance()->CloseFeedAd("p0000000000f01");
  ASSERT_TRUE(Frames([&] { return !overlay->IsShowing(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "close"}));
}

// Declines first and then allows, so the same test shows that a refusal leaves the record unlinked
// and does not block a second request.
TEST_F(Overlay, WeChatConsentLinksOnlyWhenThePlayerAllowsIt) {
  LinkWeChat();
  ASSERT_TRUE(Frames([&] { return overlay->IsShowing(); }));
  EXPECT_EQ(overlay->Ads().back().kind, "wechat");
  Seconds(0.2);
  Screenshot("sdk_wechat_consent.png");
  EXPECT_TRUE(overlay->Tap(375, 300)) << "the page is modal";
  // A tap beside the buttons is swallowed but answers nothing, so the page has to be still there.
  EXPECT_TRUE(overlay->IsShowing());
  TapPage(false);
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"refused 4"});  // declined: an unclassified failure
  EXPECT_FALSE(SdkLocalCacal::Instance()->GetSdkData().wxLogined);

  events.clear();
  LinkWeChat();
  ASSERT_TRUE(Frames([&] { return overlay->IsShowing(); }));
  TapPage(true);
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"linked 农场主"});
  // Login type 2 is what a WeChat login stores. It is read after the callback, when the record has
  // already been written.
  SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
  EXPECT_TRUE(r.wxLogined);
  EXPECT_EQ(r.loginType, 2);
  EXPECT_TRUE(r.headimgurl.ends_with("/avatar/farmer.png")) << r.headimgurl;
  EXPECT_FALSE(overlay->IsShowing());
}

// An advert shows its own picture; a banner keeps its shape inside a taller area and leaves the
// rest of it to the game.
TEST_F(Overlay, AdvertsShowTheirOwnPicturesInTheirShape) {
  // Reads one pixel of the current picture. The snapshot belongs to the caller, so it is freed
  // here. The row length comes from the pitch, which counts bytes and may exceed the width;
  // dividing by 4 assumes four bytes to a pixel.
  auto pixel = [&](int x, int y) {
    SDL_Surface* s = renderer->Snapshot();
    EXPECT_NE(s, nullptr);
    if (!s) return SDL_Color{};
    SDL_Color c{};
    SDL_GetRGB(static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &c.r, &c.g, &c.b);
    SDL_FreeSurface(s);
    return c;
  };
  // Allows 12 steps in each channel for scaling and blending; an expected 140 accepts 128 to 152.
  auto near = [](SDL_Color c, int r, int g, int b) {
    return std::abs(c.r - r) <= 12 && std::abs(c.g - g) <= 12 && std::abs(c.b - b) <= 12;
  };
  struct Probe {
    const char* what;
    int x, y;
    int r, g, b;  // the picture's pixel there, or the game's background
  };

  AdService::Instance()->LoadAndShow(
      EAdType::Interstitial, AdParamBuilder().SetAdId("p0000000000i41").SetAdType("3"),
      [&](bool ok) { events.push_back(ok ? "shown" : "failed"); }, nullptr, [&] { events.push_back("close"); });
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  Seconds(0.2);
  // The 600 x 750 card, centred on the 750 x 1624 screen: its picture's pixel (40, 700).
  const SDL_Color card = pixel(75 + 40, 437 + 700);
  // The card's left edge is (750 - 600) / 2 = 75 and its top edge (1624 - 750) / 2 = 437, so the
  // pixel read is (115, 1137).
  EXPECT_TRUE(near(card, 255, 199, 114)) << int(card.r) << "," << int(card.g) << "," << int(card.b);
  TapClose();
  ASSERT_TRUE(Frames([&] { return events.size() >= 2; }));

  events.clear();
  bool loaded = false;
  // The area runs from y 1000 to 1400. A banner 200 tall centred in it starts at 1000 + (400 -
  // 200) / 2 = 1100 and ends at 1300.
  AdService::Instance()->Load(
      EAdType::Feed, AdParamBuilder().SetAdId("p0000000000f41").SetAdType("2").SetViewSize({0, 1000, 750, 400}),
      [&](bool b) { loaded = b; }, false);
  ASSERT_TRUE(Frames([&] { return loaded; }));
  AdService::Instance()->Show(
      "p0000000000f41", false, nullptr, [&] { events.push_back("shown"); }, nullptr,
      [&] { events.push_back("close"); });
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  Seconds(0.2);
  Screenshot("ad_feed_tall_area.png");
  // The 750 x 200 banner sits in the middle of the 400 tall area.
  for (const Probe& p :
       {Probe{"banner", 460, 1100 + 30, 255, 245, 221}, Probe{"above the banner", 460, 1030, 140, 199, 115},
        Probe{"below the banner", 460, 1370, 140, 199, 115}}) {
    // The first probe, at y 1130, lies on the banner. Those at 1030 and 1370 are inside the
    // requested area but off the picture, so they must show the colour the fixture's hook clears
    // to.
    const SDL_Color c = pixel(p.x, p.y);
    EXPECT_TRUE(near(c, p.r, p.g, p.b)) << p.what << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  auto close = overlay->CloseButton();
  ASSERT_TRUE(close);
  // The limits are the banner's own edges, not those of the area, or the button would float over
  // the game.
  EXPECT_GE(close->y, 1100);
  EXPECT_LE(close->y + close->h, 1300) << "the close button sits on the banner";
  AdService::Instance()->CloseFeedAd("p0000000000f41");
  ASSERT_TRUE(Frames([&] { return !overlay->IsShowing(); }));
}

// A page and a video's close button keep their share of the screen on a wider phone, as the game's
// own panels do, instead of shrinking to their pixel size at 750 wide.
TEST_F(Overlay, PagesAndButtonsGrowWithTheScreen) {
  // The buttons' places as the overlay reports them, in pixels of the screen they were measured
  // on.
  struct Sizes {
    SDL_FRect allow, decline, close;
  };
  // Rebuilds the renderer and the overlay at the given size on the same driver, shows a consent
  // page and then a video, and returns where their buttons were. It uses EXPECT throughout,
  // because ASSERT only works in functions that return nothing.
  auto measure = [&](int w, int h, const char* shot) {
    Sizes out{};
    // The overlay was given a plain pointer to the renderer, so it has to go before the renderer
    // is replaced.
    overlay.reset();
    eng::RendererOptions ro;
    ro.width = w;
    ro.height = h;
    std::string err;
    renderer = eng::Renderer::Create(ro, &err);
    EXPECT_TRUE(renderer) << err;
    if (!renderer) return out;
    overlay = std::make_unique<eng::AdOverlay>(driver->GetEngine(), renderer.get());
    events.clear();
    LinkWeChat();
    EXPECT_TRUE(Frames([&] { return overlay->IsShowing(); }));
    Seconds(0.2);
    Screenshot(shot);
    // A missing button becomes an empty rectangle, which the size checks at the end of the test
    // report.
    out.allow = overlay->PageButton(true).value_or(SDL_FRect{});
    out.decline = overlay->PageButton(false).value_or(SDL_FRect{});
    TapPage(false);
    EXPECT_TRUE(Frames([&] { return !events.empty(); }));
    EXPECT_FALSE(overlay->IsShowing());

    events.clear();
    Set("ad.reward_seconds", "3");
    // Each size uses a placement of its own, so the second run does not meet the state left by the
    // first. The video is closed at once; only its button is of interest.
    AdService::Instance()->LoadAndShow(
        EAdType::Reward, AdParamBuilder().SetAdId(w == 750 ? "p0000000000r31" : "p0000000000r32").SetAdType("1"),
        [&](bool ok) { events.push_back(ok ? "reward" : "failed"); }, nullptr, [&] { events.push_back("close"); });
    EXPECT_TRUE(Frames([&] { return overlay->IsShowing(); }));
    out.close = overlay->CloseButton().value_or(SDL_FRect{});
    TapClose();
    EXPECT_TRUE(Frames([&] { return !events.empty(); }));
    return out;
  };
  const Sizes narrow = measure(750, 1624, "sdk_wechat_750x1624.png");
  const Sizes wide = measure(1080, 2400, "sdk_wechat_1080x2400.png");
  // The expected growth follows the width: 1080 / 750 = 1.44, so a button 100 wide becomes 144
  // wide. The height grows by 2400 / 1624, about 1.48, which is why y is not compared.
  const float k = 1080.f / 750.f;
  for (auto [what, a, b] :
       {std::tuple{"allow", narrow.allow, wide.allow}, std::tuple{"decline", narrow.decline, wide.decline},
        std::tuple{"close", narrow.close, wide.close}}) {
    SCOPED_TRACE(what);
    // Guards the divisions below against an empty rectangle.
    ASSERT_GT(a.w, 0);
    ASSERT_GT(a.h, 0);
    EXPECT_NEAR(b.w / a.w, k, 0.01);
    EXPECT_NEAR(b.h / a.h, k, 0.01);
    EXPECT_NEAR(b.x / a.x, k, 0.01) << "the same place on the screen";
  }
}

// The about page answers as soon as it is shown and stays until its button is pressed. The failing
// help request shows no page at all. Cancelling the account answers only after a button is
// pressed.
TEST_F(Overlay, AboutAndHelpAnswerOnceShownAndCancellationWaitsForTheConfirmation) {
  NorvRNative::Instance()->aboutUs(std::make_shared<AboutUsCompleteCallBack>(
      [&] { events.push_back("about"); }, [&] { events.push_back("about failed"); }));
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"about"});
  // The page is still up although its callback has already run.
  EXPECT_EQ(overlay->Ads().back().kind, "aboutUs");
  EXPECT_FALSE(overlay->PageButton(false)) << "an information page has one button";
  Seconds(0.2);
  Screenshot("sdk_about.png");
  TapPage(true);
  EXPECT_FALSE(overlay->IsShowing());

  events.clear();
  Set("page.help", "fail");
  NorvRNative::Instance()->help(std::make_shared<HelpCompleteCallBack>([&] { events.push_back("help"); },
                                                                       [&] { events.push_back("help failed"); }));
  // No tap is needed: a failure is answered straight away.
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"help failed"});
  EXPECT_FALSE(overlay->IsShowing());

  events.clear();
  Set("account.delete", "skip");  // the server's part is the payment test's
  NorvRNative::Instance()->cancleAccount(std::make_shared<CancleAccountCompleteCallBack>(
      [&] { events.push_back("cancelled"); }, [&] { events.push_back("kept"); }));
  ASSERT_TRUE(Frames([&] { return overlay->IsShowing(); }));
  EXPECT_EQ(overlay->Ads().back().kind, "cancleAccount");
  Seconds(0.2);
  Screenshot("sdk_cancel_account.png");
  Seconds(1);
  // More than a simulated second has passed with the page open, and neither handler may have run.
  EXPECT_TRUE(events.empty()) << "nothing is cancelled before the player confirms";
  TapPage(false);
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"kept"});

  // The same request again, this time confirmed, shows that a refusal does not spoil the next
  // attempt.
  events.clear();
  NorvRNative::Instance()->cancleAccount(std::make_shared<CancleAccountCompleteCallBack>(
      [&] { events.push_back("cancelled"); }, [&] { events.push_back("kept"); }));
  ASSERT_TRUE(Frames([&] { return overlay->IsShowing(); }));
  TapPage(true);
  ASSERT_TRUE(Frames([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"cancelled"});
}

// Many adverts at once, each event answered after a random pause on the stand-in's four answer
// threads: the events of each advert still reach the game in the order they happened.
TEST_F(Overlay, EventsOfEachAdvertReachTheGameInTheOrderTheyHappened) {
  // Random pauses of a few milliseconds are enough to swap answers that were raised within one
  // frame, unless something puts them back in order.
  Set("ad.event_jitter_ms", "12");
  Set("ad.reward_seconds", "0");  // shown and rewarded in one frame, closed right after
  Set("ad.splash_seconds", "0");  // shown and closed in one frame
  constexpr int kAdverts = 24;
  std::map<std::string, std::vector<std::string>> seen;
  std::map<std::string, std::vector<std::string>> expected;
  int loaded = 0;
  for (int k = 0; k < kAdverts; ++k) {
    char id[16];
    std::snprintf(id, sizeof id, "p000000000o%03d", k);
    // Even numbers are rewarded videos and odd ones splashes, 12 of each.
    const bool reward = k % 2 == 0;
    expected[id] =
        reward ? std::vector<std::string>{"show", "reward", "close"} : std::vector<std::string>{"show", "close"};
    AdService::Instance()->Load(
        reward ? EAdType::Reward : EAdType::Splash, AdParamBuilder().SetAdId(id).SetAdType(reward ? "1" : "0"),
        [&](bool ok) { loaded += ok; }, false);
  }
  ASSERT_TRUE(Frames([&] { return loaded == kAdverts; }));
  // Showing starts only once everything is loaded, so that the events of all the adverts crowd
  // together.
  for (const auto& [id, want] : expected) {
    // The inner function keeps its own copy of the id, because it runs long after this loop step.
    // It refers to seen directly, so seen has to outlive the callbacks.
    auto note = [&seen, id = id](const char* what) { return [&seen, id, what] { seen[id].push_back(what); }; };
    AdService::Instance()->Show(id, false, note("reward"), note("show"), nullptr, note("close"));
  }
  // Every rewarded video is closed as soon as it is on screen, right behind its reward.
  int closed = 0;
  ASSERT_TRUE(Frames([&] {
    // Several videos can be up in one frame, so this closes them until none is left. Splashes
    // close themselves and are not counted, which leaves 24 / 2 = 12 taps.
    while (overlay->IsShowing()) {
      TapClose();
      ++closed;
    }
    return closed == kAdverts / 2;
  }));
  ASSERT_TRUE(Frames([&] {
    size_t n = 0;
    for (const auto& [id, got] : seen) n += got.size();
    // Twelve videos with three events and twelve splashes with two make 36 + 24 = 60, the same as
    // 5 * 24 / 2.
    return n == 5 * kAdverts / 2;
  })) << "not every event arrived";
  // Lets surplus events arrive before the comparison, which covers the order within each advert
  // but not between adverts.
  Settle();
  EXPECT_EQ(seen, expected);
}
