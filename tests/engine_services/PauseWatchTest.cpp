// Which system and window notices reach the game as a pause or a resume, pushed through SDL's
// event queue as the window system sends them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/PauseWatch.h"

namespace {

// The zeroed event leaves the window id at 0, so no real window has to exist for these notices.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class PauseWatchTest : public ::testing::Test {
 protected:
  // The event subsystem alone is enough for SDL_PushEvent, so the tests need no display.
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override {
    // The pushed events are still in SDL's queue, since no test takes them out. Flushing keeps
    // them from whatever uses the queue next.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
};

// Each case lists events and the reports they must cause. A restore or focus gain counts as a
// resume just when a pause came before it, and leaving in two ways at once, such as minimise and
// then hide, gives a single pause. In the last case the restore after maximise adds nothing, so
// the result is "prpr".
TEST_F(PauseWatchTest, OnlyAReturnFromTheBackgroundIsAResume) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::string reports;  // p = pause, r = resume
  } cases[] = {
      {"minimise, restore", {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}, "pr"},
      {"maximise, restore", {Window(SDL_WINDOWEVENT_MAXIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}, ""},
      {"resize, focus", {Window(SDL_WINDOWEVENT_SIZE_CHANGED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, ""},
      {"focus lost and gained", {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, ""},
      {"hidden, focus gained",
       {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_SHOWN)},
       "pr"},
      {"minimise, hide, show, restore",
       {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN),
        Window(SDL_WINDOWEVENT_RESTORED)},
       "pr"},
      {"background, foreground", {App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)}, "pr"},
      {"foreground without background", {App(SDL_APP_DIDENTERFOREGROUND)}, ""},
      {"twice away and back",
       {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_MAXIMIZED),
        Window(SDL_WINDOWEVENT_RESTORED), App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)},
       "prpr"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reports;
    // A new watch per case starts with no pause pending, so one case cannot turn the first restore
    // of the next into a resume.
    eng::PauseWatch watch([&](bool paused) { reports += paused ? 'p' : 'r'; });
    // Zero would mean that a filter dropped the event, so only a negative result is an error.
    // Nothing reads the queue before the check below, so the watch has to report during the push
    // itself.
    for (SDL_Event& e : c.events) ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
    EXPECT_EQ(reports, c.reports);
  }
}

TEST_F(PauseWatchTest, AWatchGoneHearsNothing) {
  int reports = 0;
  {
    // The watch ends with this block. Its callback must be detached from SDL by then, or the push
    // below would call into a dead object.
    eng::PauseWatch watch([&](bool) { ++reports; });
  }
  SDL_Event e = Window(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_GE(SDL_PushEvent(&e), 0);
  EXPECT_EQ(reports, 0);
}

}  // namespace
