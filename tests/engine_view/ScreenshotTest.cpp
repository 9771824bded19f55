/*
 * Runs the view on two backends and checks what comes out: a PNG captured from an offscreen game,
 * and the screen size and safe area of a real window. The capture test steps the driver frame by
 * frame, since the file's timing is part of what it checks. The window test starts and stops its
 * own view instead of using the fixture.
 */
#include <cstdlib>

#include "ViewFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace eng;

namespace {

class CaptureTest : public ViewFixture {
 protected:
  CaptureTest() : ViewFixture(RenderBackend::Offscreen, 120, 260) {}
};

TEST_F(CaptureTest, RunningGameIsWrittenAfterTheGivenFrames) {
  Camera::World()->background = {0, 0, 1, 1};
  std::filesystem::path out = root_ / "frame.png";
  View::CaptureAfterFrames(3, out.string());
  driver_.Step(3);
  EXPECT_FALSE(std::filesystem::exists(out)) << "not before its frame";
  // Three steps leave no file; the fourth writes it.
  driver_.Step(1);
  ASSERT_TRUE(std::filesystem::exists(out));
  SDL_Surface* s = IMG_Load(out.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 120);
  EXPECT_EQ(s->h, 260);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  // Pixel 10 lies in the top row, so the pitch is not needed. Masking off alpha leaves pure blue,
  // the camera's background.
  uint32_t px = static_cast<uint32_t*>(argb->pixels)[10];
  EXPECT_EQ(px & 0xFFFFFF, 0x0000FFu);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
  // With the file gone, a second capture in the next five frames would show up as a new one.
  std::filesystem::remove(out);
  driver_.Step(5);
  EXPECT_FALSE(std::filesystem::exists(out)) << "one capture per request";
}

TEST(WindowBackend, OpensAResizableWindowThatFitsAndLetterboxes) {
  // Headless: SDL's dummy video driver stands in for a display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  TestDriver driver;
  ViewOptions o;
  o.backend = RenderBackend::Window;
  o.width = 1080;
  o.height = 2340;
  o.readDisplaySettings = false;
  o.insets = SafeInsets{0, 90, 0, 60};
  std::string error;
  ASSERT_TRUE(View::Start(driver.GetEngine(), o, &error)) << error;
  SDL_Window* w = View::GetRenderer()->Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 2340);
  EXPECT_EQ(Screen::SafeArea().y, 90);
  // The top inset of 90 and the bottom one of 60 together take 150 from the height.
  EXPECT_EQ(Screen::SafeArea().h, 2340 - 150);
  driver.Step(2);  // events, layout, drawing and present run without a real display
  View::Stop();
}

}  // namespace
