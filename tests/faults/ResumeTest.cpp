// A return from the background in the homestead, through the watch the desktop game installs: the
// window's notices go in through SDL's event queue as the window system sends them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "FaultsFixture.h"
#include "engine/platform/PauseWatch.h"
#include "game/core/launch/GameBoot.h"
#include "game/net/NetConst.h"
#include "game/panels/production/KichenPanel.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalServerFixture.h"

namespace {

class Resume : public hstest::FaultsFixture {
 protected:
  void SetUp() override {
    hstest::FaultsFixture::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    hstest::FaultsFixture::TearDown();
  }
  static void Push(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
};

// Back from the background the open kitchen's cookers and the offline reward are asked for again,
// and after five minutes away the splash advert comes; a visible window maximised and restored is
// no return and asks for nothing.
TEST_F(Resume, AReturnFromTheBackgroundRefreshesTheKitchenAndTheOfflineRewardAndAfterLongShowsTheSplashAdvert) {
  ASSERT_NO_FATAL_FAILURE(StartInHomestead());
  UIManager::Instance()->OpenUI<KichenPanel>();
  ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->IsShowPanel<KichenPanel>(); }));
  std::unique_ptr<eng::PauseWatch> watch = WatchPauses();
  RunGameSeconds(1);
  struct Counts {
    int cookers = 0, offline = 0, splash = 0;
  };
  auto counts = [&] {
    Counts n;
    for (const hstest::SeenRequest& r : proxy().Seen())
      n.cookers +=
          r.path == NetConst::LAND_LISTS && nlohmann::json::parse(r.body, nullptr, false).value("type", 0) == 2;
    n.offline = proxy().Count(NetConst::OFF_LINE, "GET");
    n.splash = hstest::StandInCallCount("SplashAdLoad");
    return n;
  };
  struct Case {
    const char* name;
    Uint8 away, back;
    int awaySeconds;
    int cookers, offline, splash;  // what the return asks for
  } cases[] = {
      {"maximised and restored", SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED, 10, 0, 0, 0},
      {"minimised for ten seconds", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, 10, 1, 1, 0},
      {"hidden for six minutes", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, 360, 1, 1, 1},
  };
  for (const Case& c : cases) {
    Push(c.away);
    hstest::RunFrames(driver, c.awaySeconds, 1.0);
    const Counts away = counts();
    Push(c.back);
    RunGameSeconds(2);
    const Counts after = counts();
    EXPECT_EQ(after.cookers - away.cookers, c.cookers) << c.name;
    EXPECT_EQ(after.offline - away.offline, c.offline) << c.name;
    EXPECT_EQ(after.splash - away.splash, c.splash) << c.name;
  }
}

}  // namespace
